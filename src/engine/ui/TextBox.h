// A one-line edit field: a text line that, while enabled, takes the typed characters from the input
// service up to a maximum width, removes the last one on Backspace and shows a blinking caret (the
// font's underscore; in text-texture mode an underscore drawn through the text raster). The owner
// can refuse characters and hears of every handled one.
#pragma once

#include "engine/ui/TextLine.h"
#include "engine/ui/ViewHandle.h"

namespace Engine {

class cTextBox : public cTextLine {
public:
    // False refuses the character.
    using fConfirmChar = Bool (*)(const wchar_t* _char);
    using fChange = void (*)(cTextBox* _box);

    // A text line that is never translated.
    explicit cTextBox(cView* _parent = nullptr);
    ~cTextBox() override;

    // The line's keys, "MaxLength" and "BlinkingPeriod"; the caret is made here.
    void loadXML(iXML* _xml_doc) override;
    // The caret blink, then the line's process.
    void process() override;

    void setOnConfirmChar(fConfirmChar _callback) { m_onConfirmChar = _callback; }
    void setOnChange(fChange _callback) { m_onChange = _callback; }

    // The character handler bound while the box is enabled.
    static void onChar(wchar_t _char, cView* _view);
    // One typed character: Backspace (U+0008) removes the last one, line breaks are ignored,
    // others are appended while they fit and the font covers them.
    void typeChar(char16_t _char);

    Float getMaxLength() const { return m_maxLength; }
    void setMaxLength(Float _length) { m_maxLength = _length; }
    Float getBlinkingPeriod() const { return m_blinkingPeriod; }
    Bool getCaretVisible() const { return m_caretVisible; }
    Bool getTypingRightToLeft() const { return m_typingRightToLeft; }
    Float getCaretAdvance() const { return m_caretAdvance; }
    cControl* getCaret() const { return m_caret.get(); }
    // The character can be shown: covered by the font, or in text-texture mode drawn by the raster
    // with some width. Control characters never are.
    Bool canShow(char16_t _char);
    // The check of a name field: Backspace always; otherwise a character the box can show, which a
    // document can hold (no control character, no half of a surrogate pair), while the text is
    // shorter than the cap.
    Bool acceptsNameChar(char16_t _char, std::size_t _max_chars);

    void makeLetters() override;
    void makeTTFLetters() override;

protected:
    void parentTransparenty() override;
    void enabled() override;
    void disabled() override;

private:
    void placeCaret();

    fConfirmChar m_onConfirmChar = nullptr;
    fChange m_onChange = nullptr;
    Bool m_typingRightToLeft = false;
    Float m_maxLength = 10;
    Float m_blinkingPeriod = 0.7f;
    Bool m_caretVisible = true;
    Float m_blinkTime = 0;
    cViewHandle<cControl> m_caret;
    Float m_caretAdvance = 0;
};

} // namespace Engine
