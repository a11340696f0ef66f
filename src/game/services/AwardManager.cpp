// The award table: records, conditions, reset and the counters' targets.
#include "game/services/AwardManager.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/resource/ResourceManager.h"

using namespace Engine;

namespace {
constexpr const char* DOCUMENT = "Awards/Awards.xml";

// The result starts at 0 and an empty text skips the parsing, so such an attribute counts as 0.
Int intAttribute(iXML* _element, const char16_t* _name) {
    Int value = 0;
    const WString text = (*_element)[_name];
    if (!text.empty()) fromString(value, text);
    return value;
}
} // namespace

Bool awardCondCounterIsOne(sAwardRecord* _award) { return _award->data00 == 1; }

// With data01 = 5 this holds while data00 is exactly 5 and fails again at 6.
Bool awardCondValuesEqual(sAwardRecord* _award) { return _award->data01 == _award->data00; }

// The resource manager has to exist before this object is built, because reset() reads the
// document through it.
cAwardManager::cAwardManager() : cView(nullptr) {
    guard("cAwardManager::cAwardManager()", [&] { reset(); });
}

void cAwardManager::reset() {
    guard("void cAwardManager::reset()", [&] {
        m_given.clear();
        for (Int k = 0; k < AWARD_COUNT; ++k) {
            sAwardRecord& award = m_awards[static_cast<std::size_t>(k)];
            // Whole records go back to their defaults before the document is read, since loadXML()
            // writes the two counters only and skips records that have no child.
            award = sAwardRecord();
            award.id = k;
            // Ids 0 to 7 match neither branch and keep a null condition, so test the pointer
            // before calling it.
            if ((k >= 8 && k <= 12) || k == 15)
                award.condition = &awardCondCounterIsOne;
            else if (k == 13 || k == 14)
                award.condition = &awardCondValuesEqual;
        }
        iXML* document = cResourceManager::instance()->getXML(DOCUMENT);
        loadXML(document);
        document->release();
    });
}

void cAwardManager::loadXML(iXML* _xml) {
    guard("void cAwardManager::loadXML(iXML *_xml)", [&] {
        cView::loadXML(_xml);
        iXML* awards = nullptr;
        if (!_xml->getChild("Awards", awards)) return;
        // The clamp keeps k inside m_awards: 20 children fill all 16 records and ignore the rest,
        // 3 children fill records 0 to 2.
        const UInt count = std::min<UInt>(awards->getNodeCount(), AWARD_COUNT);
        for (UInt k = 0; k < count; ++k) {
            iXML* element = nullptr;
            if (!awards->get(k, element)) break;
            // A child's position picks the record, so reordering the document moves counters to
            // other awards.
            m_awards[k].data00 = intAttribute(element, u"data00");
            m_awards[k].data01 = intAttribute(element, u"data01");
        }
    });
}

void cAwardManager::giveAward(Int _id) {
    guard("void cAwardManager::giveAward(Int _id)", [&] { m_given.push_back(_id); });
}
