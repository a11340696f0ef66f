// The progress bar: a picture that shows the part of its quad and of its texture that a current
// value out of a maximum gives, cut from one side, with an optional lid picture on the moving edge.
// Owners write the two values and then call progressChanged.
#pragma once

#include "engine/ui/Picture.h"
#include "engine/ui/ViewHandle.h"

namespace Engine {

class cProgressFloat : public cPicture {
public:
    // The edge that moves as the value changes: the left one (the bar anchored at the right), the
    // right one, the top one (anchored at the bottom), the bottom one; any other shows the whole quad.
    enum eSide : UInt { SIDE_LEFT = 0, SIDE_RIGHT = 1, SIDE_TOP = 2, SIDE_BOTTOM = 3 };

    // Maximum 100, current value 0, side 2, no lid.
    explicit cProgressFloat(cView* _parent = nullptr);
    // The values, the side and a copy of its own of the lid.
    cProgressFloat(const cProgressFloat& _other);
    ~cProgressFloat() override;

    // The picture's keys, "ProgressMaxValue", "ProgressCurrentValue", "Side" (absent: 0) and a
    // child element "Lid" for the lid picture.
    void loadXML(iXML* _xml_doc) override;

    virtual const UInt& getSide() const { return m_side; }
    virtual void setSide(const UInt& _side);
    // Marks the bar for a rebuild; with a lid, rebuilds at once and puts the lid on the moving edge.
    void progressChanged();
    cPicture* getLid() const { return m_lid.get(); }

    Float m_maxValue = 100;
    // Limited to 0 .. the maximum when the bar is rebuilt.
    Float m_currentValue = 0;

protected:
    void makeTransform() override;

private:
    UInt m_side = SIDE_TOP;
    // A child of the bar.
    cViewHandle<cPicture> m_lid;
};

} // namespace Engine
