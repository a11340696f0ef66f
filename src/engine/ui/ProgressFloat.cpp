// Progress bars: the cut quad and the lid on its moving edge.
#include "engine/ui/ProgressFloat.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"

#include <cmath>
#include <numbers>

namespace Engine {

// Draws a bar by cutting one edge of a picture's quad and of its texture frame by the same share,
// so the image is cropped, not squeezed, and keeps an optional lid centred on the cut edge.
// Loading, or an owner that has written the values, goes through progressChanged, which sets
// m_dirty; makeTransform rebuilds m_sprite while that flag is set and clears it. The lid's place
// is read from the corners in m_sprite, so the rebuild has to come first.
cProgressFloat::cProgressFloat(cView* _parent) : cPicture(_parent) {}

cProgressFloat::cProgressFloat(const cProgressFloat& _other)
    : cPicture(_other), m_maxValue(_other.m_maxValue), m_currentValue(_other.m_currentValue), m_side(_other.m_side) {
    if (cPicture* lid = _other.m_lid.get()) {
        auto* copy = new cPicture(*lid);
        copy->setParent(this);
        m_lid = copy;
    }
}

cProgressFloat::~cProgressFloat() { deleteChildren(); }

void cProgressFloat::loadXML(iXML* _xml_doc) {
    guard("void cProgressFloat::loadXML(iXML* _xml_doc)", [&] {
        cPicture::loadXML(_xml_doc);
        fromString(m_maxValue, (*_xml_doc)[u"ProgressMaxValue"]);
        fromString(m_currentValue, (*_xml_doc)[u"ProgressCurrentValue"]);
        // An absent key leaves 0 here, so a loaded bar without "Side" cuts from the left although
        // a new bar starts with SIDE_TOP.
        UInt side = 0;
        fromString(side, (*_xml_doc)[u"Side"]);
        setSide(side);
        iXML* lid = nullptr;
        if (_xml_doc->getChild("Lid", lid) && lid) {
            auto* picture = new cPicture(this);
            m_lid = picture;
            picture->loadXML(lid);
        }
        // Comes last: the size, the values, the side and the lid must all be in before the lid can
        // be placed.
        progressChanged();
    });
}

void cProgressFloat::setSide(const UInt& _side) {
    if (_side == m_side) return;
    m_side = _side;
    m_dirty = true;
}

void cProgressFloat::makeTransform() {
    guard("void cProgressFloat::makeTransform()", [&] {
        if (!m_dirty) return;
        normaliseAnimTime();
        const Float cellWidth = 1.0f / static_cast<Float>(m_animColumns);
        const Float cellHeight = 1.0f / static_cast<Float>(m_animRows);
        const UInt frame = getCurrentFrame();
        iGraphics::sSprite& sprite = m_sprite;
        // Frames run row by row: with 4 columns and 2 rows, frame 5 is column 1, row 1, so left is
        // 0.25 and top 0.5.
        sprite.left = static_cast<Float>(frame % m_animColumns) * cellWidth;
        sprite.top = static_cast<Float>(frame / m_animColumns) * cellHeight;
        sprite.right = sprite.left + cellWidth;
        sprite.bottom = sprite.top + cellHeight;
        const Float w = m_size.x, h = m_size.y;
        Float corners[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}};
        m_dirty = false;

        // The limits are written back to the owner's field. The lower one comes second, so a
        // negative maximum still ends at 0.
        if (m_currentValue > m_maxValue) m_currentValue = m_maxValue;
        if (m_currentValue < 0) m_currentValue = 0;
        // A maximum of 0 (or a value that is not a number) shows an empty bar.
        const Float shown = m_maxValue > 0 ? m_currentValue / m_maxValue : 0;
        // k is the share cut away: 25 of 100 gives 0.75, and with SIDE_LEFT and a width of 200 the
        // left edge goes from -100 to 50, leaving 50 at the right.
        const Float k = std::isfinite(shown) ? 1 - shown : 1;
        switch (m_side) {
        case SIDE_LEFT:
            sprite.left += cellWidth * k;
            corners[0][0] += w * k;
            corners[2][0] += w * k;
            break;
        case SIDE_RIGHT:
            sprite.right -= cellWidth * k;
            corners[1][0] -= w * k;
            corners[3][0] -= w * k;
            break;
        case SIDE_TOP:
            sprite.top += cellHeight * k;
            corners[0][1] += h * k;
            corners[1][1] += h * k;
            break;
        case SIDE_BOTTOM:
            sprite.bottom -= cellHeight * k;
            corners[2][1] -= h * k;
            corners[3][1] -= h * k;
            break;
        default:
            break;
        }
        const Float a = m_angle * std::numbers::pi_v<Float> / 180.0f;
        const Float c = std::cos(a), s = std::sin(a);
        const UInt color = packedColor(1);
        // Turns the cut corners about the centre of the whole picture, not of the visible part, so
        // the anchored edge stays put as the value changes.
        for (Int n = 0; n < 4; ++n) {
            const Float px = corners[n][0], py = corners[n][1];
            sprite.corners[n] = {m_position.x + px * c + py * s, m_position.y - px * s + py * c, color};
        }
    });
}

void cProgressFloat::progressChanged() {
    guard("void cProgressFloat::progressChanged()", [&] {
        m_dirty = true;
        cPicture* lid = m_lid.get();
        if (!lid) return;
        makeTransform();
        const auto& c = m_sprite.corners;
        auto middle = [](const iGraphics::sSprite::sCorner& a, const iGraphics::sSprite::sCorner& b) {
            return Vector2((a.x + b.x) / 2, (a.y + b.y) / 2);
        };
        switch (m_side) {
        case SIDE_LEFT: lid->setPosition(middle(c[0], c[2])); break;
        case SIDE_RIGHT: lid->setPosition(middle(c[1], c[3])); break;
        case SIDE_TOP: lid->setPosition(middle(c[0], c[1])); break;
        case SIDE_BOTTOM: lid->setPosition(middle(c[2], c[3])); break;
        default: break;
        }
    });
}

} // namespace Engine
