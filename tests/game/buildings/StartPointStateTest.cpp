// The start point's binary state: its part of 44 bytes after the building's, saved, loaded into a
// fresh start point and saved again to the same bytes but the init count, one more per restore; a
// damaged angle refused; and level 0 restored after its caravan came: no caravan and nobody born
// again.
#include "game/buildings/StartPoint.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "engine/ui/Scavenger.h"
#include "support/SavedLevelFixture.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace Engine;
using namespace TestSupport;

namespace {

using BYTES = std::vector<unsigned char>;

// Works on start points made beside the level's own, so that a state can be written and read back
// without touching the one in play. The bytes go through save() and load() alone, and intAt() and
// putAt() reach into them at fixed offsets, so these tests must change together with the order or
// width of any saved field.
class StartPointStateTest : public cTinyLevel {
protected:
    void SetUp() override {
        cTinyLevel::SetUp();
        point("s", Vector2(200, 300));
        point("t", Vector2(400, 300));
        arc("s", "t");
        enter();
    }
    // Made by object type as a level makes its objects; the cast gives null if the factory returns
    // another class. The caller has to discard the object.
    cStartPoint* fresh() { return dynamic_cast<cStartPoint*>(cLevelObject::create(OT_START_POINT, tacticMap())); }
    static BYTES save(cStartPoint& _start) {
        BYTES bytes;
        cBufferWriter writer(&bytes);
        _start.saveBinState(writer);
        return bytes;
    }
    static void load(cStartPoint& _start, const BYTES& _bytes) {
        cBufferReader reader(&_bytes);
        _start.loadBinState(reader);
    }
    // Copied with memcpy because a byte offset need not be aligned for an Int. Nothing checks the
    // range: _at + 4 must not pass the end of the bytes.
    static Int intAt(const BYTES& _bytes, std::size_t _at) {
        Int value = 0;
        std::memcpy(&value, &_bytes[_at], 4);
        return value;
    }
    // Overwrites four bytes whatever their type, so it serves for the Int count as well as for the
    // Float angle.
    static void putAt(BYTES& _bytes, std::size_t _at, const void* _value) { std::memcpy(&_bytes[_at], _value, 4); }
};

// Each row fills a start point, checks where its fields land in the bytes and then restores it
// twice. The start point's part holds the previous level at 0, the men at 4, their maximum at 8,
// the init count at 12, the angle at 16 and the men born at 40.
TEST_F(StartPointStateTest, ItsPartFollowsTheBuildingsAndComesBackWithOneMoreInitialState) {
    struct sRow {
        const char* what;
        Int prevLevel, men, maxMen, initCount;
        Float angle;
        sResourceCargo cost;
        Int born;
    };
    // The two rows differ in every field, so a field that is skipped or swapped with another shows
    // up in at least one of them.
    const sRow rows[] = {
        {"a first level before its men", -1, 3, 8, 1, 3.1415927f, {10, 0, 0, 0, 0}, 0},
        {"a later level after its men", 0, 5, 0, 4, -0.75f, {20, 1, 2, 3, 4}, 1},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.what);
        cStartPoint* saved = fresh();
        ASSERT_NE(saved, nullptr);
        // Exactly one point is put under the building: the list then takes 4 bytes for its count
        // and 4 for its index, which the offset of the start point's part below counts on.
        ASSERT_TRUE(saved->initUnderWayPoint(index("t")));
        saved->getUnderPoints().push_back(index("t"));
        saved->getCargo() = sResourceCargo(7, 0, 3, 0, 0);
        saved->setMapPosition(Vector2(400, 300));
        saved->setPrevLevel(row.prevLevel);
        saved->setMenAmount(row.men);
        saved->setMaxAmount(row.maxMen);
        saved->setBridgeAngle(row.angle);
        saved->setManCost(row.cost);
        saved->setMenBorn(row.born);
        // The count cannot be set directly; each call adds one, so four calls leave the 4 of the
        // second row.
        for (Int k = 0; k < row.initCount; ++k) saved->setInitState();
        const BYTES bytes = save(*saved);
        // The building's count, point, store and position, then the start point's 44 bytes.
        const std::size_t own = 4 + 4 + 44 + 8;
        ASSERT_EQ(bytes.size(), own + 44);
        EXPECT_EQ(intAt(bytes, own), row.prevLevel);
        EXPECT_EQ(intAt(bytes, own + 4), row.men);
        EXPECT_EQ(intAt(bytes, own + 8), row.maxMen);
        EXPECT_EQ(intAt(bytes, own + 12), row.initCount);
        EXPECT_EQ(intAt(bytes, own + 40), row.born);
        discardAtOnce(saved, ENGINE_WHERE);
        cScavenger::free();

        // Restored twice: one more initial state each time, the rest the same bytes.
        BYTES expected = bytes;
        // The second pass loads what the first one expected, so the count goes on growing: a row
        // saved with 1 must come back with 2 and then 3. Only those four bytes are patched before
        // the comparison, so a change in any other byte fails.
        for (Int restore = 1; restore <= 2; ++restore) {
            cStartPoint* loaded = fresh();
            load(*loaded, expected);
            loaded->setInitState();
            const Int count = row.initCount + restore;
            EXPECT_EQ(loaded->getInitCount(), count);
            putAt(expected, own + 12, &count);
            const BYTES again = save(*loaded);
            EXPECT_EQ(again, expected);
            EXPECT_EQ(loaded->getMenBorn(), row.born);
            EXPECT_EQ(loaded->getManCost(), row.cost);
            loaded->clearUnderPoints();
            discardAtOnce(loaded, ENGINE_WHERE);
            cScavenger::free();
        }
    }
}

// Takes a valid state from the level's own start point and spoils only its angle, so the refusal
// can have no other cause.
TEST_F(StartPointStateTest, AnAngleThatIsNotFiniteIsADamagedState) {
    cStartPoint* start = tacticMap()->getStartPoint();
    BYTES bytes = save(*start);
    const Float nan = std::numeric_limits<Float>::quiet_NaN();
    // Counted from the end, so the offset holds however many points the building's part lists
    // before the last 44 bytes.
    putAt(bytes, bytes.size() - 44 + 16, &nan);
    cStartPoint* loaded = fresh();
    try {
        load(*loaded, bytes);
        ADD_FAILURE() << "a start point along no direction was loaded";
    } catch (const String& _error) {
        EXPECT_NE(_error.find("angle is not finite"), String::npos) << _error;
    }
    // The object outlives the refused load and is still this test's to take down.
    loaded->clearUnderPoints();
    discardAtOnce(loaded, ENGINE_WHERE);
}

class StartPointRestoreTest : public cSavedLevelFixture {
protected:
    // The level's zoom-in run to its end, then a few seconds of play.
    void zoomAndPlay() {
        while (m_level->isZoomingIn()) m_level->rollIncreaseEffect(0.25f);
        for (Int k = 0; k < 120; ++k) frame();
    }
};

// The caravan's men are already born when the state is saved. The bytes are compared before
// zoomAndPlay(), because play may change them; the play then gives a caravan wrongly sent again
// the time to show itself or to bring men.
TEST_F(StartPointRestoreTest, ALevelRestoredAfterItsMenWereBornShowsNoCaravanAndBirthsNobody) {
    enter();
    const cStartPoint* start = m_level->getStartPoint();
    ASSERT_EQ(start->getMenBorn(), 1);
    const std::size_t men = m_level->getMen().size();
    const BYTES first = saved();
    ASSERT_TRUE(restore());
    EXPECT_EQ(saved(), restoredForm(first));
    zoomAndPlay();
    // Fetched again, since the pointer taken before restore() belongs to the level as it was then.
    start = m_level->getStartPoint();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getMenBorn(), 1);
    EXPECT_FALSE(start->isArriving());
    EXPECT_FALSE(start->getCaravan()->getVisible());
    EXPECT_EQ(m_level->getMen().size(), men);
}

} // namespace
