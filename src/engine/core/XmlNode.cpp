// The node queries over the tables the readers build: strings converted when asked, the child order
// by tag made on first use, the attribute map and child list made only for the queries that hand
// them out.
#include "engine/core/XmlNode.h"

#include "engine/core/Strings.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Engine {

sXmlStore::~sXmlStore() {
    for (cXmlNode* node : withExtras) node->~cXmlNode();
}

cXmlNode::~cXmlNode() { delete m_extras; }

cXmlNode::sExtras& cXmlNode::extras() {
    if (!m_extras) {
        m_extras = new sExtras();
        if (m_child) m_store->withExtras.push_back(this);
    }
    return *m_extras;
}

void cXmlNode::adopt(cXmlNode& other) {
    m_store = other.m_store;
    m_tag = other.m_tag;
    m_attributes = other.m_attributes;
    m_attributeCount = other.m_attributeCount;
    m_children = other.m_children;
    m_childCount = other.m_childCount;
    m_text = other.m_text;
    m_textPieces = other.m_textPieces;
    m_ordered = other.m_ordered;
    delete m_extras;
    m_extras = other.m_extras;
    other.m_extras = nullptr;
}

// ---- strings ------------------------------------------------------------------------------------

void appendUtf8AsUnits(WString& out, const char* text, std::size_t length) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (i < length) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        const std::size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        if (i + extra >= length) {
            out.push_back(u'\uFFFD');
            return;
        }
        char32_t cp = c & (extra == 3 ? 0x07 : extra == 2 ? 0x0F : 0x1F);
        for (std::size_t k = 1; k <= extra; ++k) cp = cp << 6 | (s[i + k] & 0x3F);
        i += extra + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
}

namespace {

char16_t unitAt(const char* data, std::size_t k) {
    const auto* b = reinterpret_cast<const unsigned char*>(data) + 2 * k;
    return static_cast<char16_t>(b[0] | b[1] << 8);
}

// The units of a UTF-16LE string up to its first zero unit.
std::size_t wideLength(const sXmlString& s) {
    const std::size_t units = s.bytes / 2;
    std::size_t n = 0;
    while (n < units && unitAt(s.data, n) != 0) ++n;
    return n;
}

// Units up to 255 become the byte of the same value; the text ends at the first unit above.
String narrowUnits(const WString& text) {
    String out;
    out.reserve(text.size());
    for (char16_t u : text) {
        if (u > 0xFF) break;
        out.push_back(static_cast<char>(u));
    }
    return out;
}

} // namespace

void cXmlNode::appendTo(WString& out, const sXmlString& s) const {
    if (!m_store->wide) {
        appendUtf8AsUnits(out, s.data, s.bytes);
        return;
    }
    const std::size_t n = wideLength(s);
    out.reserve(out.size() + n);
    for (std::size_t k = 0; k < n; ++k) out.push_back(unitAt(s.data, k));
}

WString cXmlNode::toWString(const sXmlString& s) const {
    WString out;
    appendTo(out, s);
    return out;
}

Bool cXmlNode::equals(const sXmlString& s, const char16_t* units, std::size_t count) const {
    if (m_store->wide) {
        if (s.bytes / 2 < count) return false;
        for (std::size_t k = 0; k < count; ++k) {
            const char16_t unit = unitAt(s.data, k);
            if (unit == 0 || unit != units[k]) return false;
        }
        // Equal when the stored string ends here: at its end or at a zero unit.
        return s.bytes / 2 == count || unitAt(s.data, count) == 0;
    }
    // ASCII compares byte to unit; anything else through the conversion.
    std::size_t k = 0;
    for (; k < s.bytes && k < count; ++k) {
        const unsigned char c = static_cast<unsigned char>(s.data[k]);
        if (c >= 0x80) break;
        if (c != units[k]) return false;
    }
    if (k == s.bytes || k == count) return k == s.bytes && k == count;
    WString rest;
    appendUtf8AsUnits(rest, s.data + k, s.bytes - k);
    return rest.size() == count - k && std::equal(rest.begin(), rest.end(), units + k);
}

// ---- children -----------------------------------------------------------------------------------

cXmlNode* const* cXmlNode::ordered() {
    if (m_ordered || m_childCount == 0) return m_ordered ? m_ordered : m_children;
    const auto byTag = [](const cXmlNode* a, const cXmlNode* b) { return a->m_tag.view() < b->m_tag.view(); };
    if (std::is_sorted(m_children, m_children + m_childCount, byTag)) {
        m_ordered = m_children;
    } else {
        cXmlNode** sorted = m_store->make<cXmlNode*>(m_childCount);
        std::copy(m_children, m_children + m_childCount, sorted);
        std::stable_sort(sorted, sorted + m_childCount, byTag);
        m_ordered = sorted;
    }
    return m_ordered;
}

std::pair<cXmlNode* const*, cXmlNode* const*> cXmlNode::childrenOf(const String& tag) {
    cXmlNode* const* all = ordered();
    const std::string_view t(tag);
    const auto first = std::lower_bound(all, all + m_childCount, t, [](const cXmlNode* n, std::string_view v) { return n->m_tag.view() < v; });
    const auto last = std::upper_bound(first, all + m_childCount, t, [](std::string_view v, const cXmlNode* n) { return v < n->m_tag.view(); });
    return {first, last};
}

cXmlNode* cXmlNode::firstChild(const String& tag) {
    const auto [first, last] = childrenOf(tag);
    return first == last ? nullptr : *first;
}

UInt cXmlNode::get(const String& tag, const ATTRIBUTE_MAP& filter, TAG_LIST& out) {
    UInt added = 0;
    const auto [first, last] = childrenOf(tag);
    for (auto it = first; it != last; ++it) {
        const cXmlNode& child = **it;
        const Bool passes = std::all_of(filter.begin(), filter.end(), [&](const auto& pair) {
            const sXmlAttribute* a = child.find(pair.first.data(), pair.first.size());
            return a && child.equals(a->value, pair.second.data(), pair.second.size());
        });
        if (!passes) continue;
        out.push_back(*it);
        ++added;
    }
    return added;
}

UInt cXmlNode::get(const String& tag, TAG_LIST& out) {
    const auto [first, last] = childrenOf(tag);
    out.insert(out.end(), first, last);
    return static_cast<UInt>(last - first);
}

Bool cXmlNode::getChild(const String& tag, iXML*& out) {
    cXmlNode* child = firstChild(tag);
    if (child) out = child;
    return child != nullptr;
}

Bool cXmlNode::get(UInt index, iXML*& out, String* tag) {
    if (index >= m_childCount) return false;
    cXmlNode* child = ordered()[index];
    out = child;
    if (tag) tag->assign(child->m_tag.data, child->m_tag.bytes);
    return true;
}

TAG_LIST::iterator cXmlNode::getFirst() {
    TAG_LIST& list = extras().children;
    if (list.size() != m_childCount) {
        cXmlNode* const* all = ordered();
        list.assign(all, all + m_childCount);
    }
    return list.begin();
}

UInt cXmlNode::getNodeCount(const String& tag) {
    const auto [first, last] = childrenOf(tag);
    return static_cast<UInt>(last - first);
}

namespace {

template <class T, class F>
Bool nodeValue(cXmlNode* child, T& out, F read) {
    if (!child) return false;
    out = read(*child);
    return true;
}

} // namespace

Bool cXmlNode::getNode(const String& tag, Bool& out) { return nodeValue(firstChild(tag), out, [](cXmlNode& c) { return c.getBool(); }); }
Bool cXmlNode::getNode(const String& tag, DXColor& out) { return nodeValue(firstChild(tag), out, [](cXmlNode& c) { return c.getDXColor(); }); }
Bool cXmlNode::getNode(const String& tag, Vector2& out) { return nodeValue(firstChild(tag), out, [](cXmlNode& c) { return c.getVector2(); }); }
Bool cXmlNode::getNode(const String& tag, LongLong& out) { return nodeValue(firstChild(tag), out, [](cXmlNode& c) { return c.getLongLong(); }); }
Bool cXmlNode::getNode(const String& tag, Double& out) { return nodeValue(firstChild(tag), out, [](cXmlNode& c) { return c.getDouble(); }); }
Bool cXmlNode::getNode(const String& tag, Float& out) { return nodeValue(firstChild(tag), out, [](cXmlNode& c) { return c.getFloat(); }); }
Bool cXmlNode::getNode(const String& tag, ULong& out) { return nodeValue(firstChild(tag), out, [](cXmlNode& c) { return c.getULong(); }); }
Bool cXmlNode::getNode(const String& tag, Long& out) { return nodeValue(firstChild(tag), out, [](cXmlNode& c) { return c.getLong(); }); }
Bool cXmlNode::getNode(const String& tag, Int& out) { return nodeValue(firstChild(tag), out, [](cXmlNode& c) { return c.getInt(); }); }
Bool cXmlNode::getNode(const String& tag, WString& out) { return nodeValue(firstChild(tag), out, [](cXmlNode& c) { return c.getWText(); }); }
Bool cXmlNode::getNode(const String& tag, String& out) {
    return nodeValue(firstChild(tag), out, [](cXmlNode& c) { return wstringToString(c.getWText()); });
}

// ---- texts --------------------------------------------------------------------------------------

WString cXmlNode::getWText() {
    WString text;
    for (UInt k = 0; k < m_textPieces; ++k) appendTo(text, m_text[k]);
    return text;
}

String cXmlNode::getText() { return narrowUnits(getWText()); }

namespace {

template <class T>
T textAs(const WString& text, T zero) {
    fromString(zero, text);
    return zero;
}

} // namespace

Float cXmlNode::getFloat() { return textAs<Float>(getWText(), 0); }
Double cXmlNode::getDouble() { return textAs<Double>(getWText(), 0); }
Int cXmlNode::getInt() { return textAs<Int>(getWText(), 0); }
UInt cXmlNode::getUInt() { return textAs<UInt>(getWText(), 0); }
Long cXmlNode::getLong() { return textAs<Long>(getWText(), 0); }
ULong cXmlNode::getULong() { return textAs<ULong>(getWText(), 0); }
LongLong cXmlNode::getLongLong() { return textAs<LongLong>(getWText(), 0); }
Vector2 cXmlNode::getVector2() { return textAs<Vector2>(getWText(), Vector2()); }
Bool cXmlNode::getBool() { return textAs<Bool>(getWText(), false); }

DXColor cXmlNode::getDXColor() {
    // One hexadecimal number, always 0xAARRGGBB, after optional white space and "0x".
    const WString text = getWText();
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n')) ++i;
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) i += 2;
    std::string digits;
    for (; i < text.size() && text[i] < 0x80 && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
        digits.push_back(static_cast<char>(text[i]));
    }
    unsigned long long value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    DXColor color;
    if (digits.empty() || result.ec != std::errc() || value > 0xFFFFFFFFull) return color;
    colorFromARGB(color, static_cast<UInt>(value));
    return color;
}

// ---- attributes ---------------------------------------------------------------------------------

const sXmlAttribute* cXmlNode::find(const char16_t* name, std::size_t length) const {
    for (UInt k = 0; k < m_attributeCount; ++k) {
        if (equals(m_attributes[k].name, name, length)) return &m_attributes[k];
    }
    return nullptr;
}

const ATTRIBUTE_MAP& cXmlNode::getAttributes() {
    sExtras& e = extras();
    if (!e.attributesMade) {
        for (UInt k = 0; k < m_attributeCount; ++k) e.attributes.emplace(toWString(m_attributes[k].name), toWString(m_attributes[k].value));
        e.attributesMade = true;
    }
    return e.attributes;
}

ATTRIBUTE_MAP::const_iterator cXmlNode::getFirstAttribute() { return getAttributes().cbegin(); }

const ATTRIBUTE_MAP::const_iterator* cXmlNode::operator[](UInt index) {
    static ATTRIBUTE_MAP::const_iterator position;
    if (index >= m_attributeCount) return nullptr;
    position = std::next(getAttributes().cbegin(), index);
    return &position;
}

WString cXmlNode::operator[](const char16_t* name) {
    const std::u16string_view n = name ? std::u16string_view(name) : std::u16string_view();
    const sXmlAttribute* a = find(n.data(), n.size());
    return a ? toWString(a->value) : WString();
}

WString cXmlNode::operator[](const WString& name) {
    const sXmlAttribute* a = find(name.data(), name.size());
    return a ? toWString(a->value) : WString();
}

} // namespace Engine
