// Flying numbers: the document, the start offset, the text and the flight.
#include "game/interface/effects/FlyingNumber.h"

#include "engine/core/Guard.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/core/iXML.h"
#include "engine/ui/Scavenger.h"
#include "engine/resource/ReadDocument.h"

#include <string>

using namespace Engine;

namespace {

// Bounds the icon index in loadXML before its cast to UInt, where a negative index would turn into
// a huge one.
constexpr Int kResourceCount = 5;

// The key's value when the element has it; an absent key keeps the value.
template <class T>
void readKey(iXML& _xml, const char16_t* _key, T& _value) {
    const WString text = _xml[_key];
    if (!text.empty()) fromString(_value, text);
}

// Widens char by char, which is enough for the plain digits that std::to_string gives for an
// integer.
WString wide(const std::string& _text) { return WString(_text.begin(), _text.end()); }

} // namespace

cFlyingNumber::cFlyingNumber(cView* _parent, Vector2 _position, Int _value, Int _icon, Bool _randomize)
    : cPicture(_parent) {
    guard(
        "cFlyingNumber::cFlyingNumber(cView* _parent, Vector2 _position, Int _value, Int _icon, Bool _randomize)", [&] {
            // The index and both child views must be set before the document is read, because
            // loadXML picks the icon by m_icon and fills the children through their handles.
            m_icon = _icon;
            m_numberText = new cTextLine(this);
            m_iconPicture = new cPicture(this);
            readDocument(DOCUMENT, [&](iXML* _document) { loadXML(_document); });

            Float dx = 0, dy = 0;
            if (_randomize) {
                // Maps a draw from 0 to RANDOM_MAX onto −1 to 1 and scales it: with a radius of
                // 20, a draw at a quarter of the range gives −0.5 * 20 = −10. The axes are drawn
                // separately, so the offsets fill a square and a corner lies farther away than the
                // radius.
                dx = (static_cast<Float>(randomInt()) * 2 / static_cast<Float>(RANDOM_MAX) - 1) * m_randomRadius;
                dy = (static_cast<Float>(randomInt()) * 2 / static_cast<Float>(RANDOM_MAX) - 1) * m_randomRadius;
            }
            // Replaces whatever position the picture's own keys have set.
            setPosition(Vector2(_position.x + m_offset.x + dx, _position.y + m_offset.y + dy));
            if (auto* control = dynamic_cast<cControl*>(_parent)) setDeep(control->getDeep() + 1);

            // A flight of no time has no speed: the number goes on its first frame.
            m_remainingTime = m_remainingTime > 0 ? m_remainingTime : 0;
            if (m_remainingTime > 0) {
                // Speed and fade share the same time, so both finish together: a "fly_up_dir" of
                // (0, 60) over 2 seconds gives 30 per second upward or downward as the sign says,
                // and a fade of 0.5 per second.
                m_velocity = Vector2(m_flyUpDir.x / m_remainingTime, m_flyUpDir.y / m_remainingTime);
                m_fadeRate = 1 / m_remainingTime;
            }

            cTextLine* text = m_numberText.get();
            cPicture* icon = m_iconPicture.get();
            setAlpha(1);
            text->setAlpha(1);
            icon->setAlpha(1);
            if (_value > 0) {
                text->setText(u"+" + wide(std::to_string(_value)));
            } else {
                // The colour before the text, so that the letters are built in it. In 64 bits, so that
                // the most negative amount prints whole.
                text->setColor(m_negativeColor);
                text->setText(u"-" + wide(std::to_string(-static_cast<LongLong>(_value))));
            }
            text->show();
            show();
        });
}

cFlyingNumber::~cFlyingNumber() { deleteChildren(); }

void cFlyingNumber::loadXML(iXML* _xml_doc) {
    guard("void cFlyingNumber::loadXML(iXML* _xml_doc)", [&] {
        cPicture::loadXML(_xml_doc);
        iXML* element = nullptr;
        if (cTextLine* text = m_numberText.get(); text && _xml_doc->getChild("Number", element) && element)
            text->loadXML(element);
        // A document without "Icons", or without a child at the index, gives a number without an icon.
        iXML* icons = nullptr;
        // Cleared so that the "Number" element found above can't pass for an icon when the lookup
        // below finds nothing.
        element = nullptr;
        if (cPicture* icon = m_iconPicture.get(); icon && m_icon >= 0 && m_icon < kResourceCount &&
            _xml_doc->getChild("Icons", icons) && icons && icons->get(static_cast<UInt>(m_icon), element) && element) {
            icon->loadXML(element);
        }
        readKey(*_xml_doc, u"offset", m_offset);
        readKey(*_xml_doc, u"fly_up_dir", m_flyUpDir);
        // The flight time goes straight into the countdown that process runs on. The constructor
        // derives speed and fade from it once, so loading again later would change the time but
        // not those two.
        readKey(*_xml_doc, u"fly_up_time", m_remainingTime);
        readKey(*_xml_doc, u"random_radius", m_randomRadius);
        readKey(*_xml_doc, u"DisableTextColor", m_negativeColor);
    });
}

void cFlyingNumber::process() {
    guard("void cFlyingNumber::process()", [&] {
        cPicture::process();
        if (m_done) return;
        // Without a timer no time passes, and a number with flight time left stays where it is.
        const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        if (m_remainingTime > 0) {
            m_remainingTime -= dt;
            if (m_remainingTime > 0) {
                const Vector2& at = getPosition();
                setPosition(Vector2(at.x + m_velocity.x * dt, at.y + m_velocity.y * dt));
                Float alpha = getAlpha();
                if (alpha > 0) alpha -= dt * m_fadeRate;
                setAlpha(alpha);
                // Text and icon get the same alpha as the picture, so the three fade in step.
                if (cTextLine* text = m_numberText.get()) text->setAlpha(alpha);
                if (cPicture* icon = m_iconPicture.get()) icon->setAlpha(alpha);
                return;
            }
        }
        // The flag keeps later frames from discarding the number again, since a spent flight time
        // would lead here each time.
        m_done = true;
        discard(this, ENGINE_WHERE);
    });
}
