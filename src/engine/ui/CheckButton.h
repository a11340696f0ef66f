// The check box: a button with a tick picture shown while it is ticked; every release of a press
// toggles it and reports the new value.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/ViewHandle.h"

namespace Engine {

class cCheckButton : public cButton {
public:
    // Called with the box and its new value after every toggle.
    using fCheckCallback = void (*)(cView* _button, Bool _checked);

    // The tick is a new hidden picture, a child of the box.
    explicit cCheckButton(cView* _parent = nullptr);
    // The button, the value, and a copy of the tick of its own.
    cCheckButton(const cCheckButton& _other);
    ~cCheckButton() override;

    // The button keys, the "Tick" child for the tick picture, then "Checked"; the tick shows the
    // value at once.
    void loadXML(iXML* _xml_doc) override;
    // The button's process, then the tick follows the value.
    void process() override;
    // The button's reaction, then the toggle and the callback, inside the box or outside; a box
    // locked at the release does neither.
    void unclicked() override;

    virtual const fCheckCallback& getOnCheck() const { return m_onCheck; }
    virtual void setOnCheck(const fCheckCallback& _callback) { m_onCheck = _callback; }
    virtual Bool& isChecked() { return m_ticked; }
    // Stores the value without a callback; the tick follows at the next process.
    virtual void setChecked(Bool _checked) { m_ticked = _checked; }

    cPicture* getTick() const { return m_tick.get(); }

private:
    void showTick();

    fCheckCallback m_onCheck = nullptr;
    cViewHandle<cPicture> m_tick;
    Bool m_ticked = false;
};

} // namespace Engine
