// The button tinted while hovered or pressed: an overlay picture, drawn over the button only where
// the button is opaque (the button marks its shape in the stencil buffer, the overlay multiplies
// the colours there).
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/ViewHandle.h"

namespace Engine {

class cOverlayButton : public cButton {
public:
    // The overlay is a new picture, a child of the button.
    explicit cOverlayButton(cView* _parent = nullptr);
    // A copy of the source's overlay, a child of the copy, shown or hidden as the source's is.
    cOverlayButton(const cOverlayButton& _other);
    ~cOverlayButton() override;

    // The button's keys; the overlay takes the button's size and position, its depth + 0.001,
    // "OverlayColor" (default 0xBDBDBDFF as AARRGGBB), render type 9, and is hidden unless the
    // button, loaded under the cursor, is hovered already.
    void loadXML(iXML* _xml_doc) override;
    // The button's texture; the overlay and the stencil mark only for hover and pressed.
    void setStatePicture(eButtonState _state) override;

    cPicture* getOverlay() const { return m_overlay.get(); }

protected:
    void makeTransform() override;

private:
    cViewHandle<cPicture> m_overlay;
};

} // namespace Engine
