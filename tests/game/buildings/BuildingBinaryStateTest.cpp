// The buildings' binary state on a small level, one table over the base, an upgradable building
// (the wood mill) and the warehouse: what one saves loads into a fresh object of its kind, which
// saves the same bytes, of the base's size (the count, the points, the store's 44 bytes, the
// position) and, for an upgradable building, the unit's 28 more; and a whole level saved, built
// again from its bytes and saved again gives the same bytes.
#include "game/buildings/Building.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/StartPoint.h"
#include "game/buildings/UpgradableBuilding.h"
#include "game/buildings/Warehouse.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

using BYTES = std::vector<unsigned char>;

// The base alone: the shop's kind, without the market's fields.
class cPlainBuilding : public cBuilding {
public:
    explicit cPlainBuilding(cView* _parent) : cBuilding(_parent) {}
    Int getType() override { return OT_SHOP; }
};

// A short road s, a, b with c beyond it over open land, and a start point on s. The tests put
// their buildings on b and c, save them through the helpers and compare raw bytes.
class BuildingBinaryStateTest : public TestSupport::cTinyLevel {
protected:
    void SetUp() override {
        cTinyLevel::SetUp();
        point("s", Vector2(200, 300));
        point("a", Vector2(400, 300));
        point("b", Vector2(600, 300));
        point("c", Vector2(800, 300));
        arc("s", "a");
        arc("a", "b");
        arc("b", "c", ARC_OPEN_LAND);
        startPoint("s", sResourceCargo(300, 10, 20, 10, 0));
        enter();
    }
    // Saves one building alone, without the rest of the level, so its bytes can be measured,
    // compared or looked up inside a whole level's save.
    static BYTES save(cBuilding& _building) {
        BYTES bytes;
        cBufferWriter writer(&bytes);
        _building.saveBinState(writer);
        return bytes;
    }
    // Copies the bytes out, as the offset need not be aligned for an Int. The caller must know
    // that four bytes follow _at, which is why the size is asserted before the first use.
    static Int intAt(const BYTES& _bytes, std::size_t _at) {
        Int value = 0;
        std::memcpy(&value, &_bytes[_at], 4);
        return value;
    }
};

// Each row is made twice: the first object is filled by hand and saved, the second gets its state
// from those bytes alone. The fields are compared one by one, and then the second save against the
// first.
TEST_F(BuildingBinaryStateTest, WhatABuildingSavesLoadsIntoAFreshOneWhichSavesTheSameBytes) {
    struct sRow {
        const char* kind;
        // Called twice for a row, so it has to return a new object each time.
        std::function<cBuilding*()> make;
        std::vector<std::string> points;
        sResourceCargo stored;
        sResourceCargo locked;
        Vector2 position;
        Int level;
        Int minLevel;
        sResourceCargo delivered;
    };
    // The cast gives null if the kind made is not a building, and the row then stops at its first
    // assertion.
    const auto create = [this](
                            Int _type) { return dynamic_cast<cBuilding*>(cLevelObject::create(_type, tacticMap())); };
    // The rows vary what the size depends on, one or two points and upgradable or not. The
    // position 612.5, -7.25 has fractions and a sign that a save through whole numbers would lose,
    // yet it is exact as a float and can be compared for equality.
    const sRow rows[] = {
        {"the base", [this] { return new cPlainBuilding(tacticMap()); }, {"b"}, {5, 0, 3, 0, 1}, {}, {600, 300}, 0, 0,
            {}},
        {"the base on two points", [this] { return new cPlainBuilding(tacticMap()); }, {"b", "c"}, {0, 1, 2, 3, 4},
            {1, 0, 0, 2, 0}, {612.5f, -7.25f}, 0, 0, {}},
        {"the wood mill", [&] { return create(OT_WOOD_MILL); }, {"c"}, {}, {}, {800, 300}, 1, 0, {}},
        {"the wood mill under way", [&] { return create(OT_WOOD_MILL); }, {"b"}, {}, {}, {600, 300}, 0, 0,
            {20, 0, 4, 0, 0}},
        {"the warehouse", [&] { return create(OT_WAREHOUSE); }, {"b"}, {0, 10, 20, 5, 0}, {0, 0, 2, 0, 0}, {600, 300},
            2, 1, {}},
        {"the warehouse not built", [&] { return create(OT_WAREHOUSE); }, {"c", "b"}, {}, {}, {800, 300}, 0, 0,
            {10, 0, 5, 0, 0}},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.kind);
        cBuilding* saved = row.make();
        ASSERT_NE(saved, nullptr);
        for (const std::string& name : row.points) {
            // The point's link to its building and the building's own list of points are set
            // separately. The list is what gets saved, in this order.
            ASSERT_TRUE(saved->initUnderWayPoint(index(name)));
            saved->getUnderPoints().push_back(index(name));
        }
        saved->getCargo() = row.stored;
        saved->getLockedCargo() = row.locked;
        saved->setMapPosition(row.position);
        // Null for the plain base, which has no level and no delivered goods. The same pointer
        // later decides whether the unit's 28 bytes are expected.
        auto* unit = dynamic_cast<cUpgradableBuilding*>(saved);
        if (unit) {
            unit->setUpgradeLevel(row.level);
            // The second value is the minimum level: it is read back below through getMinLevel and
            // as the unit's second Int.
            unit->setSecondValue(row.minLevel);
            unit->getDelivered().getCargo() = row.delivered;
        }
        const BYTES bytes = save(*saved);
        // One point gives 4 + 4 + 44 + 8 = 60 bytes and two give 64, so an upgradable building
        // takes 88 or 92.
        const std::size_t base = 4 + 4 * row.points.size() + 44 + 8;
        ASSERT_EQ(bytes.size(), base + (unit ? 28 : 0));
        EXPECT_EQ(intAt(bytes, 0), static_cast<Int>(row.points.size()));
        for (std::size_t k = 0; k < row.points.size(); ++k) EXPECT_EQ(intAt(bytes, 4 + 4 * k), index(row.points[k]));
        if (unit) {
            // The unit's part comes after all of the base's, so these offsets move with the number
            // of points: 60 and 64 for one point, 64 and 68 for two.
            EXPECT_EQ(intAt(bytes, base), row.level);
            EXPECT_EQ(intAt(bytes, base + 4), row.minLevel);
        }
        // The first object has to be gone before the second is made, since both claim the same way
        // points.
        discardAtOnce(saved, ENGINE_WHERE);

        cBuilding* loaded = row.make();
        cBufferReader reader(&bytes);
        loaded->loadBinState(reader);
        // Together the two checks fix the amount read: a load that takes too little leaves bytes
        // over, and one that takes too much reads short.
        EXPECT_TRUE(reader.atEnd());
        EXPECT_FALSE(reader.isShortRead());
        std::vector<Int> points;
        for (const std::string& name : row.points) points.push_back(index(name));
        EXPECT_EQ(loaded->getUnderPoints(), points);
        // No one calls initUnderWayPoint for the loaded object, so the load itself must have tied
        // the points to it.
        for (Int point : points) EXPECT_EQ(tacticMap()->getPoints()[static_cast<std::size_t>(point)].building, loaded);
        EXPECT_EQ(loaded->getCargo(), row.stored);
        EXPECT_EQ(loaded->getLockedCargo(), row.locked);
        EXPECT_EQ(loaded->getMapPosition(), row.position);
        if (auto* restored = dynamic_cast<cUpgradableBuilding*>(loaded)) {
            EXPECT_EQ(restored->getUpgradeLevel(), row.level);
            EXPECT_EQ(restored->getMinLevel(), row.minLevel);
            EXPECT_EQ(restored->getDelivered().getCargo(), row.delivered);
        }
        // This also covers the saved bytes that no getter above has compared.
        EXPECT_EQ(save(*loaded), bytes);
        discardAtOnce(loaded, ENGINE_WHERE);
    }
}

// The level's stores at several levels with their goods, and a unit with goods delivered; nothing
// locked, as a restore folds locked goods back into store.
TEST_F(BuildingBinaryStateTest, ALevelSavedBuiltAgainAndSavedGivesTheSameBytes) {
    cBuilding* warehouse = dynamic_cast<cBuilding*>(cLevelObject::create(OT_WAREHOUSE, tacticMap()));
    cBuilding* mill = dynamic_cast<cBuilding*>(cLevelObject::create(OT_WOOD_MILL, tacticMap()));
    ASSERT_TRUE(warehouse && mill);
    warehouse->loadXmlState(
        TestSupport::parseXml("<B Level='1' Position='600,300' Food='7' Wood='12'><Points><Point index='" +
            std::to_string(index("b")) + "'/></Points></B>")
            .get());
    mill->loadXmlState(TestSupport::parseXml(
        "<B Level='0' Position='800,300'><Points><Point index='" + std::to_string(index("c")) + "'/></Points></B>")
                           .get());
    // Delivered by hand after the XML state is loaded, so the save holds a step under way: 10
    // money and 2 wood at level 0.
    dynamic_cast<cUpgradableBuilding*>(mill)->getDelivered().getCargo() = sResourceCargo(10, 0, 2, 0, 0);
    for (cBuilding* building : {warehouse, mill}) building->setInitState();
    tacticMap()->updateView(false);
    rebaseLedger();
    ASSERT_TRUE(frames(3));

    BYTES first;
    tacticMap()->deleteTemporaryObjects();
    tacticMap()->writeBinLevel(first);
    // The start point counts its initial states, one more after the restore: its own state is
    // compared through a save of it alone.
    const BYTES startBefore = save(*building("start"));
    tacticMap()->clear();
    // Frees the old level's discarded objects now, before the new ones are built from the bytes.
    cScavenger::free();
    cBufferReader reader(&first);
    tacticMap()->readBinLevel(reader);
    tacticMap()->generateConnectionMap();
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.isShortRead());
    // The start point, the warehouse and the mill.
    EXPECT_EQ(tacticMap()->getBuildingSet().size(), 3u);
    ASSERT_NE(tacticMap()->getStartPoint(), nullptr);
    const BYTES startAfter = save(*tacticMap()->getStartPoint());
    // Equal sizes let the start point's new bytes replace the old ones in place without moving
    // what follows.
    ASSERT_EQ(startAfter.size(), startBefore.size());

    BYTES expected = first;
    // The start point's own save must appear unchanged inside the level's save. If it is not found
    // there is nothing to replace, and the comparison below would mean nothing.
    const auto at = std::search(expected.begin(), expected.end(), startBefore.begin(), startBefore.end());
    ASSERT_NE(at, expected.end());
    std::copy(startAfter.begin(), startAfter.end(), at);
    BYTES second;
    tacticMap()->writeBinLevel(second);
    // Only the start point's stretch was replaced, so any other byte that differs after the
    // restore fails here.
    EXPECT_EQ(second, expected);
}

} // namespace
