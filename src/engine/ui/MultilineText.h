// A block of text lines in a box: the text is split at its line feeds and, with wrapping on, at the
// places where a line grows wider than the box; the block is placed by a vertical alignment. It
// draws nothing itself: a hidden prototype line carries the look, and each line is a copy of it.
#pragma once

#include "engine/ui/Control.h"
#include "engine/ui/TextLine.h"
#include "engine/ui/ViewHandle.h"

#include <vector>

namespace Engine {

class cMultilineText : public cControl {
public:
    // Empty, localized, first line at the position, no wrapping; the prototype is a new line.
    explicit cMultilineText(cView* _parent = nullptr);
    // The other's control part, settings and a copy of its prototype; no text, to be built.
    cMultilineText(const cMultilineText& _other);
    ~cMultilineText() override;

    // The view keys for the block, every text-line and control key for the prototype (whose
    // position the block takes), the text from a "Text" child or "String", "size" (the box),
    // "Localized", "Interlinear", "WrapText", "VerticalAlign" (absent: 3) and "WrapStyle" (absent:
    // 0); the lines are built at once.
    void loadXML(iXML* _xml_doc) override;
    // The control's process, then a build when something changed.
    void process() override;

    // The source text, a string-table key when localized.
    virtual const WString& getText() const { return m_text; }
    // A different text is built at once or at the next process.
    virtual void setText(const WString& _text, Bool _at_once = false);
    virtual Bool getLocalized() const { return m_localized; }
    virtual void setLocalized(Bool _localized) { m_localized = _localized; }
    virtual Bool getWrapText() const { return m_wrapText; }
    virtual void setWrapText(Bool _wrap) { m_wrapText = _wrap; }
    // 0 breaks at spaces only; any other value at spaces, else inside a word.
    virtual UInt getWrapStyle() const { return m_wrapStyle; }
    virtual void setWrapStyle(UInt _style) { m_wrapStyle = _style; }
    // 0 centred on the position, 1 from the box's top, 2 up to its bottom, else the first line at
    // the position.
    virtual UInt getVerticalAlign() const { return m_verticalAlign; }
    virtual void setVerticalAlign(UInt _align) { m_verticalAlign = _align; }

    // The control's alpha and every line's.
    void setAlpha(const Float& _alpha) override;

    Float getTextMultiplier() const;
    // Reaches the lines at the next build.
    void setTextMultiplier(Float _multiplier);
    Float getTextInterlinear() const { return m_interlinear; }
    void setTextInterlinear(Float _interlinear);
    void invalidate() { m_textDirty = true; }
    // The widest line's width and the block's height from the first line's top; (0, 0) without lines.
    Vector2 getTextSize();
    // A packed 0xAARRGGBB colour for every line.
    void setTextColor(UInt _color);
    cTextLine* getPrototype() const { return m_prototype.get(); }
    // The built lines, first to last.
    std::vector<cTextLine*> getLines() const;

protected:
    // The block never enters the draw set; its lines do.
    void showed() override;
    void hid() override;

    // A copy of the prototype for the k-th line, shown, placed and coloured.
    cTextLine* newLine(UInt _k);
    // Gives the line just made the piece of the text, broken into further lines while it is wider
    // than the box.
    void wrapLine(const WString& _text, UInt& _k, cTextLine* _line);
    // Deletes the lines and builds them again from the text.
    void makeLines();

private:
    std::vector<cViewHandle<cTextLine>> m_lines;
    cViewHandle<cTextLine> m_prototype;
    WString m_text;
    Bool m_textDirty = true;
    Float m_interlinear = 40;
    Bool m_localized = true;
    UInt m_verticalAlign = 3;
    DXColor m_textColor;
    Bool m_wrapText = false;
    UInt m_wrapStyle = 0;
};

} // namespace Engine
