// The point record's arcs, its binary record and the reader of a whole point table.
#include "GraphFixture.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "engine/core/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

using Bytes = std::vector<unsigned char>;

namespace {

// Gives the bytes of a single point: 24 bytes of head, then 12 for each arc, followed by 20 more
// where the arc's type carries a price.
Bytes saveRecord(sPointInfo& point) {
    Bytes bytes;
    Engine::cBufferWriter writer(&bytes);
    point.saveBin(writer);
    return bytes;
}

Bytes saveTable(cLevelGraph& graph) {
    Bytes bytes;
    Engine::cBufferWriter writer(&bytes);
    graph.saveTable(writer);
    return bytes;
}

// Overwrites four bytes in place, and memcpy allows any alignment. The caller must keep at + 4
// within the buffer, as nothing is resized here.
void putInt(Bytes& bytes, std::size_t at, Int value) { std::memcpy(bytes.data() + at, &value, 4); }
void putFloat(Bytes& bytes, std::size_t at, Float value) { std::memcpy(bytes.data() + at, &value, 4); }

// Three points: 0 -(fence place with a price)- 1 -(enemy road)- 2.
struct sSmallTable : sGraphFixture {
    sSmallTable() {
        makePoints(3);
        graph.getPoint(1).Opt = 3;
        graph.getPoint(2).reserved = 0;
        // The arc is stored at both of its ends, so its 20-byte price appears in record 0 and
        // again in record 1.
        arc(0, 1, ARC_PLAYER_FENCE_PLACE, 12.5f, sResourceCargo(1, 2, 3, 4, 5));
        arc(1, 2, ARC_ENEMY_ROAD);
    }
};

// Byte offsets in the table of sSmallTable: count (4), record 0 (24 + 12 + 20), record 1 ...
constexpr std::size_t kRecord0 = 4;
// That is 4 + 24 + 12 + 20 = 60. Within a record the arc count lies at offset 20, and the first
// arc has its neighbour at 24, its type at 28 and its length at 32. The damage cases depend on
// these offsets.
constexpr std::size_t kRecord1 = kRecord0 + 24 + 12 + 20;

} // namespace

TEST(PointInfo, arcs) {
    sPointInfo p;
    EXPECT_EQ(p.predecessor, -1);
    EXPECT_EQ(p.distance, 100000.0f);
    EXPECT_EQ(p.wayPoint, nullptr);
    p.addArc(4, ARC_PLAYER_ROAD, 3.0f);
    p.addArc(2, ARC_SHIP_ROUTE, 1.0f);
    EXPECT_TRUE(p.hasArcOfType9());
    p.addArc(2, ARC_PLAYER_FENCE, 5.0f, sResourceCargo(0, 0, 4, 0, 0));   // replaces
    // The ship arc to 2 was the only one of its type. Replacing it must also withdraw the answer
    // given two lines before.
    EXPECT_FALSE(p.hasArcOfType9());
    EXPECT_TRUE(p.hasFenceArc(true, false));
    EXPECT_FALSE(p.hasFenceArc(false, true));
    EXPECT_EQ(p.getArc(2)->length, 5.0f);
    EXPECT_EQ(p.getArc(2)->cargo, sResourceCargo(0, 0, 4, 0, 0));
    p.setArcType(7, ARC_ENEMY_FENCE);   // no such arc: nothing
    EXPECT_EQ(p.getArcs().size(), 2u);
    // A missing arc reads as open land, so the type alone cannot tell whether an arc exists.
    EXPECT_EQ(p.getArcType(7), ARC_OPEN_LAND);
    p.setArcType(4, ARC_ENEMY_FENCE);
    EXPECT_EQ(p.getArcType(4), ARC_ENEMY_FENCE);
    EXPECT_TRUE(p.hasFenceArc(false, true));
    std::vector<Int> order;
    for (const auto& [n, a] : p.getArcs()) order.push_back(n);
    // The arcs come in ascending order of neighbour although 4 was added first, and 2 appears once
    // because its second arc replaced the first.
    EXPECT_EQ(order, (std::vector<Int> {2, 4}));

    // Copies own their arcs.
    sPointInfo copy = p;
    copy.setArcType(4, ARC_PLAYER_ROAD);
    EXPECT_EQ(p.getArcType(4), ARC_ENEMY_FENCE);
    EXPECT_TRUE(p.hasFenceArc(false, true));
    EXPECT_FALSE(copy.hasFenceArc(false, true));
    sPointInfo& self = copy;
    // Assigning through a reference is a self-assignment, which must not lose the arcs.
    copy = self;
    EXPECT_EQ(copy.getArcs().size(), 2u);
}

TEST(PointInfo, cargoBlockOnlyForPricedTypes) {
    sPointInfo p;
    p.index = 3;
    p.Pos = Vector2(1, 2);
    // The cargo is given to a type that has no price, so it stays in memory and is left out of the
    // record.
    p.addArc(5, ARC_ENEMY_ROAD, 2.0f, sResourceCargo(9, 9, 9, 9, 9));
    const Bytes road = saveRecord(p);
    ASSERT_EQ(road.size(), 24u + 12u);
    // Neighbour 5, type 2 and the length 2.0f, whose bits are 0x40000000, each with the lowest
    // byte first.
    EXPECT_EQ(Bytes(road.begin() + 24, road.end()), (Bytes {5, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0x40}));

    p.setArcType(5, ARC_PLAYER_BRIDGE_PLACE);
    const Bytes bridge = saveRecord(p);
    ASSERT_EQ(bridge.size(), 24u + 12u + 20u);
    // The five nines were kept through the change of type and are written now that the type has a
    // price.
    EXPECT_EQ(Bytes(bridge.begin() + 36, bridge.end()), (Bytes {9, 0, 0, 0, 9, 0, 0, 0, 9, 0, 0, 0, 9, 0, 0, 0, 9, 0, 0, 0}));

    // Read back, an arc without a price block has an empty cargo.
    sPointInfo back;
    Bytes bytes = road;
    Engine::cBufferReader reader(&bytes);
    back.loadBin(reader);
    EXPECT_EQ(back.index, 3);
    EXPECT_EQ(back.Pos, Vector2(1, 2));
    EXPECT_EQ(back.getArc(5)->type, ARC_ENEMY_ROAD);
    EXPECT_EQ(back.getArc(5)->cargo, sResourceCargo());
}

TEST(PointTable, roundTrip) {
    sSmallTable t;
    const Bytes first = saveTable(t.graph);
    // This makes 4 + 56 + 68 + 36 = 164 bytes. The middle point has two arcs but only one price.
    EXPECT_EQ(first.size(), 4u + (24 + 12 + 20) + (24 + 2 * 12 + 20) + (24 + 12));

    sGraphFixture other;
    Bytes bytes = first;
    Engine::cBufferReader reader(&bytes);
    other.graph.loadTable(reader);
    ASSERT_EQ(other.graph.getPointCount(), 3);
    EXPECT_EQ(other.graph.getPoint(1).Opt, 3);
    EXPECT_EQ(other.graph.getPoint(0).getArc(1)->cargo, sResourceCargo(1, 2, 3, 4, 5));
    // Saving again and comparing the bytes covers the saved fields that are not checked one by one
    // above.
    EXPECT_EQ(saveTable(other.graph), first);
}

namespace {

struct sDamageCase {
    const char* name;
    // Edits the saved bytes of an sSmallTable in place, so its offsets hold only for that table.
    std::function<void(Bytes&)> damage;
    const char* message;   // a part of the error text
};

// Cutting 3 bytes leaves 33 of the last record's 36; after the 24 of its head 9 remain, too few
// for an arc of 12. The huge arc count times 12 is 3221225472, more than a signed 32-bit product
// can hold. Index 3 is the first one outside a table of three, and index 2 is valid but stands in
// the record of point 1.
const sDamageCase kDamageCases[] = {
    {"truncatedRecord", [](Bytes& b) { b.resize(b.size() - 3); }, "arcs of point 2 exceed the 9 bytes left"},
    {"truncatedPrice",
     [](Bytes& b) {
         // With a count of 1 the reader expects only record 0. The buffer then ends at byte 56,
         // after 16 of the 20 price bytes.
         putInt(b, 0, 1);
         b.resize(kRecord1 - 4);
     },
     "the arc price of point 0 is cut short"},
    {"hugePointCount", [](Bytes& b) { putInt(b, 0, 0x7FFFFFFF); }, "bytes left"},
    {"negativePointCount", [](Bytes& b) { putInt(b, 0, -1); }, "negative point count"},
    {"hugeArcCount", [](Bytes& b) { putInt(b, kRecord0 + 20, 0x10000000); }, "bytes left"},
    {"negativeArcCount", [](Bytes& b) { putInt(b, kRecord0 + 20, -2); }, "negative arc count"},
    {"arcToMissingPoint", [](Bytes& b) { putInt(b, kRecord0 + 24, 3); }, "outside the table"},
    {"negativeLength", [](Bytes& b) { putFloat(b, kRecord0 + 32, -1.0f); }, "length"},
    {"infiniteLength", [](Bytes& b) { putFloat(b, kRecord0 + 32, std::numeric_limits<Float>::infinity()); }, "length"},
    {"indexOutOfPlace", [](Bytes& b) { putInt(b, kRecord1, 2); }, "index 2"},
    {"empty", [](Bytes& b) { b.clear(); }, "cut short"},
};

class PointTableDamage : public ::testing::TestWithParam<sDamageCase> {};

} // namespace

TEST_P(PointTableDamage, failsAndKeepsTheTable) {
    sSmallTable source;
    Bytes bytes = saveTable(source.graph);
    GetParam().damage(bytes);

    sSmallTable target;
    target.graph.getPoint(2).Opt = 1;
    // A load that replaced some records before it failed would show up against these bytes at the
    // end.
    const Bytes before = saveTable(target.graph);
    Engine::cBufferReader reader(&bytes);
    try {
        target.graph.loadTable(reader);
        FAIL() << "no error";
    } catch (const Engine::cString& e) {
        // The thrown text must name both the damage and the function that found it.
        EXPECT_NE(e.find(GetParam().message), String::npos) << e;
        EXPECT_NE(e.find("cLevelGraph::loadTable"), String::npos) << e;
    }
    EXPECT_EQ(saveTable(target.graph), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, PointTableDamage, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<sDamageCase>& p) { return std::string(p.param.name); });
