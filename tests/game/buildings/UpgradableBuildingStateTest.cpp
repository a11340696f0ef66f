// The upgradable building's level and lowest level against the records of its kind: in the level
// file (a level outside them fails the level, naming the file, the level and the building; the
// enemy catapult passes), and in the saved state of the shipped level 0 (a level, lowest level or
// delivered amount that cannot be true, or a cut in the building's bytes, starts the level from its
// file with a line in the error log; an enemy catapult saved at level 1 comes back).
#include "game/buildings/UpgradableBuilding.h"

#include "engine/core/Profile.h"
#include "engine/ui/Letter.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/EnemyCatapult.h"
#include "game/buildings/Warehouse.h"
#include "game/level/LevelObject.h"
#include "game/level/LevelState.h"
#include "game/level/TacticMap.h"
#include "game/level/graph/ObjectType.h"
#include "game/shell/Game.h"
#include "game/shell/StrategicMap.h"
#include "platform/headless/Headless.h"
#include "support/SavedLevelFixture.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace Engine;
using namespace TestSupport;

namespace {

// ---- the level file ---------------------------------------------------------------------------------

class UpgradableBuildingLevelFileTest : public cTinyLevel {
protected:
    // Two points on a road, the start point on the first, one building on the second with that
    // entry's attributes.
    static std::string levelWith(Int _type, const std::string& _attributes) {
        return "<Level Size='1600,600'><Points><Point Pos='100,300'/><Point Pos='400,300'/></Points>"
               "<Arcs><Arc p1='0' p2='1' Type='1'/></Arcs><Buildings>"
               "<Building Type='8' Position='100,300' Capacity='100' MenAmount='0' MaxAmount='0' PrevLevel='-1'>"
               "<Points><Point index='0'/></Points></Building>"
               "<Building Type='" +
            std::to_string(_type) + "' Position='400,300' " + _attributes +
            "><Points><Point index='1'/></Points></Building></Buildings></Level>";
    }
};

TEST_F(UpgradableBuildingLevelFileTest, ALevelOrLowestLevelOutsideTheRecordsFailsTheLevelNamingIt) {
    struct sRow {
        const char* attributes;
        const char* reason;
    };
    // The warehouse has four records: levels 0 to 3.
    const sRow rows[] = {
        {"Level='4'", "\"Level\" 4 is outside the 4 levels of its kind (0 to 3)"},
        {"Level='-1'", "\"Level\" -1 is outside"},
        {"Level='2' MinLevel='-1'", "\"MinLevel\" -1 is outside the 4 levels"},
        {"Level='2' MinLevel='4'", "\"MinLevel\" 4 is outside"},
    };
    auto& boxes = Platform::Headless::windows().m_messageBoxes;
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.attributes);
        boxes.clear();
        writeLevels(levelWith(OT_WAREHOUSE, row.attributes));
        enterLevel(false);
        ASSERT_EQ(boxes.size(), 1u);
        const std::string& text = boxes.back().text;
        EXPECT_EQ(text.rfind("\"LevelMap.lvl\", level 0, the building of \"Type\" 9 on point 1: ", 0), 0u) << text;
        EXPECT_NE(text.find(row.reason), std::string::npos) << text;
        EXPECT_TRUE(tacticMap()->getBuildingSet().empty());
        EXPECT_TRUE(tacticMap()->getPoints().empty());
    }
    boxes.clear();
}

TEST_F(UpgradableBuildingLevelFileTest, GoodLevelsAndTheEnemyCatapultPass) {
    struct sRow {
        Int type;
        const char* attributes;
        Int level, minLevel;
    };
    const sRow rows[] = {
        {OT_WAREHOUSE, "Level='0'", 0, 0},
        {OT_WAREHOUSE, "Level='3' MinLevel='3'", 3, 3},
        {OT_WAREHOUSE, "", 0, 0},
        // No records, and level 1 whatever the entry says.
        {OT_ENEMY_CATAPULT, "Level='1'", 1, 0},
        {OT_ENEMY_CATAPULT, "Level='7' MinLevel='-2'", 1, -2},
    };
    auto& boxes = Platform::Headless::windows().m_messageBoxes;
    for (const sRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.type) + " " + row.attributes);
        boxes.clear();
        writeLevels(levelWith(row.type, row.attributes));
        enterLevel(false);
        ASSERT_TRUE(boxes.empty()) << boxes.back().text;
        auto* building = dynamic_cast<cUpgradableBuilding*>(tacticMap()->getPointObjects(1, nullptr));
        ASSERT_NE(building, nullptr);
        EXPECT_EQ(building->getType(), row.type);
        EXPECT_EQ(building->getUpgradeLevel(), row.level);
        EXPECT_EQ(building->getMinLevel(), row.minLevel);
        tacticMap()->clear();
        cScavenger::free();
    }
}

// ---- the saved state --------------------------------------------------------------------------------

class UpgradableBuildingSavedStateTest : public cSavedLevelFixture {
protected:
    // Where the record of the building of that type on that point starts (its type id): its
    // under-point count 1, the point, the store's 44 bytes and the position, then the unit's
    // level and lowest level.
    static std::size_t recordOf(const BYTES& _bytes, Int _type, Int _point, Int _level) {
        for (std::size_t at = 0; at + 92 <= _bytes.size(); ++at)
            if (getInt(_bytes, at) == _type && getInt(_bytes, at + 4) == 1 && getInt(_bytes, at + 8) == _point &&
                getInt(_bytes, at + kLevelAt) == _level)
                return at;
        ADD_FAILURE() << "no building of type " << _type << " on point " << _point << " in the state";
        return 0;
    }
    static BYTES record(const BYTES& _bytes, std::size_t _at) {
        return BYTES(_bytes.begin() + static_cast<std::ptrdiff_t>(_at),
            _bytes.begin() + static_cast<std::ptrdiff_t>(_at + kRecordBytes));
    }

    // From the type id: the type, one under point, the store, the position.
    static constexpr std::size_t kLevelAt = 4 + 4 + 4 + 44 + 8;
    static constexpr std::size_t kRecordBytes = kLevelAt + 28;
};

TEST_F(UpgradableBuildingSavedStateTest, ALevelLowestLevelOrDeliveredAmountThatCannotBeTrueStartsTheLevelFromItsFile) {
    enter();
    cBuilding* warehouse = ofType(OT_WAREHOUSE);
    ASSERT_NE(warehouse, nullptr);
    const Int point = warehouse->getUnderPointIndex();
    const BYTES whole = saved();
    const std::size_t at = recordOf(whole, OT_WAREHOUSE, point, 1);
    // Sound, it comes back to the same record.
    ASSERT_TRUE(restore());
    const BYTES again = saved();
    const std::size_t atAgain = recordOf(again, OT_WAREHOUSE, point, 1);
    ASSERT_EQ(record(again, atAgain), record(whole, at));

    struct sRow {
        const char* fault;
        std::size_t at;
        Int value;
        const char* reason;
    };
    const sRow rows[] = {
        {"level 4 of 4 records", kLevelAt, 4, "\"Level\" 4 is outside the 4 levels of its kind (0 to 3)"},
        {"level -1", kLevelAt, -1, "\"Level\" -1 is outside"},
        {"lowest level 4", kLevelAt + 4, 4, "\"MinLevel\" 4 is outside"},
        {"lowest level -1", kLevelAt + 4, -1, "\"MinLevel\" -1 is outside"},
        {"-5 wood delivered", kLevelAt + 8 + 8, -5, "-5 goods of type 2 were delivered"},
    };
    const std::string building = "the building of type 9 on point " + std::to_string(point);
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.fault);
        BYTES bytes = whole;
        putInt(bytes, at + row.at, row.value);
        setSaved(bytes);
        const std::size_t before = errorLines().size();
        EXPECT_FALSE(restore());
        EXPECT_TRUE(m_level->getBuildingSet().empty());
        ASSERT_EQ(errorLines().size(), before + 1);
        const std::string line = errorLines().back();
        EXPECT_NE(line.find("level 0"), std::string::npos) << line;
        EXPECT_NE(line.find(building + ": " + row.reason), std::string::npos) << line;
        EXPECT_EQ(game()->getLevelState(0)->getBytes(), bytes);
    }

    // Entered, the level starts from its file: the warehouse at its level 1 of the file.
    BYTES bytes = whole;
    putInt(bytes, at + kLevelAt, 9);
    setSaved(bytes);
    leave();
    m_level->initialize(false);
    auto* fresh = dynamic_cast<cUpgradableBuilding*>(ofType(OT_WAREHOUSE));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getUpgradeLevel(), 1);
    EXPECT_NE(errorLines().back().find("the level starts from its level file"), std::string::npos);
}

TEST_F(UpgradableBuildingSavedStateTest, EveryCutInsideTheWarehousesRecordStartsTheLevelFromItsFile) {
    enter();
    cBuilding* warehouse = ofType(OT_WAREHOUSE);
    ASSERT_NE(warehouse, nullptr);
    const BYTES whole = saved();
    const std::size_t at = recordOf(whole, OT_WAREHOUSE, warehouse->getUnderPointIndex(), 1);
    for (std::size_t length = at; length <= at + kRecordBytes; ++length) {
        SCOPED_TRACE(length);
        setSaved(BYTES(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        const std::size_t before = errorLines().size();
        EXPECT_FALSE(restore());
        EXPECT_TRUE(m_level->getBuildingSet().empty());
        ASSERT_EQ(errorLines().size(), before + 1);
        EXPECT_NE(errorLines().back().find("level 0"), std::string::npos);
    }
}

TEST_F(UpgradableBuildingSavedStateTest, AnEnemyCatapultSavedAtLevelOneComesBackByteForByte) {
    enter();
    // On point 6, which nothing occupies.
    auto* catapult = dynamic_cast<cEnemyCatapult*>(cLevelObject::create(OT_ENEMY_CATAPULT, m_level));
    ASSERT_NE(catapult, nullptr);
    catapult->loadXmlState(
        parseXml("<Building Type='7' Position='1100,420' Level='1'><Points><Point index='6'/></Points></Building>")
            .get());
    catapult->setInitState();
    ASSERT_EQ(catapult->getUpgradeLevel(), 1);
    ASSERT_TRUE(catapult->getLevels().empty());
    const BYTES whole = saved();
    recordOf(whole, OT_ENEMY_CATAPULT, 6, 1);
    const std::size_t before = errorLines().size();
    ASSERT_TRUE(restore());
    EXPECT_EQ(errorLines().size(), before);
    auto* back = dynamic_cast<cEnemyCatapult*>(ofType(OT_ENEMY_CATAPULT));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getUpgradeLevel(), 1);
    EXPECT_EQ(back->getUnderPointIndex(), 6);
    // Saved again: the same record.
    const BYTES again = saved();
    const std::size_t at = recordOf(whole, OT_ENEMY_CATAPULT, 6, 1);
    const std::size_t atAgain = recordOf(again, OT_ENEMY_CATAPULT, 6, 1);
    EXPECT_EQ(record(again, atAgain), record(whole, at));
}

} // namespace
