// The node queries: children made on first use and ordered by tag, attributes and texts read where
// they lie (pugixml's tree or the binary records) and converted when asked, the attribute map and
// child list made only for the queries that hand them out. Sections: strings, children, texts,
// attributes, the binary form (the writer).
#include "engine/core/XmlNode.h"

#include "engine/core/Strings.h"
#include "engine/core/XmlStore.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

namespace Engine {

struct cXmlNode::sExtras {
    ATTRIBUTE_MAP attributes;
    Bool attributesMade = false;
    TAG_LIST children;
    // The attributes of a text-form node that is asked often (a prototype every object of a kind
    // loads from), in document order, each value converted once. ASCII names are found through an
    // open-addressing index by a key of their length and first and last characters (the last of
    // equal names stands there); the rare other names are searched one by one.
    struct sAttribute {
        const char* name;
        std::size_t bytes;
        std::uint64_t key;
        WString value;
    };
    std::vector<sAttribute> lookup;
    // Positions in lookup, plus one; 0 is an empty slot. A power of two at least twice the names.
    std::vector<std::uint32_t> slots;
    unsigned slotShift = 64;
    // The positions of the names that are not ASCII, in document order.
    std::vector<std::uint32_t> others;
    // One bit per key of the index (every bit when some name is not ASCII): a name whose bit is
    // not set is not there, which answers most asks of a prototype at once.
    std::uint64_t keyBits = 0;
    Bool lookupMade = false;
    // The sets of names asked of the node together, each with the names it has and where they
    // stand in lookup: asked again, the set is answered without a search.
    struct sKnownSet {
        std::uint64_t key;
        std::size_t count;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> found;
    };
    mutable std::vector<sKnownSet> sets;

    // The attribute of that name, null when there is none.
    const sAttribute* find(const char16_t* _name, std::size_t _length) const;
};

cXmlNode::~cXmlNode() { delete m_extras; }

cXmlNode::sExtras& cXmlNode::extras() {
    if (!m_extras) {
        m_extras = new sExtras();
        if (m_child) m_store->withExtras.push_back(this);
    }
    return *m_extras;
}

void cXmlNode::adopt(cXmlNode& _other) {
    m_store = _other.m_store;
    m_element = _other.m_element;
    m_index = _other.m_index;
    m_tag = _other.m_tag;
    m_tagBytes = _other.m_tagBytes;
    m_tagKey[0] = _other.m_tagKey[0];
    m_tagKey[1] = _other.m_tagKey[1];
    m_ordered = _other.m_ordered;
    m_childCount = _other.m_childCount;
    m_attributeCount = _other.m_attributeCount;
    m_childrenMade = _other.m_childrenMade;
    m_attributesCounted = _other.m_attributesCounted;
    m_lookups = _other.m_lookups;
    delete m_extras;
    m_extras = _other.m_extras;
    _other.m_extras = nullptr;
}

// ---- strings ------------------------------------------------------------------------------------

namespace {

// UTF-8 to UTF-16 units; a sequence cut off by the end becomes U+FFFD.
void appendUtf8AsUnits(WString& _out, const char* _text, std::size_t _length) {
    const auto* s = reinterpret_cast<const unsigned char*>(_text);
    std::size_t i = 0;
    while (i < _length) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            _out.push_back(c);
            ++i;
            continue;
        }
        const std::size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        if (i + extra >= _length) {
            _out.push_back(u'\uFFFD');
            return;
        }
        char32_t cp = c & (extra == 3 ? 0x07 : extra == 2 ? 0x0F : 0x1F);
        for (std::size_t k = 1; k <= extra; ++k) cp = cp << 6 | (s[i + k] & 0x3F);
        i += extra + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            _out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            _out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            _out.push_back(static_cast<char16_t>(cp));
        }
    }
}

// A string where it lies: zero-terminated UTF-8 (text form), or a count of UTF-16LE units that
// ends early at a zero unit (binary form).
struct sRef {
    const char* data;
    std::size_t units;
};

UInt u32At(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<UInt>(b[0]) | static_cast<UInt>(b[1]) << 8 | static_cast<UInt>(b[2]) << 16 | static_cast<UInt>(b[3]) << 24;
}

char16_t unitAt(const char* _data, std::size_t _k) {
    const auto* b = reinterpret_cast<const unsigned char*>(_data) + 2 * _k;
    return static_cast<char16_t>(b[0] | b[1] << 8);
}

// A wide string record at that offset of the binary form.
sRef wideAt(const sXmlStore& _store, std::size_t _offset) { return {_store.bytes + _offset + 4, u32At(_store.bytes + _offset)}; }

void appendRef(WString& _out, const sRef& _s, Bool _wide) {
    if (!_wide) {
        appendUtf8AsUnits(_out, _s.data, std::strlen(_s.data));
        return;
    }
    std::size_t n = 0;
    while (n < _s.units && unitAt(_s.data, n) != 0) ++n;
    _out.reserve(_out.size() + n);
    for (std::size_t k = 0; k < n; ++k) _out.push_back(unitAt(_s.data, k));
}

WString toWString(const sRef& _s, Bool _wide) {
    WString out;
    appendRef(out, _s, _wide);
    return out;
}

// Whether the string holds exactly these units.
Bool equalsRef(const sRef& _s, Bool _wide, const char16_t* _units, std::size_t _count) {
    if (_wide) {
        if (_s.units < _count) return false;
        for (std::size_t k = 0; k < _count; ++k) {
            const char16_t unit = unitAt(_s.data, k);
            if (unit == 0 || unit != _units[k]) return false;
        }
        // Equal when the stored string ends here: at its end or at a zero unit.
        return _s.units == _count || unitAt(_s.data, _count) == 0;
    }
    // ASCII compares byte to unit; anything else through the conversion.
    std::size_t k = 0;
    for (;; ++k) {
        const unsigned char c = static_cast<unsigned char>(_s.data[k]);
        if (c == 0 || k == _count) return c == 0 && k == _count;
        if (c >= 0x80) break;
        if (c != _units[k]) return false;
    }
    WString rest;
    appendUtf8AsUnits(rest, _s.data + k, std::strlen(_s.data + k));
    return rest.size() == _count - k && std::equal(rest.begin(), rest.end(), _units + k);
}

// Wide strings compared up to their first zero unit.
int compareWide(const sRef& _a, const sRef& _b) {
    for (std::size_t k = 0;; ++k) {
        const char16_t x = k < _a.units ? unitAt(_a.data, k) : 0, y = k < _b.units ? unitAt(_b.data, k) : 0;
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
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

// The offset of the node record of node number i of the binary form.
std::size_t recordOf(const sXmlStore& _store, UInt _i) {
    if (_i == 0) return 0;
    const UInt tag = _store.records[_i].tag;
    return tag + 4 + u32At(_store.bytes + tag);
}

// A name's length with its first and last characters, for passing over other names quickly.
std::uint64_t lookupKey(std::size_t _length, std::uint64_t _first, std::uint64_t _last) {
    return static_cast<std::uint64_t>(_length) | _first << 24 | _last << 44;
}

// The bit of a key among 64.
std::uint64_t keyBit(std::uint64_t _key) { return std::uint64_t {1} << ((_key * 0x9E3779B97F4A7C15ull) >> 58); }

} // namespace

template <class F>
void cXmlNode::forEachAttribute(F _visit) const {
    if (!m_store) return;
    if (!m_store->wide) {
        for (pugi::xml_attribute a = pugi::xml_node(m_element).first_attribute(); a; a = a.next_attribute()) _visit(sRef {a.name(), 0}, sRef {a.value(), 0});
        return;
    }
    std::size_t at = recordOf(*m_store, m_index);
    const UInt count = u32At(m_store->bytes + at);
    at += 4;
    for (UInt k = 0; k < count; ++k) {
        const sRef name = wideAt(*m_store, at);
        at += 4 + 2 * name.units;
        const sRef value = wideAt(*m_store, at);
        at += 4 + 2 * value.units;
        _visit(name, value);
    }
}

// ---- children -----------------------------------------------------------------------------------

std::pair<const char*, UInt> cXmlNode::narrowTag(sXmlStore& _store, const char* _name) {
    const std::size_t length = std::strlen(_name);
    const auto* s = reinterpret_cast<const unsigned char*>(_name);
    if (std::all_of(s, s + length, [](unsigned char c) { return c < 0x80; })) return {_name, static_cast<UInt>(length)};
    WString units;
    appendUtf8AsUnits(units, _name, length);
    char* out = _store.make<char>(units.size() + 1);
    UInt n = 0;
    for (char16_t u : units) {
        if (u > 0xFF) break;
        out[n++] = static_cast<char>(u);
    }
    return {out, n};
}

void cXmlNode::tagKeyOf(const char* _tag, UInt _bytes, std::uint64_t* _key) {
    for (UInt half = 0; half < 2; ++half) {
        std::uint64_t k = 0;
        for (UInt b = 8 * half; b < 8 * half + 8; ++b) k = k << 8 | (b < _bytes ? static_cast<unsigned char>(_tag[b]) : 0u);
        _key[half] = k;
    }
}

namespace {

// Tags in byte order, the first sixteen bytes compared as two numbers.
Bool tagBefore(const std::uint64_t* _key_a, std::string_view _a, const std::uint64_t* _key_b, std::string_view _b) {
    if (_key_a[0] != _key_b[0]) return _key_a[0] < _key_b[0];
    if (_key_a[1] != _key_b[1]) return _key_a[1] < _key_b[1];
    if (_a.size() <= 16 && _b.size() <= 16) return _a.size() < _b.size();
    return _a < _b;
}

} // namespace

void cXmlNode::orderByTag(cXmlNode** _table, UInt _count) {
    const auto key = [](const cXmlNode* n) { return std::string_view(n->m_tag, n->m_tagBytes); };
    const auto byTag = [&](const cXmlNode* a, const cXmlNode* b) { return tagBefore(a->m_tagKey, key(a), b->m_tagKey, key(b)); };
    if (std::is_sorted(_table, _table + _count, byTag)) return;
    // Children mostly share a few tags: they are grouped by tag, the groups put in tag order, and
    // document order kept within each group. Many different tags go through a stable sort.
    constexpr std::size_t kFewTags = 32;
    static thread_local std::vector<UInt> groupOf;
    static thread_local std::vector<cXmlNode*> copy;
    std::string_view tags[kFewTags];
    const std::uint64_t* keys[kFewTags];
    UInt sizes[kFewTags] = {};
    std::size_t groups = 0;
    groupOf.resize(_count);
    for (UInt k = 0; k < _count; ++k) {
        const std::string_view t = key(_table[k]);
        const std::uint64_t* tk = _table[k]->m_tagKey;
        std::size_t g = 0;
        while (g < groups && (keys[g][0] != tk[0] || keys[g][1] != tk[1] || tags[g].size() != t.size() || (t.size() > 16 && tags[g] != t))) ++g;
        if (g == groups) {
            if (groups == kFewTags) {
                std::stable_sort(_table, _table + _count, byTag);
                return;
            }
            keys[groups] = tk;
            tags[groups++] = t;
        }
        groupOf[k] = static_cast<UInt>(g);
        ++sizes[g];
    }
    std::size_t order[kFewTags];
    for (std::size_t g = 0; g < groups; ++g) order[g] = g;
    std::sort(order, order + groups, [&](std::size_t a, std::size_t b) { return tagBefore(keys[a], tags[a], keys[b], tags[b]); });
    UInt start[kFewTags];
    UInt at = 0;
    for (std::size_t g = 0; g < groups; ++g) {
        start[order[g]] = at;
        at += sizes[order[g]];
    }
    copy.assign(_table, _table + _count);
    for (UInt k = 0; k < _count; ++k) _table[start[groupOf[k]]++] = copy[k];
}

void cXmlNode::makeChildren(const std::vector<sKnownChild>* _known) {
    m_childrenMade = true;
    if (!m_store) return;
    // The children are found in one pass: they lie far apart in pugixml's tree, each after its
    // own subtree.
    static thread_local std::vector<pugi::xml_node_struct*> scratch;
    UInt count = 0;
    if (_known) {
        count = static_cast<UInt>(_known->size());
    } else if (!m_store->wide) {
        scratch.clear();
        for (pugi::xml_node c = pugi::xml_node(m_element).first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_element) scratch.push_back(c.internal_object());
        }
        count = static_cast<UInt>(scratch.size());
    } else {
        const sXmlRecord* records = m_store->records;
        for (UInt j = m_index + 1; j < m_index + records[m_index].subtree; j += records[j].subtree) ++count;
    }
    if (count == 0) return;
    cXmlNode* nodes = m_store->make<cXmlNode>(count);
    cXmlNode** table = m_store->make<cXmlNode*>(count);
    if (_known) {
        for (UInt k = 0; k < count; ++k) {
            const sKnownChild& c = (*_known)[k];
            cXmlNode* child = new (nodes + k) cXmlNode(m_store, true);
            child->m_element = c.element;
            child->m_tag = c.tag;
            child->m_tagBytes = c.tagBytes;
            child->m_tagKey[0] = c.tagKey[0];
            child->m_tagKey[1] = c.tagKey[1];
            table[k] = child;
        }
    } else if (!m_store->wide) {
        for (UInt k = 0; k < count; ++k) {
            cXmlNode* child = new (nodes + k) cXmlNode(m_store, true);
            child->m_element = scratch[k];
            std::tie(child->m_tag, child->m_tagBytes) = narrowTag(*m_store, pugi::xml_node(scratch[k]).name());
            tagKeyOf(child->m_tag, child->m_tagBytes, child->m_tagKey);
            table[k] = child;
        }
    } else {
        const sXmlRecord* records = m_store->records;
        UInt k = 0;
        for (UInt j = m_index + 1; j < m_index + records[m_index].subtree; j += records[j].subtree) {
            cXmlNode* child = new (nodes + k) cXmlNode(m_store, true);
            child->m_index = j;
            child->m_tag = m_store->bytes + records[j].tag + 4;
            child->m_tagBytes = u32At(m_store->bytes + records[j].tag);
            tagKeyOf(child->m_tag, child->m_tagBytes, child->m_tagKey);
            table[k++] = child;
        }
    }
    orderByTag(table, count);
    m_ordered = table;
    m_childCount = count;
}

cXmlNode::sChildren cXmlNode::children() {
    if (!m_childrenMade) makeChildren();
    return {m_ordered, m_childCount};
}

std::pair<cXmlNode* const*, cXmlNode* const*> cXmlNode::childrenOf(const String& tag) {
    const sChildren all = children();
    const std::string_view t(tag);
    std::uint64_t tk[2];
    tagKeyOf(t.data(), static_cast<UInt>(std::min<std::size_t>(t.size(), 16)), tk);
    const auto key = [](const cXmlNode* n) { return std::string_view(n->m_tag, n->m_tagBytes); };
    const auto first = std::lower_bound(all.nodes, all.nodes + all.count, t,
                                        [&](const cXmlNode* n, std::string_view v) { return tagBefore(n->m_tagKey, key(n), tk, v); });
    const auto last = std::upper_bound(first, all.nodes + all.count, t,
                                       [&](std::string_view v, const cXmlNode* n) { return tagBefore(tk, v, n->m_tagKey, key(n)); });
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
            WString value;
            return child.findAttribute(pair.first.data(), pair.first.size(), &value) && value == pair.second;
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
    const sChildren all = children();
    if (index >= all.count) return false;
    cXmlNode* child = all.nodes[index];
    out = child;
    if (tag) tag->assign(child->m_tag, child->m_tagBytes);
    return true;
}

TAG_LIST::iterator cXmlNode::getFirst() {
    const sChildren all = children();
    TAG_LIST& list = extras().children;
    if (list.size() != all.count) list.assign(all.nodes, all.nodes + all.count);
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
    if (!m_store) return text;
    if (m_store->wide) {
        appendRef(text, wideAt(*m_store, m_store->records[m_index].text), true);
        return text;
    }
    // The first piece of character data is the element's value; the others are nodes of their own.
    const pugi::xml_node element(m_element);
    appendUtf8AsUnits(text, element.value(), std::strlen(element.value()));
    for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
        const pugi::xml_node_type type = c.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata) appendUtf8AsUnits(text, c.value(), std::strlen(c.value()));
    }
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

namespace {

std::uint64_t keyOf(const char16_t* _name, std::size_t _length) { return _length == 0 ? 0 : lookupKey(_length, _name[0], _name[_length - 1]); }

std::size_t slotOf(std::uint64_t _key, unsigned _shift) { return static_cast<std::size_t>((_key * 0x9E3779B97F4A7C15ull) >> _shift); }

// Whether an ASCII name of the table has that name (whose key is given): same key and length,
// then byte to unit.
template <class A>
Bool hasName(const A& _attribute, const char16_t* _name, std::size_t _length, std::uint64_t _key) {
    if (_attribute.key != _key || _attribute.bytes != _length) return false;
    std::size_t k = 0;
    while (k < _length && static_cast<unsigned char>(_attribute.name[k]) == _name[k]) ++k;
    return k == _length;
}

} // namespace

const cXmlNode::sExtras* cXmlNode::lookupTable(std::size_t _asks) const {
    if (m_extras && m_extras->lookupMade) return m_extras;
    // A text-form node asked a few times gets its table of attributes.
    constexpr std::size_t kLookupsBeforeTable = 4;
    if (!m_store || m_store->wide) return nullptr;
    m_lookups = static_cast<std::uint16_t>(std::min<std::size_t>(m_lookups + _asks, kLookupsBeforeTable));
    if (m_lookups < kLookupsBeforeTable) return nullptr;
    sExtras& e = const_cast<cXmlNode*>(this)->extras();
    e.lookupMade = true;
    for (pugi::xml_attribute a = pugi::xml_node(m_element).first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        const std::size_t bytes = std::strlen(name);
        const Bool ascii = std::all_of(name, name + bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        const std::uint64_t key = bytes == 0 ? 0 : lookupKey(bytes, static_cast<unsigned char>(name[0]), static_cast<unsigned char>(name[bytes - 1]));
        if (!ascii) e.others.push_back(static_cast<std::uint32_t>(e.lookup.size()));
        e.keyBits |= ascii ? keyBit(key) : ~std::uint64_t {0};
        e.lookup.push_back({name, ascii ? bytes : 0, ascii ? key : ~std::uint64_t {0}, toWString(sRef {a.value(), 0}, false)});
    }
    std::size_t size = 8;
    while (size < 2 * e.lookup.size()) size *= 2;
    e.slots.assign(size, 0);
    e.slotShift = 64;
    for (std::size_t n = size; n > 1; n >>= 1) --e.slotShift;
    for (std::size_t k = 0; k < e.lookup.size(); ++k) {
        const sExtras::sAttribute& attribute = e.lookup[k];
        if (attribute.key == ~std::uint64_t {0}) continue;
        // A later name equal to an earlier one takes its slot.
        std::size_t slot = slotOf(attribute.key, e.slotShift);
        while (e.slots[slot] != 0) {
            const sExtras::sAttribute& there = e.lookup[e.slots[slot] - 1];
            if (there.key == attribute.key && there.bytes == attribute.bytes && std::memcmp(there.name, attribute.name, attribute.bytes) == 0) break;
            slot = (slot + 1) & (size - 1);
        }
        e.slots[slot] = static_cast<std::uint32_t>(k + 1);
    }
    return &e;
}

const cXmlNode::sExtras::sAttribute* cXmlNode::sExtras::find(const char16_t* _name, std::size_t _length) const {
    const std::uint64_t key = keyOf(_name, _length);
    if ((keyBits & keyBit(key)) == 0) return nullptr;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t slot = slotOf(key, slotShift); slots[slot] != 0; slot = (slot + 1) & mask) {
        const sAttribute& attribute = lookup[slots[slot] - 1];
        if (hasName(attribute, _name, _length, key)) return &attribute;
    }
    for (auto it = others.rbegin(); it != others.rend(); ++it) {
        if (equalsRef(sRef {lookup[*it].name, 0}, false, _name, _length)) return &lookup[*it];
    }
    return nullptr;
}

Bool cXmlNode::findAttribute(const char16_t* _name, std::size_t _length, WString* _value) const {
    if (const sExtras* e = lookupTable(1)) {
        const sExtras::sAttribute* attribute = e->find(_name, _length);
        if (attribute && _value) *_value = attribute->value;
        return attribute != nullptr;
    }
    // In the walk the last of equal names counts.
    Bool found = false;
    const Bool wide = m_store && m_store->wide;
    forEachAttribute([&](const sRef& n, const sRef& v) {
        if (!equalsRef(n, wide, _name, _length)) return;
        found = true;
        if (_value) *_value = toWString(v, wide);
    });
    return found;
}

void cXmlNode::getAttributeValues(const std::u16string_view* _names, std::size_t _count, std::uint64_t _setKey, WString* _values) {
    for (std::size_t k = 0; k < _count; ++k) _values[k].clear();
    const sExtras* e = lookupTable(_count);
    if (!e) {
        for (std::size_t k = 0; k < _count; ++k) findAttribute(_names[k].data(), _names[k].size(), &_values[k]);
        return;
    }
    if (_setKey != 0) {
        for (const sExtras::sKnownSet& set : e->sets) {
            if (set.key != _setKey || set.count != _count) continue;
            for (const auto& [name, attribute] : set.found) _values[name] = e->lookup[attribute].value;
            return;
        }
    }
    sExtras::sKnownSet set {_setKey, _count, {}};
    for (std::size_t k = 0; k < _count; ++k) {
        const sExtras::sAttribute* attribute = e->find(_names[k].data(), _names[k].size());
        if (!attribute) continue;
        _values[k] = attribute->value;
        set.found.emplace_back(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(attribute - e->lookup.data()));
    }
    if (_setKey != 0) e->sets.push_back(std::move(set));
}

UInt cXmlNode::getAttributeCount() {
    if (m_attributesCounted) return m_attributeCount;
    m_attributesCounted = true;
    std::vector<sRef> names;
    forEachAttribute([&](const sRef& n, const sRef&) { names.push_back(n); });
    UInt count = static_cast<UInt>(names.size());
    if (m_store && m_store->wide && count > 1) {
        // Names that come again count once.
        std::sort(names.begin(), names.end(), [](const sRef& a, const sRef& b) { return compareWide(a, b) < 0; });
        for (std::size_t k = 1; k < names.size(); ++k) count -= compareWide(names[k - 1], names[k]) == 0;
    }
    m_attributeCount = count;
    return count;
}

const ATTRIBUTE_MAP& cXmlNode::getAttributes() {
    sExtras& e = extras();
    if (!e.attributesMade) {
        const Bool wide = m_store && m_store->wide;
        forEachAttribute([&](const sRef& n, const sRef& v) { e.attributes.insert_or_assign(toWString(n, wide), toWString(v, wide)); });
        e.attributesMade = true;
    }
    return e.attributes;
}

ATTRIBUTE_MAP::const_iterator cXmlNode::getFirstAttribute() { return getAttributes().cbegin(); }

const ATTRIBUTE_MAP::const_iterator* cXmlNode::operator[](UInt index) {
    static ATTRIBUTE_MAP::const_iterator position;
    if (index >= getAttributeCount()) return nullptr;
    position = std::next(getAttributes().cbegin(), index);
    return &position;
}

WString cXmlNode::operator[](const char16_t* name) {
    const std::u16string_view n = name ? std::u16string_view(name) : std::u16string_view();
    WString value;
    findAttribute(n.data(), n.size(), &value);
    return value;
}

WString cXmlNode::operator[](const WString& name) {
    WString value;
    findAttribute(name.data(), name.size(), &value);
    return value;
}

// ---- the binary form ----------------------------------------------------------------------------

namespace {

void putU32(std::string& out, UInt value) {
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
    out.append(bytes, 4);
}

void putWide(std::string& out, const WString& text) {
    putU32(out, static_cast<UInt>(text.size()));
    for (char16_t u : text) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
}

} // namespace

void cXmlNode::writeRecord(std::string& _out) {
    // In name order; of equal names the last in the document, as the queries see them.
    const Bool wide = m_store && m_store->wide;
    std::vector<std::pair<WString, WString>> attributes;
    forEachAttribute([&](const sRef& n, const sRef& v) { attributes.emplace_back(toWString(n, wide), toWString(v, wide)); });
    std::stable_sort(attributes.begin(), attributes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t kept = 0;
    for (std::size_t k = 0; k < attributes.size(); ++k) {
        if (k + 1 < attributes.size() && attributes[k + 1].first == attributes[k].first) continue;
        if (kept != k) attributes[kept] = std::move(attributes[k]);
        ++kept;
    }
    attributes.resize(kept);
    putU32(_out, static_cast<UInt>(attributes.size()));
    for (const auto& [name, value] : attributes) {
        putWide(_out, name);
        putWide(_out, value);
    }
    const sChildren all = children();
    putU32(_out, all.count);
    for (UInt k = 0; k < all.count; ++k) {
        putU32(_out, all.nodes[k]->m_tagBytes);
        _out.append(all.nodes[k]->m_tag, all.nodes[k]->m_tagBytes);
        all.nodes[k]->writeRecord(_out);
    }
    putWide(_out, getWText());
}

} // namespace Engine
