// One line of shown text. In glyph mode it draws nothing itself and keeps one letter child per drawn
// character, laid side by side from a bitmap font's records; in text-texture mode it draws itself as
// one sprite of a text texture holding the whole text. The mode and right-to-left display come from
// the constants "TTFUsage" and "RightToLeftEnable" of section "game", read when the line is made.
//
//   construction, loading .......... cTextLine, loadXML
//   the text ........................ setText, rotateString, measureWidth
//   look and size ................... the get/set pairs, getWidth, getHeight
//   building ........................ makeLetters, makeTTFLetters, makeSprite
#pragma once

#include "engine/ui/Control.h"
#include "engine/ui/Letter.h"
#include "engine/ui/ViewHandle.h"

#include <memory>
#include <vector>

namespace Engine {

class cFont;
class cFontRenderTarget;

// The translation of a shown text through the string table (the text itself without one).
WString translateText(const WString& _text);
// A text read from a document with every "/n" made a line feed.
WString replaceLineFeeds(WString _text);

class cTextLine : public cControl {
public:
    // An empty, localized, centred line; the two constants are read now.
    explicit cTextLine(cView* _parent = nullptr);
    // The other's look and sizes, its font and glyph texture (glyph mode), then its text through
    // setText; no letters and no text texture are shared.
    cTextLine(const cTextLine& _other);
    ~cTextLine() override;

    // The control's keys, then "String" ("/n" a line feed; absent: empty), "Texture", "Font",
    // "SpaceWidth", "Multiplier", "Localized", "IgnoreRightToLeft" (absent: false), "Align"
    // (absent: 0) and "Color"; the line is built at once.
    void loadXML(iXML* _xml_doc) override;
    // The control's process, then a rebuild when something changed.
    void process() override;

    // The source text, a string-table key when localized; the same text again changes nothing.
    virtual void setText(const WString& _text);
    const WString& getText() const { return m_text; }
    // What the line shows for its text: translated once when localized, mirrored when right to left.
    WString getShownText();

    // The control's alpha; in glyph mode every letter's too.
    void setAlpha(const Float& _alpha) override;
    // A new colour reaches the letters at the next rebuild.
    void setColor(const DXColor& _color) override;
    // Moves the line and its letters; a glyph-mode line stays out of the draw set, a text-texture
    // line stays in it at the new depth.
    void setDeep(const Float& _deep) override;
    // The text texture in text-texture mode, else the state's picture.
    iResource* getPicture() override;

    virtual const String& getTexturePath() const { return m_texturePath; }
    // The glyph texture of the path from the cache (glyph mode only).
    virtual void setTexturePath(const String& _path);
    const String& getFontPath() const { return m_fontPath; }
    void setFontPath(const String& _path);
    virtual Float getMultiplier() const { return m_multiplier; }
    virtual void setMultiplier(Float _multiplier);
    // 0 centred on the position, 1 starting at it, 2 ending at it.
    virtual UInt getAlign() const { return m_align; }
    virtual void setAlign(UInt _align);
    // The built line's width and height, rebuilt first when something changed.
    virtual Float getWidth();
    virtual Float getHeight();
    virtual Bool getLocalized() const { return m_localized; }
    // Takes effect at the next setText or rebuild.
    virtual void setLocalized(Bool _localized) { m_localized = _localized; }
    Float getSpaceWidth() const { return m_spaceWidth; }
    Bool getUseTextTexture() const { return m_useTextTexture; }
    Bool getRightToLeft() const { return m_rightToLeft; }
    Bool getIgnoreRightToLeft() const { return m_ignoreRightToLeft; }
    // In text-texture mode every character; else those the font covers.
    Bool isCharAvail(char16_t _char);
    // The letters, in the order of the shown text.
    std::vector<cLetter*> getLetters() const;

    // Mirrors the text while every run of Latin letters and digits keeps its reading order.
    static WString rotateString(const WString& _text);
    // The width the line would have with that text (taken as shown, untranslated), without building.
    Float measureWidth(const WString& _text);

    // Lays the letters out (glyph mode).
    virtual void makeLetters();
    // Draws the shown text into the line's text texture and takes its size (text-texture mode).
    virtual void makeTTFLetters();

protected:
    // Rebuilds, then continues as a plain view in glyph mode (the letters are drawn) or as a control.
    void showed() override;
    void disabled() override;
    void makeSprite(iGraphics::sSprite& _sprite, UInt _frame, Float _weight = 1) override;

    // The build of the line's mode.
    void rebuild();
    // Characters that take a letter: neither a line break, a space nor a no-break space, and covered.
    Bool isDrawn(char16_t _char);
    // One letter per drawn character of the text: extra ones go at once from the front, missing
    // ones are appended; letters that died meanwhile leave the list first.
    void fitLetters(std::size_t _count);
    // Gives back the font and the glyph texture, and takes them again by their paths.
    void takeResources();
    // The font of the font path from the cache; a resource of another kind there is given back.
    void takeFont();
    void giveBackFont();

    WString m_text;
    std::vector<cViewHandle<cLetter>> m_letters;
    // For each letter of the last build, the index of its character in the shown text.
    std::vector<std::size_t> m_letterIndex;
    WString m_shown;
    Bool m_textDirty = true;
    String m_fontPath;
    String m_texturePath;
    Float m_spaceWidth = 10;
    Float m_multiplier = 1;
    Float m_width = 0;
    Float m_height = 0;
    UInt m_align = 0;
    Bool m_localized = true;
    cFont* m_font = nullptr;
    iResource* m_glyphTexture = nullptr;
    std::unique_ptr<cFontRenderTarget> m_textTexture;
    Bool m_rightToLeftConstant = false;
    Bool m_rightToLeft = false;
    Bool m_ignoreRightToLeft = false;
    Bool m_useTextTexture = false;
};

} // namespace Engine
