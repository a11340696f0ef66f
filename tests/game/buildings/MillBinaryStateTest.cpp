// The mills' rows of the binary state: each kind saved, loaded into a fresh one and saved again
// gives the same bytes (the upgradable building's, the mill adding none) and comes back at its level
// with its goods and its level's capacity; and in the saved state of the shipped level 0, a wood
// mill whose level lies beyond its records, or a cut in its bytes, starts the level from its file.
#include "game/buildings/Mill.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "game/level/LevelObject.h"
#include "game/level/LevelState.h"
#include "game/level/graph/ObjectType.h"
#include "support/SavedLevelFixture.h"

#include "MillFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

using BYTES = std::vector<unsigned char>;

BYTES save(cBuilding& _building) {
    BYTES bytes;
    cBufferWriter writer(&bytes);
    _building.saveBinState(writer);
    return bytes;
}

class MillBinaryStateTest : public TestSupport::cMillLevel {
protected:
    void SetUp() override {
        cMillLevel::SetUp();
        point("S", Vector2(100, 300));
        point("M", Vector2(300, 300));
        arc("S", "M");
        startPoint("S");
        enter();
    }
};

TEST_F(MillBinaryStateTest, EachKindSavedLoadedAndSavedAgainGivesTheSameBytes) {
    struct sRow {
        Int type;
        Int level;
        sResourceCargo stored, delivered;
    };
    const sRow rows[] = {
        {OT_FOOD_MILL, 0, {}, {20, 0, 5, 0, 0}},
        {OT_WOOD_MILL, 3, {0, 0, 12, 0, 0}, {}},
        {OT_STONE_MILL, 5, {7, 0, 0, 50, 0}, {}},
        {OT_IRON_MILL, 1, {0, 0, 0, 0, 10}, {}},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.type);
        auto* saved = dynamic_cast<cMill*>(cLevelObject::create(row.type, tacticMap()));
        ASSERT_NE(saved, nullptr);
        saved->loadXmlState(TestSupport::parseXml("<B Level='" + std::to_string(row.level) +
            "' Position='300,300'><Points><Point index='" + std::to_string(index("M")) + "'/></Points></B>")
                                .get());
        saved->getCargo() = row.stored;
        saved->getDelivered().getCargo() = row.delivered;
        saved->setInitState();
        const BYTES bytes = save(*saved);
        // The upgradable building's record: the count, the point, the store, the position and
        // the unit's 28 bytes.
        EXPECT_EQ(bytes.size(), 4u + 4u + 44u + 8u + 28u);
        discardAtOnce(saved, ENGINE_WHERE);

        auto* loaded = dynamic_cast<cMill*>(cLevelObject::create(row.type, tacticMap()));
        ASSERT_NE(loaded, nullptr);
        cBufferReader reader(&bytes);
        loaded->loadBinState(reader);
        loaded->setInitState();
        EXPECT_TRUE(reader.atEnd());
        EXPECT_FALSE(reader.isShortRead());
        EXPECT_EQ(loaded->getUpgradeLevel(), row.level);
        EXPECT_EQ(loaded->getCargo(), row.stored);
        EXPECT_EQ(loaded->getDelivered().getCargo(), row.delivered);
        EXPECT_EQ(loaded->getCapacity(), loaded->getMillCapacity());
        EXPECT_EQ(loaded->getMiningState(), 0);
        EXPECT_EQ(save(*loaded), bytes);
        discardAtOnce(loaded, ENGINE_WHERE);
    }
    rebaseLedger();
}

class MillSavedStateTest : public TestSupport::cSavedLevelFixture {
protected:
    // Where the wood mill's record starts in the level's state: its type id, one under point, the
    // point, the store and the position come before the unit's level.
    static std::size_t recordOf(const BYTES& _bytes, Int _point, Int _level) {
        for (std::size_t at = 0; at + kRecordBytes <= _bytes.size(); ++at)
            if (getInt(_bytes, at) == OT_WOOD_MILL && getInt(_bytes, at + 4) == 1 && getInt(_bytes, at + 8) == _point &&
                getInt(_bytes, at + kLevelAt) == _level)
                return at;
        ADD_FAILURE() << "no wood mill on point " << _point << " in the state";
        return 0;
    }
    static constexpr std::size_t kLevelAt = 4 + 4 + 4 + 44 + 8;
    static constexpr std::size_t kRecordBytes = kLevelAt + 28;
};

TEST_F(MillSavedStateTest, AMillBeyondItsRecordsOrACutInItsBytesStartsTheLevelFromItsFile) {
    enter();
    auto* mill = dynamic_cast<cMill*>(ofType(OT_WOOD_MILL));
    ASSERT_NE(mill, nullptr);
    const Int point = mill->getUnderPointIndex();
    const Int level = mill->getUpgradeLevel();
    const Int records = static_cast<Int>(mill->getLevels().size());
    ASSERT_GT(records, 1);
    const BYTES whole = saved();
    const std::size_t at = recordOf(whole, point, level);
    // Sound, it comes back.
    ASSERT_TRUE(restore());
    ASSERT_NE(ofType(OT_WOOD_MILL), nullptr);

    std::vector<BYTES> damaged;
    BYTES beyond = whole;
    putInt(beyond, at + kLevelAt, records);
    damaged.push_back(beyond);
    for (std::size_t length : {at + 6, at + kLevelAt + 2, at + kRecordBytes - 1})
        damaged.push_back(BYTES(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
    for (const BYTES& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        setSaved(bytes);
        const std::size_t before = errorLines().size();
        EXPECT_FALSE(restore());
        EXPECT_TRUE(m_level->getBuildingSet().empty());
        ASSERT_EQ(errorLines().size(), before + 1);
        // Entered, the level starts from its file: the mill at the file's level.
        leave();
        m_level->initialize(false);
        auto* fresh = dynamic_cast<cMill*>(ofType(OT_WOOD_MILL));
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->getUpgradeLevel(), level);
        EXPECT_NE(errorLines().back().find("the level starts from its level file"), std::string::npos);
        leave();
    }
}

} // namespace
