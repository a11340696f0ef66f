// Price texts: the digit groups.
#include "engine/ui/PriceText.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"

namespace Engine {

cPriceText::cPriceText(cView* _parent) : cTextLine(_parent) {}

cPriceText::cPriceText(const cPriceText& _other) : cTextLine(_other), m_degreeOffset(_other.m_degreeOffset) {}

cPriceText::~cPriceText() { deleteChildren(); }

void cPriceText::loadXML(iXML* _xml_doc) {
    guard("void cPriceText::loadXML(iXML* _xml_doc)", [&] {
        cTextLine::loadXML(_xml_doc);
        fromString(m_degreeOffset, (*_xml_doc)[u"DegreeOffset"]);
    });
}

void cPriceText::makeLetters() {
    guard("void cPriceText::makeLetters()", [&] {
        if (getTexturePath().empty() || getFontPath().empty()) return cTextLine::makeLetters();
        cTextLine::makeLetters();
        const std::vector<cLetter*> letters = getLetters();
        if (letters.size() <= 3 || letters.size() != m_letterIndex.size()) return;
        // Each letter is paired with the character it shows, from the end of the shown text; a
        // character without a letter (a space, a line break, one the font lacks) ends a group too.
        UInt digits = 0;
        std::size_t k = letters.size();
        for (std::size_t i = m_shown.size(); i-- > 0;) {
            const Bool hasLetter = k > 0 && m_letterIndex[k - 1] == i;
            const char16_t c = m_shown[i];
            if (hasLetter && c >= u'0' && c <= u'9') {
                cLetter* letter = letters[k - 1];
                const Vector2& at = letter->getPosition();
                letter->setPosition(Vector2(at.x + static_cast<Float>(digits % 3) * m_degreeOffset / 3, at.y));
                ++digits;
            } else {
                digits = 0;
            }
            if (hasLetter) --k;
        }
    });
}

} // namespace Engine
