// XML documents: child order and queries, encodings, the binary form and its round trip, damaged
// and deeply nested input, and the fallback from a damaged shared copy.
#include "engine/core/XML.h"

#include "platform/CodePage.h"
#include "support/Errors.h"
#include "support/FileFixture.h"
#include "support/Iconv.h"
#include "support/MemoryFile.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace Engine;
using namespace TestSupport;

namespace {

// Feeds XML text and its binary form to cXML and checks the trees, the error texts and the bytes
// written back. parse() turns bytes into a document and binaryOf() turns a document into bytes, so
// a tree can go from text to binary and back and be compared with sameTree; reads() is the
// counterpart for input that may fail. For generated trees, cTreeMaker builds an sNode model,
// textForm writes it as XML and matches compares the parsed tree with it. The tests on disk write
// their shipped and shared copies first, then call start(), and only then open a document.
std::unique_ptr<cXML> parse(const std::string& bytes) {
    // The file ends with this call while the document lives on, so the constructor has to read all
    // it needs.
    cMemoryFile file(bytes);
    return std::make_unique<cXML>(&file, "test.xml");
}

std::string binaryOf(cXML& document) {
    cMemoryFile file;
    // The flag asks for the leading '>' that marks a binary document; without it only the record
    // is written.
    EXPECT_TRUE(document.writeBinary(&file, true));
    return file.bytes();
}

// False, and the error text, when the bytes do not read.
Bool reads(const std::string& bytes, String* error = nullptr) {
    // Stays null when the constructor throws, which makes the delete below do nothing.
    cXML* document = nullptr;
    // The temporary file lives until the end of the full expression, so it outlasts the
    // constructor that reads from it.
    const std::string message = errorOf([&] { document = new cXML(std::make_unique<cMemoryFile>(bytes).get(), "x.xml"); });
    delete document;
    if (error) *error = message;
    return message == "<no error>";
}

std::vector<String> tagsInOrder(iXML& node) {
    std::vector<String> tags;
    for (UInt k = 0; k < node.getChildCount(); ++k) {
        iXML* child = nullptr;
        String tag;
        // The tag comes back through the third argument, so the list shows the order in which the
        // node keeps its children.
        node.get(k, child, &tag);
        tags.push_back(tag);
    }
    return tags;
}

// ---- order and queries ------------------------------------------------------------------------

TEST(XMLTest, ChildrenAreOrderedByTagThenDocumentOrder) {
    auto doc = parse("<main><graphics/><Sound/><b i='1'/><a/><b i='2'/></main>");
    EXPECT_EQ(doc->getNodeCount(), 5u);
    // Tags compare by character code, so the capital in "Sound" comes before "a". The two "b"
    // children keep their document order, and getChild therefore finds i='1'.
    EXPECT_EQ(tagsInOrder(*doc), (std::vector<String> {"Sound", "a", "b", "b", "graphics"}));
    iXML* b = nullptr;
    ASSERT_TRUE(doc->getChild("b", b));
    EXPECT_EQ((*b)[u"i"], u"1");
    EXPECT_EQ(doc->getNodeCount("b"), 2u);
    iXML* first = nullptr;
    doc->get(0, first);
    EXPECT_EQ(*doc->getFirst(), first);
    TAG_LIST list {first};
    // The result counts the matches of this call only. The list held one entry before, so its size
    // becomes three.
    EXPECT_EQ(doc->get("b", list), 2u);
    EXPECT_EQ(list.size(), 3u);   // appended, not cleared
    TAG_LIST filtered;
    EXPECT_EQ(doc->get("b", ATTRIBUTE_MAP {{u"i", u"2"}}, filtered), 1u);
    EXPECT_EQ((*filtered.front())[u"i"], u"2");
    // An empty attribute map filters nothing out: both "b" children match, although filtered
    // already holds one entry.
    EXPECT_EQ(doc->get("b", ATTRIBUTE_MAP {}, filtered), 2u);
}

TEST(XMLTest, ManyTagsAndLongTagsKeepTheChildOrder) {
    // Over thirty tags, tags sharing their first sixteen bytes, and a tag that begins another.
    std::vector<String> tags;
    // 7 and 40 have no common factor, so t0 to t39 appear once each but out of order: t0, t7, t14
    // and so on.
    for (int k = 0; k < 40; ++k) tags.push_back("t" + std::to_string(k * 7 % 40));
    tags.insert(tags.end(), {"averyveryverylongtagB", "averyveryverylongtagA", "averyveryverylongtag", "ab", "a", "t1"});
    std::string text = "<r>";
    // The attribute n records the place in the document, which tells children with equal tags
    // apart.
    for (std::size_t k = 0; k < tags.size(); ++k) text += "<" + tags[k] + " n='" + std::to_string(k) + "'/>";
    auto doc = parse(text + "</r>");
    std::vector<std::pair<String, std::size_t>> expected;
    for (std::size_t k = 0; k < tags.size(); ++k) expected.emplace_back(tags[k], k);
    // The sort must be stable, since equal tags keep their document order. "t1" stands at place 23
    // from the loop and at 45 from the insertion, so n='23' has to come first.
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ASSERT_EQ(doc->getChildCount(), expected.size());
    for (UInt k = 0; k < expected.size(); ++k) {
        iXML* child = nullptr;
        String tag;
        ASSERT_TRUE(doc->get(k, child, &tag));
        EXPECT_EQ(tag, expected[k].first);
        EXPECT_EQ((*child)[u"n"], stringToWString(std::to_string(expected[k].second)));
    }
    // "t" begins many tags but is none itself, so its count must be 0.
    for (const String& tag : {String("averyveryverylongtag"), String("a"), String("t1"), String("t")}) {
        const auto count = static_cast<UInt>(std::count(tags.begin(), tags.end(), tag));
        EXPECT_EQ(doc->getNodeCount(tag), count) << tag;
    }
    EXPECT_TRUE(sameTree(*doc, *parse(binaryOf(*doc))));
}

TEST(XMLTest, TextsAttributesAndTypedValues) {
    auto doc = parse("<r k='v' a='1'><x>  <y/> tail</x><n>abc</n><e/><f>2.5px</f><c>FF0000</c><h>0x1F</h><v>3;4</v></r>");
    iXML* x = nullptr;
    ASSERT_TRUE(doc->getChild("x", x));
    // The text before and after the child is joined: two blanks and " tail" make three blanks and
    // the word.
    EXPECT_EQ(x->getWText(), u"   tail");
    iXML* y = nullptr;
    ASSERT_TRUE(x->getChild("y", y));
    EXPECT_EQ(y->getWText(), u"");

    Int i = 7;
    // A node that exists but holds no number sets the value to 0, and so does an empty one. Only a
    // missing node returns false and leaves the 7 alone.
    EXPECT_TRUE(doc->getNode("n", i));
    EXPECT_EQ(i, 0);
    i = 7;
    EXPECT_FALSE(doc->getNode("missing", i));
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(doc->getNode("e", i));
    EXPECT_EQ(i, 0);
    Float f = 0;
    EXPECT_TRUE(doc->getNode("f", f));
    EXPECT_EQ(f, 2.5f);
    DXColor c(1, 1, 1, 1);
    EXPECT_TRUE(doc->getNode("c", c));
    EXPECT_EQ(c, DXColor(1, 0, 0, 0));   // always AARRGGBB: six digits give alpha 0
    ULong h = 0;
    EXPECT_TRUE(doc->getNode("h", h));
    EXPECT_EQ(h, 31ul);
    Vector2 v;
    EXPECT_TRUE(doc->getNode("v", v));
    EXPECT_EQ(v, Vector2(3, 4));
    String s;
    EXPECT_TRUE(doc->getNode("x", s));
    EXPECT_EQ(s, "   tail");

    EXPECT_EQ((*doc)[u"k"], u"v");
    EXPECT_EQ((*doc)[u"missing"], u"");
    EXPECT_EQ(doc->getAttributeCount(), 2u);
    // An index past the last attribute gives null, so index 1 is tested before it is dereferenced.
    ASSERT_NE((*doc)[1u], nullptr);
    EXPECT_EQ((*(*doc)[1u])->first, u"k");   // by name: "a" before "k"
    EXPECT_EQ((*doc)[2u], nullptr);
    iXML* none = nullptr;
    EXPECT_FALSE(y->get(0, none));
    EXPECT_EQ((*y)[0u], nullptr);
}

// A node asked many times (a prototype) answers from a table after its first asks: the answers
// stay those of the first asks, for names of equal and other lengths, a name that is a prefix of
// another and a name beyond ASCII.
TEST(XMLTest, AttributesAskedOftenAnswerAsAtFirst) {
    auto doc = parse("<r size='1' sizes='2' s='3' caf\xc3\xa9='4'/>");
    const std::vector<std::pair<WString, WString>> asks = {
        {u"size", u"1"}, {u"sizes", u"2"}, {u"s", u"3"}, {u"caf\u00e9", u"4"}, {u"cafe", u""}, {u"siz", u""},
        {u"", u""}};
    // Repeated so that the later rounds are answered from the table and compared with the same
    // expected values as the first.
    for (int round = 0; round < 10; ++round) {
        for (const auto& [name, value] : asks) EXPECT_EQ((*doc)[name], value) << "round " << round;
    }
    // Only ASCII names: most absent names are turned away before the table is walked.
    auto plain = parse("<r size='1' sizes='2' s='3' deep='70'/>");
    // "Deep" differs from a present name only in case and must count as absent.
    const std::vector<std::pair<WString, WString>> plainAsks = {
        {u"size", u"1"}, {u"sizes", u"2"}, {u"s", u"3"}, {u"deep", u"70"}, {u"siz", u""}, {u"Deep", u""}, {u"x", u""}};
    for (int round = 0; round < 10; ++round) {
        for (const auto& [name, value] : plainAsks) EXPECT_EQ((*plain)[name], value) << "round " << round;
    }
}

// Names asked together answer as each asked alone, in both forms, at the first ask of a node and
// after (when the node answers a set it has seen from what it found): two sets of the same size,
// present and absent names, a name twice, a name beyond ASCII.
TEST(XMLTest, AttributeSetsAnswerAsSingleAsks) {
    // The plain arrays list the same names in the same order as the constant sets below, so one
    // index k serves both.
    const WString firstNames[] = {u"size", u"x", u"sizes", u"caf\u00e9", u"size"};
    const WString secondNames[] = {u"s", u"sizes", u"cafe", u"", u"deep"};
    constexpr cAttributeNames kFirst(u"size", u"x", u"sizes", u"caf\u00e9", u"size");
    constexpr cAttributeNames kSecond(u"s", u"sizes", u"cafe", u"", u"deep");
    // Indexing a set by name gives the name's position at compile time: "sizes" is third in the
    // first set, hence 2.
    static_assert(kFirst[u"sizes"] == 2 && kSecond[u"deep"] == 4);
    const std::string text = "<r size='1' sizes='2' s='3' caf\xc3\xa9='4' deep='a long value beyond the short form'/>";
    auto fromText = parse(text);
    auto fromBinary = parse(binaryOf(*parse(text)));
    // A document of its own for the single asks, so that they cannot affect what the two tested
    // documents have remembered.
    auto single = parse(text);
    for (cXML* doc : {fromText.get(), fromBinary.get()}) {
        for (int round = 0; round < 10; ++round) {
            const auto first = kFirst.read(*doc);
            const auto second = kSecond.read(*doc);
            for (std::size_t k = 0; k < 5; ++k) {
                EXPECT_EQ(first[k], (*single)[firstNames[k]]) << "round " << round << ", name " << k;
                EXPECT_EQ(second[k], (*single)[secondNames[k]]) << "round " << round << ", name " << k;
            }
            // "size" is in the set twice, at 0 and at 4; both positions must hold "1", whichever
            // one the lookup gives.
            EXPECT_EQ(first[kFirst[u"size"]], u"1");
            EXPECT_EQ(second[kSecond[u"deep"]], u"a long value beyond the short form");
        }
    }
}

TEST(XMLTest, TextNarrowingStopsAboveLatin1) {
    auto doc = parse("<r>caf\xc3\xa9 \xe2\x82\xac tail</r>");
    // U+00E9 fits one byte and is kept. The euro sign does not, and the narrow text ends before
    // it, so " tail" is lost as well.
    EXPECT_EQ(doc->getText(), "caf\xe9 ");
    EXPECT_EQ(doc->getWText(), u"caf\u00e9 \u20ac tail");
}

// ---- encodings ---------------------------------------------------------------------------------

TEST(XMLTest, Utf8AndUtf16DocumentsParseAlike) {
    const std::string body = "<r name=\"\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80\"><child>\xe2\x82\xac</child></r>";
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body;
    const std::string utf16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body;
    // iconv writes no byte-order mark when the byte order is named, so the marks are put in front
    // by hand. The last document has none, and its encoding must be found from its first bytes,
    // '<' and a zero.
    const std::string documents[] = {
        utf8,
        "\xef\xbb\xbf" + utf8,
        "\xff\xfe" + iconvConvert(utf16, "UTF-8", "UTF-16LE"),
        "\xfe\xff" + iconvConvert(utf16, "UTF-8", "UTF-16BE"),
        iconvConvert(utf16, "UTF-8", "UTF-16LE"),   // declared, no byte-order mark
    };
    for (const std::string& bytes : documents) {
        auto doc = parse(bytes);
        // The last character lies beyond U+FFFF and takes two units in a WString, whichever
        // encoding it came from.
        EXPECT_EQ((*doc)[u"name"], u"\u00e9t\u00e9 \U0001F600");
        iXML* child = nullptr;
        ASSERT_TRUE(doc->getChild("child", child));
        EXPECT_EQ(child->getWText(), u"\u20ac");
    }
}

// ---- failures ----------------------------------------------------------------------------------

TEST(XMLTest, AParseErrorNamesLineAndColumn) {
    String error;
    EXPECT_FALSE(reads("<a>\n<b></a>", &error));
    // Lines count from 1 and characters from 0. In "<b></a>" the name of the closing tag stands at
    // 5, after "<b>" and "</".
    EXPECT_EQ(error, "mismatched tag line 2 char 5");
    EXPECT_FALSE(reads("", &error));
    // Only the start is compared, so the place given for empty input is left open.
    EXPECT_EQ(error.substr(0, 16), "no element found");
}

TEST(XMLTest, ErrorsOfTheTextFormNameTheirPlace) {
    // The place depends on the error. An unclosed tag is reported where it starts, so "<a><b"
    // gives 3, but an unclosed CDATA section where the input ends, at 13. A duplicate attribute is
    // reported at its second name, and a wrong encoding at the first letter of its name. A
    // carriage return with its line feed counts as one line break.
    const std::pair<std::string, std::string> cases[] = {
        {"<a></b>", "mismatched tag line 1 char 5"},
        {"<a>\n  <b>\n  </c>\n</a>", "mismatched tag line 3 char 4"},
        {"<a>\r\n\r\n<b></c>", "mismatched tag line 3 char 5"},
        {"<a>\xc3\xa9\xc3\xa9</b>", "mismatched tag line 1 char 7"},   // characters, not bytes
        {"<a>text", "no element found line 1 char 7"},
        {"<a><b", "unclosed token line 1 char 3"},
        {"<a x=\"1", "unclosed token line 1 char 0"},
        {"<a><![CDATA[x", "unclosed CDATA section line 1 char 13"},
        {"<a b=1/>", "not well-formed (invalid token) line 1 char 5"},
        {"<1a/>", "not well-formed (invalid token) line 1 char 1"},
        {"<a>\x01</a>", "not well-formed (invalid token) line 1 char 3"},
        {"<a>\xc3</a>", "not well-formed (invalid token) line 1 char 3"},
        {"<a>\xed\xa0\x80</a>", "not well-formed (invalid token) line 1 char 3"},
        {"<a>\xef\xbf\xbe</a>", "not well-formed (invalid token) line 1 char 3"},
        {"<?xml version=\"1.0\"?>\n<a x=\"1\" y=\"2\" x=\"3\"/>", "duplicate attribute line 2 char 15"},
        {"<a/><b/>", "junk after document element line 1 char 4"},
        {"<a/>junk", "junk after document element line 1 char 4"},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a/>", "unknown encoding line 1 char 30"},
        {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>", "encoding specified in XML declaration is incorrect line 1 char 30"},
    };
    for (const auto& [bytes, message] : cases) {
        String error;
        EXPECT_FALSE(reads(bytes, &error)) << bytes;
        EXPECT_EQ(error, message) << bytes;
    }
    // Around the root: declarations, comments, white space; Latin-1 as declared.
    auto doc = parse("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- c -->\n<a>\xe9</a>\n<!-- d -->\n");
    // The single byte E9 is not valid UTF-8 here; it reads as U+00E9 only because the declaration
    // names Latin-1.
    EXPECT_EQ(doc->getWText(), u"\u00e9");
}

TEST(XMLTest, AReferenceToARefusedCharacterIsRefusedWhereItStands) {
    // A reference of each kind whose character is refused written raw too: controls, surrogates,
    // the two non-characters, above U+10FFFF (also past 32 bits, and 2^32 + 10, which is no line
    // feed).
    const char* const refused[] = {"&#0;", "&#2;", "&#06;", "&#x1F;", "&#xD800;", "&#57343;", "&#xFFFE;", "&#65535;",
        "&#x110000;", "&#99999999999999999999;", "&#4294967306;"};
    for (const char* reference : refused) {
        const std::string ref = reference;
        // In an attribute value, in the top element, in its first text and in text after a child.
        const std::pair<std::string, std::string> cases[] = {
            {"<a>\n<b k=\"xy" + ref + "\"/></a>", "line 2 char 8"},
            {"<a k='" + ref + "'/>", "line 1 char 6"},
            {"<a>\n  \xc3\xa9" + ref + "</a>", "line 2 char 3"},
            {"<a><b/>t&amp;" + ref + "</a>", "line 1 char 13"},
        };
        for (const auto& [bytes, place] : cases) {
            String error;
            EXPECT_FALSE(reads(bytes, &error)) << bytes;
            // The place is that of the '&', counted in characters. After two blanks and an
            // accented letter it is 3, although the letter takes two bytes.
            EXPECT_EQ(error, "reference to invalid character number " + place) << bytes;
        }
    }
    // Allowed references beside them; comments and CDATA hold no references.
    auto doc = parse("<a k='&#9;&#x10FFFF;&#xE9;&#233;'><!-- &#2; --><b>&#x9;<![CDATA[&#2;]]></b></a>");
    // A tab written as a reference stays a tab, whereas a raw one in an attribute value would turn
    // into a blank. U+10FFFF is the highest character allowed.
    EXPECT_EQ((*doc)[u"k"], u"\t\U0010FFFF\u00e9\u00e9");
    iXML* b = nullptr;
    ASSERT_TRUE(doc->getChild("b", b));
    EXPECT_EQ(b->getWText(), u"\t&#2;");
}

TEST(XMLTest, AFailedReadLeavesTheTreeAsItWas) {
    auto doc = parse("<r a='1'><x/><x/></r>");
    String error;
    cMemoryFile broken("<r b='2'><x/><x/><x/><y>");
    // By the time the input breaks off it has already given an attribute and three "x" children,
    // none of which may show up in the tree.
    EXPECT_FALSE(doc->readFromFile(&broken, error));
    EXPECT_EQ(doc->getNodeCount("x"), 2u);
    EXPECT_EQ((*doc)[u"a"], u"1");
    cMemoryFile good("<r><x/></r>");
    EXPECT_TRUE(doc->readFromFile(&good, error));
    // A read that succeeds replaces the whole content: one child is left and the old attribute is
    // gone.
    EXPECT_EQ(doc->getNodeCount(), 1u);
    EXPECT_EQ(doc->getAttributeCount(), 0u);
}

std::string nested(int depth) {
    std::string s;
    for (int k = 0; k < depth; ++k) s += "<a>";
    for (int k = 0; k < depth; ++k) s += "</a>";
    return s;
}

// A binary document of depth levels, each holding one child "a".
std::string nestedBinary(int depth) {
    std::string s = ">";
    // One level takes 13 bytes: no attributes, one child, a tag length of 1 and the tag "a". The
    // child's own record follows at once.
    for (int k = 1; k < depth; ++k) s += std::string("\0\0\0\0\1\0\0\0\1\0\0\0a", 13);
    // The innermost record: no attributes, no children and no text, four bytes each.
    s += std::string(12, '\0');
    // A node's text length comes after its children, so the outer levels are closed here, one zero
    // length for each.
    for (int k = 1; k < depth; ++k) s += std::string(4, '\0');
    return s;
}

TEST(XMLTest, NestingIsBoundedInBothForms) {
    // Exactly kMaxDepth levels are still accepted, and one more is refused.
    EXPECT_TRUE(reads(nested(cXML::kMaxDepth)));
    String error;
    EXPECT_FALSE(reads(nested(cXML::kMaxDepth + 1), &error));
    EXPECT_EQ(error.substr(0, 27), "Document nested too deeply.");
    // Far past the bound: the reader must give up with an error instead of using up the stack.
    EXPECT_FALSE(reads(nested(100000)));

    EXPECT_TRUE(reads(nestedBinary(cXML::kMaxDepth)));
    EXPECT_FALSE(reads(nestedBinary(cXML::kMaxDepth + 1), &error));
    EXPECT_EQ(error, "Damaged binary document.");
    EXPECT_FALSE(reads(nestedBinary(100000)));
}

TEST(XMLTest, DamagedBinaryInputFailsCleanly) {
    // Attributes, a surrogate pair, a nested text, empty nodes and a text at the end, so the cuts
    // below fall into each kind of field.
    auto doc = parse("<r a='1' b='\xf0\x9f\x98\x80'><x t='u'>text</x><y/><x/>tail</r>");
    const std::string binary = binaryOf(*doc);
    ASSERT_TRUE(reads(binary));
    // The root's text is the last field, so every byte is needed and no shorter prefix is a whole
    // document. The loop starts at 1 because an empty input has no '>' and is not binary.
    for (std::size_t cut = 1; cut < binary.size(); ++cut) EXPECT_FALSE(reads(binary.substr(0, cut))) << cut;
    EXPECT_FALSE(reads(std::string(">\xff\xff\xff\xff", 5)));                                   // attribute count
    // Claims 268435455 children with only 64 bytes to follow; it must end in an error like the
    // others.
    EXPECT_FALSE(reads(std::string(">\0\0\0\0\xff\xff\xff\x0f", 9) + std::string(64, '\0')));   // child count
    EXPECT_FALSE(reads(std::string(">\1\0\0\0\xff\xff\xff\xff", 9) + std::string(64, '\0')));   // name length
    EXPECT_FALSE(reads(">"));
}

// ---- the binary form ----------------------------------------------------------------------------

// A generated tree: what the text form says and what the reader must build from it.
struct sNode {
    String tag;
    ATTRIBUTE_MAP attributes;
    std::vector<sNode> children;
    std::vector<WString> texts;   // around the children: one more than there are children
};

class cTreeMaker {
public:
    // The same seed gives the same tree on every platform, so the seed in a failure message is
    // enough to repeat the case.
    explicit cTreeMaker(unsigned seed) : m_random(seed) {}

    sNode make(const String& tag, int depth) {
        sNode node;
        node.tag = tag;
        static const char16_t* const kNames[] = {u"id", u"Name", u"v", u"_z", u"a-b"};
        for (const char16_t* name : kNames) {
            if (pick(3) == 0) node.attributes[name] = text(true);
        }
        // Nodes at depth 4 get no children, which ends the recursion; those above have none to
        // four.
        const int children = depth >= 4 ? 0 : pick(5);
        // So few tags that siblings often share one, and "b" beside "B" tests the order by
        // character code.
        static const char* const kTags[] = {"a", "b", "B", "item", "x1"};
        // One text before the children and one after each keep texts one longer than children,
        // which textForm relies on when it reads texts[k + 1].
        node.texts.push_back(text());
        for (int k = 0; k < children; ++k) {
            node.children.push_back(make(kTags[pick(5)], depth + 1));
            node.texts.push_back(text());
        }
        return node;
    }

private:
    // The remainder is taken unsigned, so the result lies between 0 and n - 1; n must be positive.
    int pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
    // An attribute value never holds a line break: the parser turns those into blanks.
    WString text(bool attribute = false) {
        static const char16_t* const kPieces[] = {u"", u"a", u" ", u"&", u"<", u">", u"\"", u"'", u"\u00e9", u"\u20ac", u"\U0001F600", u"word", u"\n"};
        WString s;
        // The line feed is the last of the 13 pieces, so picking among the first 12 leaves it out
        // of attribute values.
        for (int n = pick(4); n > 0; --n) s += kPieces[pick(attribute ? 12 : 13)];
        return s;
    }
    std::mt19937 m_random;
};

std::string utf8(const WString& text) { return Platform::utf16ToUtf8(text); }

std::string escaped(const WString& text) {
    std::string out;
    // Going byte by byte is enough, as all bytes of a multi-byte UTF-8 character are 0x80 or above
    // and match none of the cases. The apostrophe needs no escape because textForm puts values in
    // double quotes.
    for (char c : utf8(text)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string textForm(const sNode& node) {
    std::string s = "<" + node.tag;
    for (const auto& [name, value] : node.attributes) s += " " + utf8(name) + "=\"" + escaped(value) + "\"";
    s += ">" + escaped(node.texts[0]);
    for (std::size_t k = 0; k < node.children.size(); ++k) s += textForm(node.children[k]) + escaped(node.texts[k + 1]);
    return s + "</" + node.tag + ">";
}

::testing::AssertionResult matches(iXML& built, const sNode& model) {
    if (built.getAttributes() != model.attributes) return ::testing::AssertionFailure() << "attributes of " << model.tag;
    WString text;
    // A node keeps a single text, so the pieces around its children are joined before comparing.
    for (const WString& piece : model.texts) text += piece;
    if (built.getWText() != text) return ::testing::AssertionFailure() << "text of " << model.tag;
    std::vector<const sNode*> order;
    for (const sNode& child : model.children) order.push_back(&child);
    // The tree sorts its children by tag and keeps document order among equals, so the model needs
    // a stable sort too; otherwise siblings with the same tag could be compared with the wrong
    // partner.
    std::stable_sort(order.begin(), order.end(), [](const sNode* a, const sNode* b) { return a->tag < b->tag; });
    if (built.getChildCount() != order.size()) return ::testing::AssertionFailure() << "children of " << model.tag;
    for (UInt k = 0; k < order.size(); ++k) {
        iXML* child = nullptr;
        String tag;
        built.get(k, child, &tag);
        if (tag != order[k]->tag) return ::testing::AssertionFailure() << "tag " << tag << " for " << order[k]->tag;
        // Returns the innermost failure, so the message names the node that differs and not its
        // parents.
        if (auto inner = matches(*child, *order[k]); !inner) return inner;
    }
    return ::testing::AssertionSuccess();
}

TEST(XMLTest, TextAndBinaryFormsGiveTheSameTree) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        const sNode model = cTreeMaker(seed).make("root", 0);
        auto fromText = parse(textForm(model));
        ASSERT_TRUE(matches(*fromText, model)) << "seed " << seed;
        const std::string binary = binaryOf(*fromText);
        ASSERT_EQ(binary[0], '>');
        auto fromBinary = parse(binary);
        ASSERT_TRUE(sameTree(*fromText, *fromBinary)) << "seed " << seed;
        // Writing the tree read from the binary form must give the same bytes again, so nothing is
        // lost or reordered on the way.
        ASSERT_EQ(binaryOf(*fromBinary), binary) << "seed " << seed;
    }
}

TEST(XMLTest, TheBinaryFormHasItsRecordLayout) {
    auto doc = parse("<r k='v'><t>x</t></r>");
    // Counts and lengths take four bytes, low byte first; names, values and texts two bytes a
    // character, tags one. After '>' come one attribute with k and v, one child, the tag "t" with
    // its whole record, and last the root's empty text. The sizes are passed because the pieces
    // contain zeros.
    const std::string expected = std::string(">\1\0\0\0", 5) + std::string("\1\0\0\0k\0\1\0\0\0v\0", 12) + std::string("\1\0\0\0", 4) +
                                 std::string("\1\0\0\0t", 5) + std::string("\0\0\0\0\0\0\0\0\1\0\0\0x\0", 14) + std::string("\0\0\0\0", 4);
    EXPECT_EQ(binaryOf(*doc), expected);
    // Leaves out the '>', so readBinary is told with false not to expect one.
    cMemoryFile file(expected.substr(1));
    cXML node(std::make_unique<cMemoryFile>("<e/>").get(), "e");
    EXPECT_TRUE(node.readBinary(&file, false));
    EXPECT_TRUE(sameTree(node, *doc));

    // A record read from the middle of a file ends where the record ends: the next one follows.
    auto other = parse("<o><p q='r'/></o>");
    cMemoryFile both;
    ASSERT_TRUE(doc->writeBinary(&both, true));
    ASSERT_TRUE(other->writeBinary(&both, false));
    // Writing left the position at the end, so it goes back to the start before the two reads.
    both.seek(0, SF_BEGIN);
    cXML first(std::make_unique<cMemoryFile>("<e/>").get(), "e"), second(std::make_unique<cMemoryFile>("<e/>").get(), "e");
    ASSERT_TRUE(first.readBinary(&both, true));
    // Moving by 0 changes nothing and returns the position, which must be right behind the first
    // record; the second read depends on it.
    EXPECT_EQ(both.seek(0, SF_CURRENT), expected.size());
    ASSERT_TRUE(second.readBinary(&both, false));
    EXPECT_TRUE(sameTree(first, *doc));
    EXPECT_TRUE(sameTree(second, *other));
}

// ---- the fallback -------------------------------------------------------------------------------

class XMLFileTest : public cFileFixture {};

TEST_F(XMLFileTest, ADamagedSharedCopyIsSetAsideAndTheShippedOneRead) {
    writeFile(root() / "sys/settings.xml", "<main><graphics width='640'/><Sound/></main>");
    // The root is never closed, so this copy fails to parse. Its width of 1024 differs from the
    // shipped 640, which shows which copy was read.
    const std::string damaged = "<main><graphics width='1024'><Sound/>";
    writeFile(common() / "sys/settings.xml", damaged);
    // Takes the first name the damaged copy could be moved to, which forces the ".1" name below.
    writeFile(common() / "sys/settings.xml.damaged", "an older damaged copy");
    start();
    cXML doc("sys/settings.xml");
    EXPECT_TRUE(sameTree(doc, *parse(readFile(root() / "sys/settings.xml"))));
    // The older damaged copy stays; this one takes the next free name.
    EXPECT_EQ(readFile(common() / "sys/settings.xml.damaged"), "an older damaged copy");
    EXPECT_EQ(readFile(common() / "sys/settings.xml.damaged.1"), damaged);
    EXPECT_FALSE(std::filesystem::exists(common() / "sys/settings.xml"));
    // The file layer must know about the move as well: the old name is gone from it and the new
    // one is found.
    EXPECT_FALSE(files().isCommonExist("sys/settings.xml"));
    EXPECT_TRUE(files().isCommonExist("sys/settings.xml.damaged.1"));
}

TEST_F(XMLFileTest, WithoutAShippedCopyTheDamagedOneIsStillKept) {
    writeFile(common() / "profiles/profiles.xml", "<profiles><p");
    start();
    // The parse message names the file; the damaged copy is kept aside.
    EXPECT_EQ(errorOf([&] { cXML("profiles/profiles.xml"); }), "unclosed token line 1 char 10 filename: profiles/profiles.xml");
    EXPECT_EQ(readFile(common() / "profiles/profiles.xml.damaged"), "<profiles><p");
    // The damaged file was the only copy, so after the move the document no longer exists under
    // its name.
    EXPECT_FALSE(files().isExist("profiles/profiles.xml"));
}

TEST_F(XMLFileTest, AShippedDocumentThatDoesNotParseNamesItself) {
    writeFile(root() / "ui/menu.xml", "<menu>");
    start();
    EXPECT_EQ(errorOf([&] { cXML("ui/menu.xml"); }), "no element found line 1 char 6 filename: ui/menu.xml");
    // Unlike a shared copy, a shipped file that fails to parse stays where it is.
    EXPECT_TRUE(std::filesystem::exists(root() / "ui/menu.xml"));
}

TEST_F(XMLFileTest, TheBinaryFormIsWrittenAndReadThroughTheFileLayer) {
    writeFile(root() / "ui/menu.xml", "<menu a='1'><b/><a/></menu>");
    start();
    cXML text("ui/menu.xml");
    ASSERT_TRUE(text.writeBinary("cache/menu.xml"));
    // The document was read from the shipped directory, but the write goes to the shared one.
    EXPECT_EQ(readFile(common() / "cache/menu.xml")[0], '>');
    // The same constructor reads both forms; the leading '>' marks this file as binary in spite of
    // its .xml name.
    cXML binary("cache/menu.xml");
    EXPECT_TRUE(sameTree(text, binary));
    // A path that leads out of the shared directory is refused with false.
    EXPECT_FALSE(text.writeBinary("../outside.xml"));
}

} // namespace
