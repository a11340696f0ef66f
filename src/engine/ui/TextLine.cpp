// Text lines: loading, the text and its translation, the right-to-left order, the glyph layout and
// the text texture.
//
//   construction and loading
//   the text
//   look and size
//   glyph layout
//   text texture
#include "engine/ui/TextLine.h"

#include "engine/core/Constants.h"
#include "engine/core/Guard.h"
#include "engine/core/StringManager.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/FontRenderTarget.h"
#include "engine/graphics/ResourceFactory.h"
#include "engine/graphics/Texture.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/Scavenger.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// None of these four characters takes a letter. In the glyph layout the two spaces move the pen by
// m_spaceWidth, and the two line breaks take no width, so the text stays on one line.
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kReturn = u'\r';
constexpr char16_t kSpace = u' ';
constexpr char16_t kNoBreakSpace = u'\u00A0';

// The two constants every line reads when it is made, read again only when the constants changed.
struct sLineConstants {
    // The stamp of the constants at the last read; while it matches, the two flags below are used
    // as they are.
    std::uint64_t stamp = 0;
    Bool rightToLeft = false;
    Bool textTexture = false;
};

// The values are shared by every line and looked up again only when the stamp differs, so making
// many lines costs one comparison each. A line copies what it needs at construction and doesn't
// follow later changes.
const sLineConstants& lineConstants() {
    static sLineConstants known;
    static const String kGameSection = "game";
    static const String kRightToLeftKey = "RightToLeftEnable";
    static const String kTextTextureKey = "TTFUsage";
    cConstants* constants = cConstants::instance();
    if (!constants) {
        // Without constants the kept values are reset, so new lines get glyph mode and
        // left-to-right order, not the answers of an earlier constants object.
        known = {};
        return known;
    }
    if (known.stamp == constants->getStamp()) return known;
    // Both flags start from false, so a value read under the previous stamp can't survive an ask
    // that leaves its argument untouched.
    known.rightToLeft = false;
    known.textTexture = false;
    constants->getPropertyT(kGameSection, kRightToLeftKey, known.rightToLeft);
    constants->getPropertyT(kGameSection, kTextTextureKey, known.textTexture);
    // The asks may add the keys, which moves the stamp.
    known.stamp = constants->getStamp();
    return known;
}

// Throws a plain string, not a std::exception, when there is no manager, so callers can use the
// reference without a check.
cResourceManager& cache() {
    cResourceManager* manager = cResourceManager::instance();
    if (!manager) throw "No resource cache.";
    return *manager;
}

// Releases one reference and clears the caller's own pointer, so a second call on the same pointer
// does nothing.
void giveBack(iResource*& _resource) {
    if (_resource) _resource->release();
    _resource = nullptr;
}

// ASCII only: accented letters, spaces and punctuation end a run in rotateString.
Bool isLatinOrDigit(char16_t _c) {
    return (_c >= u'0' && _c <= u'9') || (_c >= u'A' && _c <= u'Z') || (_c >= u'a' && _c <= u'z');
}

} // namespace

WString translateText(const WString& _text) {
    cStringManager* strings = cStringManager::instance();
    return strings ? WString(strings->getString(_text)) : _text;
}

WString replaceLineFeeds(WString _text) {
    // The mark is a slash followed by n, two ordinary characters, not an escape. In "a/nb" it is
    // found at 1 and becomes one line feed, leaving three characters, and the search goes on at 2,
    // just past it.
    for (std::size_t at = _text.find(u"/n"); at != WString::npos; at = _text.find(u"/n", at + 1))
        _text.replace(at, 2, 1, kLineFeed);
    return _text;
}

// ---- construction and loading ------------------------------------------------------------------

cTextLine::cTextLine(cView* _parent) : cControl(_parent) {
    m_rightToLeftConstant = lineConstants().rightToLeft;
    m_rightToLeft = m_rightToLeftConstant;
    m_useTextTexture = lineConstants().textTexture;
}

cTextLine::cTextLine(const cTextLine& _other)
    : cControl(_other), m_fontPath(_other.m_fontPath), m_texturePath(_other.m_texturePath),
      m_spaceWidth(_other.m_spaceWidth), m_multiplier(_other.m_multiplier), m_width(_other.m_width),
      m_height(_other.m_height), m_align(_other.m_align), m_localized(_other.m_localized),
      m_ignoreRightToLeft(_other.m_ignoreRightToLeft) {
    // The mode and direction are read from the constants again, not copied. The font must be in
    // place before setText, because the letters are counted with isDrawn, which asks the font.
    guard("cTextLine::cTextLine(const cTextLine& _other)", [&] {
        m_rightToLeftConstant = lineConstants().rightToLeft;
        m_rightToLeft = m_rightToLeftConstant && !m_ignoreRightToLeft;
        m_useTextTexture = lineConstants().textTexture;
        if (!m_useTextTexture) {
            // The copy takes its own reference to the font and, below, to the glyph texture, since
            // each line's destructor gives one back.
            if (_other.m_font) m_font = static_cast<cFont*>(static_cast<iResource*>(_other.m_font)->addRef());
            if (_other.m_glyphTexture) m_glyphTexture = _other.m_glyphTexture->addRef();
        }
        setText(_other.m_text);
    });
}

cTextLine::~cTextLine() {
    // The letters go first, while the line is whole.
    deleteChildren();
    giveBackFont();
    giveBack(m_glyphTexture);
}

void cTextLine::giveBackFont() {
    if (m_font) static_cast<iResource*>(m_font)->release();
    m_font = nullptr;
}

void cTextLine::takeFont() {
    // The old font must have been given back before this call, because m_font is overwritten. If
    // the cast fails, m_font stays null and the reference just taken is released through the base
    // pointer.
    iResource* resource = cache().getFont(m_fontPath);
    m_font = dynamic_cast<cFont*>(resource);
    if (!m_font) giveBack(resource);
}

void cTextLine::takeResources() {
    // Both resources are released first, so the early return for text-texture mode or two empty
    // paths leaves null pointers, which isDrawn and makeLetters accept.
    giveBackFont();
    giveBack(m_glyphTexture);
    if (m_useTextTexture || (m_texturePath.empty() && m_fontPath.empty())) return;
    if (!m_texturePath.empty()) m_glyphTexture = cache().getTexture(m_texturePath);
    if (!m_fontPath.empty()) takeFont();
}

void cTextLine::loadXML(iXML* _xml_doc) {
    guard("void cTextLine::loadXML(iXML* _xml_doc)", [&] {
        cControl::loadXML(_xml_doc);
        iXML& xml = *_xml_doc;
        WString text = xml[u"String"];
        if (!xml[u"Texture"].empty()) m_texturePath = wstringToString(xml[u"Texture"]);
        if (!xml[u"Font"].empty()) m_fontPath = wstringToString(xml[u"Font"]);
        fromString(m_spaceWidth, xml[u"SpaceWidth"]);
        fromString(m_multiplier, xml[u"Multiplier"]);
        fromString(m_localized, xml[u"Localized"]);
        // Set before the read so that an absent key means false even when the line is loaded a
        // second time; m_align is reset below for the same reason.
        m_ignoreRightToLeft = false;
        fromString(m_ignoreRightToLeft, xml[u"IgnoreRightToLeft"]);
        m_rightToLeft = m_rightToLeftConstant && !m_ignoreRightToLeft;
        text = replaceLineFeeds(text);
        // Must come before setText, which needs the new font to count the drawn characters.
        takeResources();
        m_align = 0;
        fromString(m_align, xml[u"Align"]);
        fromString(m_color, xml[u"Color"]);
        // setText returns early when the text is unchanged, yet the font, colour or alignment may
        // be new, so the line is marked here and rebuilt below in any case.
        m_textDirty = true;
        setText(text);
        rebuild();
    });
}

void cTextLine::process() {
    guard("void cTextLine::process()", [&] {
        cControl::process();
        // The setters only mark the line, so several changes between two passes cost one rebuild.
        if (m_textDirty) rebuild();
    });
}

// ---- the text -----------------------------------------------------------------------------------

WString cTextLine::getShownText() {
    // Translation comes before mirroring, because the string table is asked with the source text,
    // not with its mirrored form.
    WString shown = m_localized ? translateText(m_text) : m_text;
    if (m_rightToLeft && !m_useTextTexture) shown = rotateString(shown);
    return shown;
}

void cTextLine::setText(const WString& _text) {
    guard("void cTextLine::setText(const WString& _text)", [&] {
        if (_text == m_text) return;
        m_text = _text;
        if (!m_useTextTexture) {
            const WString shown = m_localized ? translateText(_text) : _text;
            // Counting the unmirrored text is enough: rotateString reorders characters but neither
            // adds nor drops one.
            fitLetters(static_cast<std::size_t>(
                std::count_if(shown.begin(), shown.end(), [&](char16_t c) { return isDrawn(c); })));
        }
        // Set before the possible rebuild below, which clears it.
        m_textDirty = true;
        // A line that is not enabled is not processed: it would show the old text until enabled.
        if (isVisible() && !(isEnabled() && getParentEnabled())) rebuild();
    });
}

// The text is walked from its end. Latin letters and digits gather backwards in a run, which is
// turned round again when another character ends it. For "#!ab" the run is "ba", the "!" writes it
// out as "ab", and the result is "ab!#".
WString cTextLine::rotateString(const WString& _text) {
    WString result, run;
    result.reserve(_text.size());
    const auto flush = [&] {
        result.append(run.rbegin(), run.rend());
        run.clear();
    };
    for (auto it = _text.rbegin(); it != _text.rend(); ++it) {
        if (isLatinOrDigit(*it)) {
            run.push_back(*it);
        } else {
            flush();
            result.push_back(*it);
        }
    }
    // A text that begins with a Latin letter or digit still has its first run waiting when the
    // walk ends.
    flush();
    return result;
}

// This test must pick the same characters as the loop in makeLetters, which takes one letter from
// the list for each without checking the list's end. Without a font nothing is drawn.
Bool cTextLine::isDrawn(char16_t _char) {
    if (_char == kLineFeed || _char == kReturn || _char == kSpace || _char == kNoBreakSpace) return false;
    return m_font && m_font->isCharAvail(_char);
}

Bool cTextLine::isCharAvail(char16_t _char) { return m_useTextTexture || (m_font && m_font->isCharAvail(_char)); }

void cTextLine::fitLetters(std::size_t _count) {
    // Dead handles would count as letters in the sizes compared below, leaving too few live ones
    // for the layout.
    std::erase_if(m_letters, [](const cViewHandle<cLetter>& h) { return !h.isValid(); });
    // The first ones go: those that stay keep their places until the next layout.
    const std::size_t extra = m_letters.size() > _count ? m_letters.size() - _count : 0;
    for (std::size_t k = 0; k < extra; ++k) discardAtOnce(m_letters[k].get(), ENGINE_WHERE);
    m_letters.erase(m_letters.begin(), m_letters.begin() + static_cast<std::ptrdiff_t>(extra));
    while (m_letters.size() < _count) m_letters.emplace_back(new cLetter(this));
}

// Dead letters are skipped, so after one has died the positions here no longer match m_letterIndex
// until the next build.
std::vector<cLetter*> cTextLine::getLetters() const {
    std::vector<cLetter*> letters;
    for (const auto& h : m_letters) {
        if (cLetter* letter = h.get()) letters.push_back(letter);
    }
    return letters;
}

Float cTextLine::measureWidth(const WString& _text) {
    return guard("Float cTextLine::measureWidth(const WString& _text)", [&] {
        if (m_useTextTexture) {
            WString line;
            // Line breaks are dropped before measuring, so the text counts as a single line.
            std::copy_if(_text.begin(), _text.end(), std::back_inserter(line),
                [](char16_t c) { return c != kLineFeed && c != kReturn; });
            Int width = 0, height = 0;
            if (!line.empty()) Platform::text().measure(cFontRenderTarget::font(), line, width, height);
            if (width <= 0 || height <= 0) return 1.0f; // the transparent dot of an empty text
            iResourceFactory* factory = iResourceFactory::instance();
            // The width is capped at the largest texture the factory allows, taken as at least 1;
            // without a factory there is no cap.
            const UInt largest = factory ? std::max<UInt>(factory->getMaxTextureSize(), 1) : static_cast<UInt>(width);
            return static_cast<Float>(std::min(static_cast<UInt>(width), largest));
        }
        auto* texture = dynamic_cast<cTexture*>(m_glyphTexture);
        if (!texture || !m_font) return 0.0f;
        const Float imageWidth = static_cast<Float>(texture->getImageWidth());
        Float pen = 0;
        for (const char16_t c : _text) {
            if (c == kSpace || c == kNoBreakSpace) {
                pen += m_spaceWidth;
            } else if (c != kLineFeed && c != kReturn && m_font->isCharAvail(c)) {
                cFont::COORD glyph;
                m_font->getLetter(c, glyph);
                // The advance is a fraction of the glyph texture's width. With a 256 wide image,
                // an advance of 0.0625 and a space width of 10, "A A" gives 16 + 10 + 16 = 42, and
                // a multiplier of 2 makes it 84, the sum makeLetters also reaches.
                pen += imageWidth * glyph.advance;
            }
        }
        return pen * m_multiplier;
    });
}

// ---- look and size ------------------------------------------------------------------------------

void cTextLine::setAlpha(const Float& _alpha) {
    guard("void cTextLine::setAlpha(const Float& _alpha)", [&] {
        cControl::setAlpha(_alpha);
        if (m_useTextTexture) return;
        // The letters are separate controls that draw themselves, so the alpha is handed on at
        // once, without a rebuild.
        for (cLetter* letter : getLetters()) letter->setAlpha(_alpha);
    });
}

void cTextLine::setColor(const DXColor& _color) {
    // Colours are compared in packed form, the form in which the letters receive them.
    if (_color.pack() == m_color.pack()) return;
    cControl::setColor(_color);
    m_textDirty = true;
}

void cTextLine::setDeep(const Float& _deep) {
    guard("void cTextLine::setDeep(const Float& _deep)", [&] {
        cControl::setDeep(_deep);
        // Only the letters belong in the draw set in glyph mode. Removing a line that isn't a
        // member changes nothing.
        if (!m_useTextTexture) UI::removeDraw(this);
    });
}

// The text texture is null until the first build.
iResource* cTextLine::getPicture() { return m_useTextTexture ? m_textTexture.get() : cState::getPicture(); }

void cTextLine::setTexturePath(const String& _path) {
    guard("void cTextLine::setTexturePath(const String& _path)", [&] {
        // In text-texture mode the path isn't even stored, since no glyph texture is used there.
        if (m_useTextTexture || _path == m_texturePath) return;
        m_texturePath = _path;
        giveBack(m_glyphTexture);
        if (!_path.empty()) m_glyphTexture = cache().getTexture(_path);
        m_textDirty = true;
    });
}

void cTextLine::setFontPath(const String& _path) {
    guard("void cTextLine::setFontPath(const String& _path)", [&] {
        if (m_useTextTexture || _path == m_fontPath) return;
        m_fontPath = _path;
        giveBackFont();
        if (!_path.empty()) takeFont();
        // Another font may cover other characters; the letter list is fitted to it at the next
        // rebuild, not here.
        m_textDirty = true;
    });
}

void cTextLine::setMultiplier(Float _multiplier) {
    if (_multiplier == m_multiplier) return;
    m_multiplier = _multiplier;
    m_textDirty = true;
}

void cTextLine::setAlign(UInt _align) {
    if (_align == m_align) return;
    m_align = _align;
    m_textDirty = true;
}

Float cTextLine::getWidth() {
    return guard("Float cTextLine::getWidth()", [&] {
        // The size is a result of the build, so a pending change is built first and the caller
        // never gets the width of the old text.
        if (m_textDirty) rebuild();
        return m_width;
    });
}

Float cTextLine::getHeight() {
    return guard("Float cTextLine::getHeight()", [&] {
        if (m_textDirty) rebuild();
        return m_height;
    });
}

void cTextLine::rebuild() {
    if (m_useTextTexture)
        makeTTFLetters();
    else
        makeLetters();
}

void cTextLine::showed() {
    guard("void cTextLine::showed()", [&] {
        // Runs even when m_textDirty is clear, because setLocalized doesn't set that flag and its
        // effect would otherwise be missed on showing.
        rebuild();
        if (m_useTextTexture)
            cControl::showed();
        else
            cView::showed();
    });
}

void cTextLine::disabled() {
    guard("void cTextLine::disabled()", [&] {
        // A disabled line is no longer processed, so a change still pending is built now.
        if (m_textDirty) rebuild();
        cView::disabled();
    });
}

// ---- glyph layout -------------------------------------------------------------------------------

void cTextLine::makeLetters() {
    guard("void cTextLine::makeLetters()", [&] {
        auto* texture = dynamic_cast<cTexture*>(m_glyphTexture);
        m_width = 0;
        m_height = 0;
        m_letterIndex.clear();
        if (m_texturePath.empty() || m_fontPath.empty() || !texture || !m_font) {
            m_shown.clear();
            fitLetters(0);
            // The flag is cleared although nothing was laid out, or process would try again on
            // every pass; taking a texture or font later sets it again.
            m_textDirty = false;
            return;
        }
        // Kept for the whole build and after it, since m_letterIndex holds positions in this
        // string.
        m_shown = getShownText();
        // The list is fitted to this build's characters: a new font, a new translation or a
        // change of localisation since the text was set changes how many are drawn.
        fitLetters(static_cast<std::size_t>(
            std::count_if(m_shown.begin(), m_shown.end(), [&](char16_t c) { return isDrawn(c); })));
        const Float imageWidth = static_cast<Float>(texture->getImageWidth());
        const Float imageHeight = static_cast<Float>(texture->getImageHeight());
        const UInt packed = m_color.pack();
        // The pen runs in unscaled units, while m_width adds up already multiplied ones.
        Float pen = 0;
        // The centres are stored without the alignment offset, which depends on the total width
        // and so is known only after the loop.
        std::vector<Float> centres;
        centres.reserve(m_letters.size());
        std::size_t next = 0;
        for (std::size_t i = 0; i < m_shown.size(); ++i) {
            const char16_t c = m_shown[i];
            if (c == kLineFeed || c == kReturn) continue;
            if (c == kSpace || c == kNoBreakSpace) {
                pen += m_spaceWidth;
                m_width += m_multiplier * m_spaceWidth;
                continue;
            }
            if (!m_font->isCharAvail(c)) continue;
            cFont::COORD glyph;
            m_font->getLetter(c, glyph);
            cLetter* letter = m_letters[next++].get();
            // The font's t runs opposite to the glyph rectangle's, so it is flipped: t0 0.75 and
            // t1 0.5 become 0.25 and 0.5. On an image 128 high the letter is then 32 high before
            // the multiplier.
            letter->setGlyphRect(Rect(glyph.s0, 1 - glyph.t0, glyph.s1, 1 - glyph.t1));
            // A letter kept from an earlier build usually has this picture already, so the path is
            // set only on a difference.
            if (letter->cState::getPicture() != m_glyphTexture) letter->setPicture(m_texturePath);
            letter->setSize(Vector2(
                imageWidth * (glyph.s1 - glyph.s0) * m_multiplier, imageHeight * (glyph.t0 - glyph.t1) * m_multiplier));
            const Float advance = imageWidth * glyph.advance;
            // Half the advance goes before the centre and half after it, because letters are
            // positioned by their centres.
            pen += advance / 2;
            centres.push_back(m_position.x + m_multiplier * pen);
            pen += advance / 2;
            // Each letter lies slightly deeper than the one before, so the draw set, ordered by
            // ascending depth, draws them in text order. The step follows the character index, so
            // skipped spaces count too.
            letter->setDeep(m_deep + 0.01f * static_cast<Float>(i));
            letter->setAlpha(m_color.a);
            letter->setLetterColor(packed);
            letter->setRenderType(m_renderType);
            if (!letter->getVisible()) letter->show();
            if (!letter->isEnabled()) letter->enable();
            m_width += advance * m_multiplier;
            // The tallest letter sets the height; the absolute value keeps a negative size from
            // being ignored.
            m_height = std::max(m_height, std::abs(letter->getSize().y));
            m_letterIndex.push_back(i);
        }
        // For a line at x 100 and the 42 wide "A A" at multiplier 1, the stored centres are 108
        // and 134. Align 0 moves them by -21 to 87 and 113, so the line spans 79 to 121; align 2
        // moves them by -42, so it ends at 100. Other values leave it starting at 100.
        const Float offset = m_align == 0 ? -m_width / 2 : m_align == 2 ? -m_width : 0;
        for (std::size_t k = 0; k < centres.size(); ++k)
            m_letters[k]->setPosition(Vector2(centres[k] + offset, m_position.y));
        m_textDirty = false;
    });
}

// ---- text texture -------------------------------------------------------------------------------

void cTextLine::makeTTFLetters() {
    guard("void cTextLine::makeTTFLetters()", [&] {
        // Translated once, from the source text, and never mirrored.
        const WString shown = m_localized ? translateText(m_text) : m_text;
        // The texture object is made once and kept; a rebuild for a new colour or alignment leaves
        // its text alone.
        if (!m_textTexture)
            m_textTexture = std::make_unique<cFontRenderTarget>(shown);
        else if (m_textTexture->getText() != shown)
            m_textTexture->setText(shown);
        m_shown = shown;
        m_width = static_cast<Float>(m_textTexture->getImageWidth());
        m_height = static_cast<Float>(m_textTexture->getImageHeight());
        setSize(Vector2(m_width, m_height));
        m_textDirty = false;
        // Set even when the text is unchanged, since the sprite's corners also depend on the
        // alignment and the colour.
        m_dirty = true;
    });
}

void cTextLine::makeSprite(iGraphics::sSprite& _sprite, UInt _frame, Float _weight) {
    guard("void cTextLine::makeSprite(iGraphics::sSprite& _sprite, UInt _frame, Float _weight)", [&] {
        if (!m_useTextTexture) return cControl::makeSprite(_sprite, _frame, _weight);
        // The texture holds nothing but this text, so the sprite takes all of it.
        _sprite.left = 0;
        _sprite.top = 0;
        _sprite.right = 1;
        _sprite.bottom = 1;
        // The position is turned into a centre first. At x 100 with a width of 41, align 0 keeps
        // 100, align 1 gives 120.5 and align 2 gives 79.5.
        Float centre = m_position.x;
        if (m_align == 1) centre += m_size.x / 2;
        if (m_align == 2) centre -= m_size.x / 2;
        // Fractions are cut off so that the corner falls on a whole coordinate: those three
        // centres give left edges of 79, 100 and 59. Cutting goes towards zero, so -3.5 becomes
        // -3.
        const Float left = std::trunc(centre - m_size.x / 2), top = std::trunc(m_position.y - m_size.y / 2);
        const UInt color = packedColor(_weight);
        // The corners go left to right along the top, then left to right along the bottom, not
        // round the rectangle.
        _sprite.corners[0] = {left, top, color};
        _sprite.corners[1] = {left + m_size.x, top, color};
        _sprite.corners[2] = {left, top + m_size.y, color};
        _sprite.corners[3] = {left + m_size.x, top + m_size.y, color};
    });
}

} // namespace Engine
