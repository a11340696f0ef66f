// cFieldObject<T>: makes any control stand on the field. It is drawn and hit-tested lifted by its
// height offset ("HeightOffset"), and its draw depth is its field y plus that offset, so that what
// stands lower on the screen covers what stands above it.
#pragma once

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/math/Vector2.h"
#include "engine/ui/View.h"

#include <concepts>

namespace FieldObjectDetail {

template <class T>
concept HasPointInRect = requires(T& _control, const Engine::Vector2& _point) {
    { _control.pointInRect(_point) } -> std::same_as<Bool>;
};

// A control without the buttons' hit test (a picture) gains it as a new virtual operation that
// answers the control's own point test; a button keeps its own.
template <class T, bool = HasPointInRect<T>>
class cHitTest : public T {
public:
    using T::T;
    virtual Bool pointInRect(const Engine::Vector2& _point) { return T::pointInControl(_point); }
};

template <class T>
class cHitTest<T, true> : public T {
public:
    using T::T;
};

} // namespace FieldObjectDetail

template <class T>
class cFieldObject : public FieldObjectDetail::cHitTest<T> {
    using Base = FieldObjectDetail::cHitTest<T>;

public:
    // Height offset 0.
    explicit cFieldObject(Engine::cView* _parent = nullptr) : Base(_parent) {}
    // T's copy and the height offset.
    cFieldObject(const cFieldObject& _other) = default;

    // T's keys, then "HeightOffset" (absent: the current offset stays).
    void loadXML(Engine::iXML* _xml_doc) override {
        Engine::guard("void cFieldObject<T>::loadXML(iXML* _xml_doc)", [&] {
            Base::loadXML(_xml_doc);
            Engine::fromString(m_heightOffset, (*_xml_doc)[u"HeightOffset"]);
        });
    }

    using Base::setPosition;
    // T's move, then the depth: the position's y plus the height offset.
    void setPosition(const Engine::Vector2& _position) override {
        Engine::guard("void cFieldObject<T>::setPosition(const Vector2& _position)", [&] {
            Base::setPosition(_position);
            this->setDeep(_position.y + m_heightOffset);
        });
    }

    // T's hit test as if the control stood height offset higher.
    Bool pointInRect(const Engine::Vector2& _point) override {
        return Engine::guard("Bool cFieldObject<T>::pointInRect(const Vector2& _point)", [&] {
            const cLift lift(*this);
            return Base::pointInRect(_point);
        });
    }

    Float getHeightOffset() const { return m_heightOffset; }

protected:
    // T's rebuild of the records as if the control stood height offset higher.
    void makeTransform() override {
        Engine::guard("void cFieldObject<T>::makeTransform()", [&] {
            const cLift lift(*this);
            Base::makeTransform();
        });
    }

private:
    // Lifts the stored y itself for the span of one operation, children and depth untouched, and
    // puts the very value back when it ends, also when the operation throws.
    class cLift {
    public:
        explicit cLift(cFieldObject& _object) : m_object(_object), m_y(_object.m_position.y) {
            _object.m_position.y -= _object.m_heightOffset;
        }
        ~cLift() { m_object.m_position.y = m_y; }
        cLift(const cLift&) = delete;
        cLift& operator=(const cLift&) = delete;

    private:
        cFieldObject& m_object;
        Float m_y;
    };

    Float m_heightOffset = 0;
};
