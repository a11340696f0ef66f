// Multiline texts: loading, building the lines, breaking them to the box and the vertical alignment.
#include "engine/ui/MultilineText.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/ui/Scavenger.h"

#include <algorithm>

namespace Engine {

namespace {

// The previous space of the text before position from (exclusive), npos when there is none.
std::size_t spaceBefore(const WString& _text, std::size_t _from) {
    // Position 0 has nothing before it, and 0 - 1 would wrap round to npos: rfind would then
    // search from the end again, and the loop in wrapLine() would never finish.
    if (_from == 0) return WString::npos;
    return _text.rfind(u' ', _from - 1);
}

// Spaces and tabs off both ends; a text of nothing else stays as it is.
WString trimmed(const WString& _text) {
    const std::size_t first = _text.find_first_not_of(u" \t");
    if (first == WString::npos) return _text;
    const std::size_t last = _text.find_last_not_of(u" \t");
    // A first character was found, so last is valid too and not before first. For " ab " first is
    // 1 and last is 2, which gives substr(1, 2), "ab".
    return _text.substr(first, last - first + 1);
}

} // namespace

cMultilineText::cMultilineText(cView* _parent) : cControl(_parent) {
    // The prototype is a child of the block like the lines, but it stays out of m_lines, so
    // makeLines() does not discard it with them.
    m_prototype = new cTextLine(this);
    m_textColor = m_prototype->getColor();
}

cMultilineText::cMultilineText(const cMultilineText& _other)
    : cControl(_other), m_interlinear(_other.m_interlinear), m_localized(_other.m_localized),
      m_verticalAlign(_other.m_verticalAlign), m_wrapText(_other.m_wrapText), m_wrapStyle(_other.m_wrapStyle) {
    guard("cMultilineText::cMultilineText(const cMultilineText& _other)", [&] {
        cTextLine* source = _other.m_prototype.get();
        auto* prototype = source ? new cTextLine(*source) : new cTextLine(this);
        // The source may be another block's prototype, so the copy is put under this block.
        // m_textDirty keeps its default of true, which makes the first process() run a build.
        prototype->setParent(this);
        m_prototype = prototype;
        m_textColor = prototype->getColor();
    });
}

cMultilineText::~cMultilineText() { deleteChildren(); }

void cMultilineText::loadXML(iXML* _xml_doc) {
    guard("void cMultilineText::loadXML(iXML* _xml_doc)", [&] {
        if (!_xml_doc) throw "No XML node.";
        iXML& xml = *_xml_doc;
        // The view's loader is called directly, past the control's: the prototype reads the
        // control and text-line keys from the same node just below.
        cView::loadXML(_xml_doc);
        cTextLine* prototype = m_prototype.get();
        if (!prototype) m_prototype = prototype = new cTextLine(this);
        prototype->loadXML(_xml_doc);
        m_position = prototype->getPosition();
        // The prototype is only a pattern for newLine(), so it holds no text and stays hidden. Its
        // own localization goes off because makeLines() translates the whole text before splitting
        // it; a line must take its piece as it is.
        prototype->setText(WString());
        prototype->hide();
        prototype->setLocalized(false);
        iXML* element = nullptr;
        m_text = xml.getChild("Text", element) && element ? element->getWText() : xml[u"String"];
        fromString(m_size, xml[u"size"]);
        fromString(m_localized, xml[u"Localized"]);
        fromString(m_interlinear, xml[u"Interlinear"]);
        fromString(m_wrapText, xml[u"WrapText"]);
        // Set before the read, so a node without the key gives 3 even when this block was loaded
        // before with another value. The wrap style below is handled the same way.
        m_verticalAlign = 3;
        fromString(m_verticalAlign, xml[u"VerticalAlign"]);
        m_wrapStyle = 0;
        fromString(m_wrapStyle, xml[u"WrapStyle"]);
        m_textColor = prototype->getColor();
        m_dirty = true;
        makeLines();
    });
}

void cMultilineText::process() {
    guard("void cMultilineText::process()", [&] {
        cControl::process();
        if (m_textDirty) makeLines();
    });
}

void cMultilineText::setText(const WString& _text, Bool _at_once) {
    guard("void cMultilineText::setText(const WString& _text, Bool _at_once)", [&] {
        // An equal text leaves the built lines alone, so calling this every frame with the same
        // string causes no rebuild.
        if (_text == m_text) return;
        m_text = _text;
        if (_at_once)
            makeLines();
        else
            m_textDirty = true;
    });
}

void cMultilineText::setAlpha(const Float& _alpha) {
    guard("void cMultilineText::setAlpha(const Float& _alpha)", [&] {
        cControl::setAlpha(_alpha);
        for (cTextLine* line : getLines()) line->setAlpha(_alpha);
    });
}

Float cMultilineText::getTextMultiplier() const {
    cTextLine* prototype = m_prototype.get();
    return prototype ? prototype->getMultiplier() : 1.0f;
}

void cMultilineText::setTextMultiplier(Float _multiplier) {
    if (cTextLine* prototype = m_prototype.get()) prototype->setMultiplier(_multiplier);
}

// A line's place is worked out from this distance while the lines are built, so a change needs a
// new build, which the next process() makes.
void cMultilineText::setTextInterlinear(Float _interlinear) {
    m_interlinear = _interlinear;
    m_textDirty = true;
}

// Measures the lines as they stand now: a text still waiting for process() is not counted. The
// height is the steps between the lines plus one line's own height: 3 lines, 40 apart and 30 high,
// give 2 * 40 + 30 = 110.
Vector2 cMultilineText::getTextSize() {
    return guard("Vector2 cMultilineText::getTextSize()", [&] {
        const std::vector<cTextLine*> lines = getLines();
        if (lines.empty()) return Vector2(0, 0);
        Float widest = 0;
        for (cTextLine* line : lines) widest = std::max(widest, line->getWidth());
        return Vector2(widest, static_cast<Float>(lines.size() - 1) * m_interlinear + lines.front()->getHeight());
    });
}

void cMultilineText::setTextColor(UInt _color) { m_textColor = DXColor(_color); }

// Returns a new list, so a caller may discard lines while walking it. Handles that give null are
// left out, so an index here matches the line number only while every line is alive.
std::vector<cTextLine*> cMultilineText::getLines() const {
    std::vector<cTextLine*> lines;
    for (const auto& h : m_lines) {
        if (cTextLine* line = h.get()) lines.push_back(line);
    }
    return lines;
}

void cMultilineText::showed() { cView::showed(); }
void cMultilineText::hid() { cView::hid(); }

// Appends to m_lines, so calls must come in the order of the lines. The look comes from the
// prototype; visibility, colour and alpha are then set from the block, as the prototype itself is
// hidden.
cTextLine* cMultilineText::newLine(UInt _k) {
    return guard("cTextLine* cMultilineText::newLine(UInt _k)", [&] {
        cTextLine* prototype = m_prototype.get();
        auto* line = prototype ? new cTextLine(*prototype) : new cTextLine(this);
        line->setParent(this);
        line->setPosition(Vector2(m_position.x, m_position.y + static_cast<Float>(_k) * m_interlinear));
        line->show();
        line->enable();
        line->setColor(m_textColor);
        line->setAlpha(getAlpha());
        m_lines.emplace_back(line);
        return line;
    });
}

// Each round fixes the text of the current line and carries the remainder to a new one. _k is the
// caller's counter and ends at the last line made: a piece starting at 0 and broken into three
// lines leaves it at 2.
void cMultilineText::wrapLine(const WString& _text, UInt& _k, cTextLine* _line) {
    guard("void cMultilineText::wrapLine(const WString& _text, UInt& _k, cTextLine* _line)", [&] {
        const Float box = m_size.x;
        const auto fits = [&](const WString& text) { return _line->measureWidth(text) <= box; };
        WString cur = _text, shown = _text;
        cTextLine* line = _line;
        while (!fits(shown)) {
            WString rest;
            // Backwards through the spaces until the part before one fits; a space at the start
            // of the text is a break only where words may be cut too.
            for (std::size_t p = cur.rfind(u' '); p != WString::npos; p = spaceBefore(cur, p)) {
                // With style 0 the remainder keeps its leading space, so breaking there would
                // leave an empty line and the same text again, without end. A word wider than the
                // box therefore stays whole and sticks out.
                if (p == 0 && m_wrapStyle == 0) break;
                rest = cur.substr(p);
                shown = cur.substr(0, p);
                if (fits(shown)) break;
            }
            if (m_wrapStyle != 0 && !fits(shown)) {
                // The longest prefix that fits, halving the step; at least one character stays on
                // the line, so a character wider than the box cannot stop the breaking.
                Int cut = 0, step = static_cast<Int>(cur.size() / 2);
                const Int length = static_cast<Int>(cur.size());
                for (Int guardSteps = 0; guardSteps < 128; ++guardSteps) {
                    // With 10 characters of which 6 fit, cut goes 0, 5, 7, then back to 6, where
                    // the step has reached 0 and the search ends. The clamp keeps cut inside the
                    // text, and the step count bounds the number of measurements.
                    if (fits(cur.substr(0, static_cast<std::size_t>(cut)))) {
                        if (step < 1) break;
                        cut += step;
                    } else {
                        step = std::max(step, 1);
                        cut -= step;
                    }
                    step /= 2;
                    cut = std::clamp(cut, 0, length);
                }
                cut = std::max(cut, 1);
                shown = cur.substr(0, static_cast<std::size_t>(cut));
                rest = cur.substr(static_cast<std::size_t>(cut));
            }
            // Style 0 keeps the space at the start of the next line; the other styles strip both
            // ends of the remainder.
            WString next = m_wrapStyle == 0 ? rest : trimmed(rest);
            if (shown.empty() && next.size() >= cur.size()) {
                // Nothing would move on: the first character stays on this line.
                shown = cur.substr(0, 1);
                rest = cur.substr(1);
                next = trimmed(rest);
            }
            // An empty remainder means that no break was found or that everything is on this line;
            // shown is then set below, even if it is too wide.
            if (rest.empty()) break;
            line->setText(shown);
            ++_k;
            line = newLine(_k);
            cur = next;
            shown = cur;
        }
        line->setText(shown);
    });
}

void cMultilineText::makeLines() {
    guard("void cMultilineText::makeLines()", [&] {
        for (cTextLine* line : getLines()) discardAtOnce(line, ENGINE_WHERE);
        m_lines.clear();
        cTextLine* prototype = m_prototype.get();
        // Done before the first newLine(), since the lines are copied from the prototype.
        if (prototype) prototype->setSize(m_size);
        // Translated once, from the source text, which stays as it was set.
        const WString text = replaceLineFeeds(m_localized ? translateText(m_text) : m_text);
        UInt k = 0;
        std::size_t start = 0;
        // Empty pieces between line feeds keep their line: "a\n\nb" makes three lines, "a\n" one
        // and an empty text none.
        while (start <= text.size()) {
            const std::size_t end = text.find(u'\n', start);
            const WString piece = text.substr(start, end == WString::npos ? WString::npos : end - start);
            // The piece after the last line feed makes a line only when it is not empty.
            if (end == WString::npos && piece.empty()) break;
            cTextLine* line = newLine(k);
            // Wrapping measures the piece's parts and gives each line its text once.
            if (m_wrapText)
                wrapLine(piece, k, line);
            else
                line->setText(piece);
            ++k;
            if (end == WString::npos) break;
            start = end + 1;
        }
        // Fetched after the loop, because wrapping may have added lines and the alignment needs
        // the full count.
        const std::vector<cTextLine*> lines = getLines();
        const Float n = static_cast<Float>(lines.size()), interlinear = m_interlinear, height = m_size.y;
        // Each line counts as a band one interlinear high, centred on its position. For 3 lines,
        // 40 apart, in a box 200 high, dy is -40 when centred, -80 from the top and 0 at the
        // bottom, where the last band ends at 80 + 20 = 100. Other alignments leave dy at 0.
        Float dy = 0;
        if (m_verticalAlign == 0)
            dy = interlinear / 2 - n * interlinear / 2;
        else if (m_verticalAlign == 1)
            dy = -height / 2 + interlinear / 2;
        else if (m_verticalAlign == 2)
            dy = height / 2 - n * interlinear + interlinear / 2;
        if (dy != 0) {
            for (cTextLine* line : lines) {
                const Vector2& at = line->getPosition();
                line->setPosition(Vector2(at.x, at.y + dy));
            }
        }
        m_textDirty = false;
    });
}

} // namespace Engine
