// The slider: a bar with a knob showing a value between a minimum and a maximum, horizontally
// ("Layout" 0) or vertically (1). A press on the bar or the knob starts a drag in which the value
// follows the cursor, clamped to the bar; the owner hears of the drag's start and end and of every
// change of the value.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/ViewHandle.h"

namespace Engine {

class cScrollBox : public cButton {
public:
    using fPressCallback = void (*)(cScrollBox* _box, Bool _pressed);
    using fChangeCallback = void (*)(cScrollBox* _box, Float _value);

    // The knob: a plain button that starts and ends the drag of its bar.
    class cSlider : public cButton {
    public:
        explicit cSlider(cScrollBox* _parent);
        ~cSlider() override;
        void clicked() override;
        void unclicked() override;

    protected:
        // A knob hidden during a drag ends it.
        void hid() override;

    private:
        cScrollBox* getBox();
    };

    // The bar and a new knob.
    explicit cScrollBox(cView* _parent = nullptr);
    ~cScrollBox() override;

    // The button keys, the "Slider" child for the knob, "Max", "Min", "Value" and "Layout"
    // (absent: 0), then the knob goes to the value.
    void loadXML(iXML* _xml_doc) override;
    // The whole per-frame work: while dragging, the value follows the cursor along the axis.
    void process() override;
    // The button's reaction, then the drag starts.
    void clicked() override;
    // The button's reaction, then the drag ends.
    void unclicked() override;

    // The drag's callback; its setter overloads the button's press callback, which stays apart,
    // and its getter has a name of its own, as the two getters would differ only in their result.
    using cButton::setOnPress;
    virtual const fPressCallback& getOnPressed() const { return m_onPressed; }
    virtual void setOnPress(const fPressCallback& _callback) { m_onPressed = _callback; }
    virtual const fChangeCallback& getOnChange() const { return m_onChange; }
    virtual void setOnChange(const fChangeCallback& _callback) { m_onChange = _callback; }

    // Puts the knob at the value: from the bar's left or top end at the minimum to the right or
    // bottom end at the maximum, not clamped. With the minimum equal to the maximum the knob sits
    // at the bar's start; with a layout other than 0 and 1, at the bar's centre.
    void placeSlider();

    // Owners may set the value; placeSlider then shows it.
    Float& getValue() { return m_value; }
    void setValue(Float _value) { m_value = _value; }
    Float getMin() const { return m_min; }
    Float getMax() const { return m_max; }
    Int getLayout() const { return m_layout; }
    Bool isPressed() const { return m_pressed; }
    cSlider* getSlider() const { return m_slider.get(); }

private:
    // The drag starts when the press left the bar or the knob pressed (not when it was locked or
    // disabled, whose release would never end it), and ends at most once.
    void startDrag();
    void endDrag();

    cViewHandle<cSlider> m_slider;
    Int m_layout = 0;
    Bool m_pressed = false;
    Float m_max = 0;
    Float m_min = 0;
    Float m_value = 0;
    fChangeCallback m_onChange = nullptr;
    fPressCallback m_onPressed = nullptr;
};

} // namespace Engine
