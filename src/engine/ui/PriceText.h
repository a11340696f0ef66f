// A text line for amounts: after the letter layout, the digits close up within groups of three,
// counted from the right, so that a gap opens between the groups.
#pragma once

#include "engine/ui/TextLine.h"

namespace Engine {

class cPriceText : public cTextLine {
public:
    explicit cPriceText(cView* _parent = nullptr);
    cPriceText(const cPriceText& _other);
    ~cPriceText() override;

    // The text line's keys, then "DegreeOffset"; a new offset shows from the next layout.
    void loadXML(iXML* _xml_doc) override;
    // The text line's layout, then each digit moved right by (its place in its group) × offset / 3.
    void makeLetters() override;

    Float getDegreeOffset() const { return m_degreeOffset; }

private:
    Float m_degreeOffset = 4; // logical pixels between two groups of three digits
};

} // namespace Engine
