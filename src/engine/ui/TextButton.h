// Buttons with a caption: a text line under the button whose letters move apart, alternately down
// and up, while the button is hovered, and back onto the line in every other state. One template
// over the button kind; cTextButton is the one over the plain button, with a copy.
#pragma once

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/core/iXML.h"
#include "engine/ui/AnimButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLine.h"
#include "engine/ui/ViewHandle.h"

#include <cmath>

namespace Engine {

template <class B, class T = cTextLine>
class cTextButtonT : public B {
public:
    // The caption: the line's keys, then "Offset" (how far a letter spreads) and "Speed" (pixels a
    // second); its letters head for their spread places while moving, else for the line.
    class cBtnText : public T {
    public:
        explicit cBtnText(cView* _parent = nullptr) : T(_parent) {}
        cBtnText(const cBtnText& _other)
            : T(_other), m_moving(_other.m_moving), m_offset(_other.m_offset), m_speed(_other.m_speed) {}
        ~cBtnText() override = default;

        void loadXML(iXML* _xml_doc) override {
            guard("void cBtnText::loadXML(iXML* _xml_doc)", [&] {
                T::loadXML(_xml_doc);
                if (!(*_xml_doc)[u"Offset"].empty()) fromString(m_offset, (*_xml_doc)[u"Offset"]);
                if (!(*_xml_doc)[u"Speed"].empty()) fromString(m_speed, (*_xml_doc)[u"Speed"]);
            });
        }
        void process() override {
            T::process();
            if (!m_changed) return;
            const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
            const Float y = this->getPosition().y;
            Bool moved = false;
            Int k = 0;
            for (cLetter* letter : this->getLetters()) {
                const Float target = !m_moving ? y : (k++ % 2 == 0 ? y + m_offset : y - m_offset);
                const Vector2 at = letter->getPosition();
                if (at.y == target) continue;
                const Float step = m_speed * dt;
                const Float next = std::abs(target - at.y) <= step ? target : at.y + (target > at.y ? step : -step);
                letter->setPosition(Vector2(at.x, next));
                moved = true;
            }
            m_changed = moved;
        }

        Bool getMoving() const { return m_moving; }
        void setMoving(Bool _moving) { m_moving = _moving; }
        Bool getChanged() const { return m_changed; }
        void setChanged(Bool _changed) { m_changed = _changed; }
        Float getOffset() const { return m_offset; }
        Float getSpeed() const { return m_speed; }

    private:
        Bool m_moving = false;
        Float m_offset = 100;
        Float m_speed = 200;
        Bool m_changed = false;
    };

    explicit cTextButtonT(cView* _parent = nullptr) : B(_parent) { m_caption = new cBtnText(this); }
    ~cTextButtonT() override = default;

    // The button's keys, the caption from the child "Text", at the button's position unless
    // "UseTextPosition" is set, one deeper than the button.
    void loadXML(iXML* _xml_doc) override {
        guard("void cTextButtonT::loadXML(iXML* _xml_doc)", [&] {
            B::loadXML(_xml_doc);
            cBtnText* caption = m_caption.get();
            if (!caption) return;
            iXML* text = nullptr;
            if (_xml_doc->getChild("Text", text) && text) caption->loadXML(text);
            Bool useTextPosition = false;
            fromString(useTextPosition, (*_xml_doc)[u"UseTextPosition"]);
            if (!useTextPosition) caption->setPosition(this->getPosition());
            caption->setDeep(this->getDeep() + 1);
        });
    }
    void setText(const WString& _text) {
        if (cBtnText* caption = m_caption.get(); caption && caption->getText() != _text) caption->setText(_text);
    }
    // The button's state, then the caption: spread while hovered, back on the line otherwise.
    void setState(eButtonState _state) override {
        B::setState(_state);
        cBtnText* caption = m_caption.get();
        if (!caption) return;
        switch (_state) {
        case eButtonState::Hover: caption->setMoving(true); break;
        case eButtonState::Disabled:
        case eButtonState::Normal:
        case eButtonState::Pressed: caption->setMoving(false); break;
        default: return;
        }
        caption->setChanged(true);
    }
    void setAlpha(const Float& _alpha) override {
        B::setAlpha(_alpha);
        if (cBtnText* caption = m_caption.get()) caption->setAlpha(_alpha);
    }

    cBtnText* getCaption() const { return m_caption.get(); }

protected:
    // The button copied; the caption a copy of the other's (its motion settings, not moving yet)
    // under the new button.
    cTextButtonT(const cTextButtonT& _other) : B(_other) {
        cBtnText* source = _other.m_caption.get();
        cBtnText* caption = source ? new cBtnText(*source) : new cBtnText(nullptr);
        caption->setParent(this);
        caption->setChanged(false);
        m_caption = caption;
    }

private:
    cViewHandle<cBtnText> m_caption;
};

using cAnimTextButton = cTextButtonT<cAnimButton, cTextLine>;

// The captioned plain button, the list box's rows.
class cTextButton : public cTextButtonT<cButton, cTextLine> {
public:
    explicit cTextButton(cView* _parent = nullptr) : cTextButtonT(_parent) {}
    // The plain button copied; the caption a copy of the other's, not yet moving.
    cTextButton(const cTextButton& _other);
    ~cTextButton() override;
};

} // namespace Engine
