// The text box: the typed characters, the width limit, the caret's look, place and blink.
#include "engine/ui/TextBox.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/core/iXML.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/FontRenderTarget.h"
#include "engine/graphics/Texture.h"
#include "engine/input/Input.h"
#include "engine/ui/Scavenger.h"
#include "platform/Platform.h"

namespace Engine {

namespace {

// Turns characters from the input service into edits of a text line and keeps a blinking
// underscore at the end where typing goes on. Enabling the box binds its handler, which passes
// each character through the owner's check, the direction update and the width test before the
// text changes. The caret is made on loading, as a letter or as a small text line depending on the
// drawing mode, and its advance is reserved in the width test. Rebuilding the letters places the
// caret again, since its place depends on the line's width, alignment and typing direction.
constexpr char16_t kBackspace = u'\b';
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kReturn = u'\r';
constexpr char16_t kSpace = u' ';
constexpr char16_t kNoBreakSpace = u'\u00A0';

// Characters no text can show and no XML document can hold.
Bool isControl(char16_t _char) { return _char < 0x20 || (_char >= 0x7F && _char <= 0x9F) || _char == 0xFFFE || _char == 0xFFFF; }

// Only the Hebrew block counts, so a space, digit or Latin letter turns the typing direction back
// to left to right.
Bool isHebrew(char16_t _char) { return _char >= 0x0590 && _char <= 0x05FF; }

} // namespace

cTextBox::cTextBox(cView* _parent) : cTextLine(_parent) { m_localized = false; }

cTextBox::~cTextBox() {
    // A box destroyed while still enabled is bound with its raw pointer, so the binding must go
    // with it.
    if (cInput* input = cInput::instance()) input->unbindKeyboard(&cTextBox::onChar, this);
}

void cTextBox::loadXML(iXML* _xml_doc) {
    guard("void cTextBox::loadXML(iXML* _xml_doc)", [&] {
        cTextLine::loadXML(_xml_doc);
        iXML& xml = *_xml_doc;
        if (!xml[u"MaxLength"].empty()) fromString(m_maxLength, xml[u"MaxLength"]);
        if (!xml[u"BlinkingPeriod"].empty()) fromString(m_blinkingPeriod, xml[u"BlinkingPeriod"]);
        // Stays 0 when the font has no underscore; the width test then reserves no room for a
        // caret.
        m_caretAdvance = 0;
        if (m_useTextTexture) {
            // The raster draws the underscore as a line of its own.
            auto* caret = dynamic_cast<cTextLine*>(m_caret.get());
            // The cast gives null both when there is no caret yet and when the existing one
            // belongs to the other drawing mode; a reload in the same mode reuses it.
            if (!caret) {
                caret = new cTextLine(this);
                caret->setLocalized(false);
                m_caret = caret;
            }
            caret->setText(u"_");
            m_caretAdvance = caret->measureWidth(u"_");
            caret->setDeep(m_deep + 20);
            caret->setAlpha(m_color.a);
            caret->setColor(m_color);
            caret->show();
            caret->enable();
        } else {
            auto* caret = dynamic_cast<cLetter*>(m_caret.get());
            if (!caret) {
                caret = new cLetter(this);
                m_caret = caret;
            }
            auto* texture = dynamic_cast<cTexture*>(m_glyphTexture);
            if (m_font && texture && m_font->isCharAvail(u'_')) {
                cFont::COORD glyph;
                m_font->getLetter(u'_', glyph);
                const Float imageWidth = static_cast<Float>(texture->getImageWidth());
                const Float imageHeight = static_cast<Float>(texture->getImageHeight());
                m_caretAdvance = glyph.advance * imageWidth;
                // The vertical coordinates are flipped. With t0 = 0.75 and t1 = 0.5 the rectangle
                // runs from 0.25 to 0.5, and a 256 pixel high image gives a height of 64 before
                // the multiplier.
                caret->setGlyphRect(Rect(glyph.s0, 1 - glyph.t0, glyph.s1, 1 - glyph.t1));
                caret->setPicture(m_texturePath);
                caret->setSize(Vector2(imageWidth * (glyph.s1 - glyph.s0) * m_multiplier,
                                       imageHeight * (glyph.t0 - glyph.t1) * m_multiplier));
                caret->setDeep(m_deep + 20);
                caret->setAlpha(m_color.a);
                caret->setLetterColor(m_color.pack());
                caret->setRenderType(m_renderType);
                caret->show();
                caret->enable();
            }
        }
        m_caretVisible = true;
        m_blinkTime = 0;
        placeCaret();
    });
}

void cTextBox::process() {
    guard("void cTextBox::process()", [&] {
        m_blinkTime += cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        // With a period of 0.7 and frames of 0.25 seconds the caret flips on the third frame, at
        // 0.75. The excess is dropped, so a long frame flips it once at most.
        if (m_blinkTime > m_blinkingPeriod) {
            m_caretVisible = !m_caretVisible;
            m_blinkTime = 0;
            if (cControl* caret = m_caret.get()) {
                if (m_caretVisible) caret->show();
                else caret->hide();
            }
        }
        cTextLine::process();
    });
}

void cTextBox::onChar(wchar_t _char, cView* _view) {
    if (auto* box = dynamic_cast<cTextBox*>(_view); box && cView::isValid(box)) box->typeChar(static_cast<char16_t>(_char));
}

Bool cTextBox::canShow(char16_t _char) {
    if (isControl(_char)) return false;
    // Without a font nothing can be shown in letter mode; text-texture mode does not consult
    // m_font.
    if (!m_useTextTexture) return m_font && m_font->isCharAvail(_char);
    Int width = 0, height = 0;
    Platform::text().measure(cFontRenderTarget::font(), WString(1, _char), width, height);
    return width > 0 && height > 0;
}

Bool cTextBox::acceptsNameChar(char16_t _char, std::size_t _max_chars) {
    // Tested first because Backspace is itself a control character, which canShow refuses, and
    // because it must still work when the text has reached the cap.
    if (_char == kBackspace) return true;
    if (_char >= 0xD800 && _char <= 0xDFFF) return false;
    return m_text.size() < _max_chars && canShow(_char);
}

void cTextBox::typeChar(char16_t _char) {
    guard("void cTextBox::typeChar(char16_t _char)", [&] {
        const wchar_t typed = static_cast<wchar_t>(_char);
        // A refused character ends here: the direction and text stay as they are and the change
        // callback is not called. The pointer refers to a local, valid only during the call.
        if (m_onConfirmChar && !m_onConfirmChar(&typed)) return;
        // Right to left follows the typed script while right to left is on; Backspace keeps it.
        if (!getRightToLeft()) m_typingRightToLeft = false;
        else if (_char != kBackspace) m_typingRightToLeft = isHebrew(_char);
        if (_char == kBackspace) {
            if (!m_text.empty()) setText(m_text.substr(0, m_text.size() - 1));
        } else if (_char == kLineFeed || _char == kReturn) {
            // Owners bind Enter themselves.
        } else if (canShow(_char) || _char == kSpace || _char == kNoBreakSpace) {
            Float width = 0;
            if (m_useTextTexture) {
                width = measureWidth(m_text + _char);
            } else {
                width = getWidth() + measureWidth(WString(1, _char));
            }
            // The comparison is strict and includes the caret. With a limit of 100 and a caret
            // advance of 8, a new text width of 91 fits and 92 is refused.
            if (m_caretAdvance + width < m_maxLength) setText(m_text + _char);
        }
        // Also called when the text did not change, as for a line break, a character that did not
        // fit or Backspace on an empty box.
        if (m_onChange) m_onChange(this);
    });
}

void cTextBox::makeLetters() {
    cTextLine::makeLetters();
    // Placed after the base has built the letters, because the caret's place is computed from the
    // line's width.
    placeCaret();
}

void cTextBox::makeTTFLetters() {
    cTextLine::makeTTFLetters();
    placeCaret();
}

void cTextBox::placeCaret() {
    cControl* caret = m_caret.get();
    // The line can be built before loadXML has made a caret.
    if (!caret) return;
    // An empty text-texture line still measures as its transparent dot.
    const Float w = m_text.empty() ? 0 : m_width, a = m_caretAdvance;
    const Float x = m_position.x, y = m_position.y;
    Float at = 0;
    // The position is the line's centre, left end or right end for 0, 1 and 2, and the caret is
    // centred half its advance beyond the text. With x = 200, w = 100 and a = 10, typing left to
    // right puts it at 255, 305 and 205; right to left at 145, 195 and 95.
    switch (m_align) {
    case 0: at = m_typingRightToLeft ? x - w / 2 - a / 2 : x + (w + a) / 2; break;
    case 1: at = m_typingRightToLeft ? x - a / 2 : x + w + a / 2; break;
    case 2: at = m_typingRightToLeft ? x - w - a / 2 : x + a / 2; break;
    default: return;
    }
    caret->setPosition(Vector2(at, y));
}

void cTextBox::parentTransparenty() {
    cTextLine::parentTransparenty();
    // Read after the base call, so the caret takes the line's updated alpha.
    if (cControl* caret = m_caret.get()) caret->setAlpha(m_color.a);
}

void cTextBox::enabled() {
    cTextLine::enabled();
    if (cInput* input = cInput::instance()) input->bindKeyboard(&cTextBox::onChar, this);
}

void cTextBox::disabled() {
    cTextLine::disabled();
    // Must name the same handler and view as the binding in enabled().
    if (cInput* input = cInput::instance()) input->unbindKeyboard(&cTextBox::onChar, this);
}

} // namespace Engine
