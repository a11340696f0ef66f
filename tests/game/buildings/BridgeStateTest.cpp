// The exit bridge's saved state: its part after the upgradable building's (bridge number, cargo
// records of 36 bytes each, next level, angle, loaded short, the three times) saved, loaded into a
// fresh bridge and saved again to the same bytes; damaged parts and parts cut at every byte
// refused; level 0 restored with its caravan closed or loaded, and from its file when the bridge's
// state is damaged; a level file whose bridge has two records.
#include "game/buildings/BridgeFixture.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "engine/core/Profile.h"
#include "game/services/ClickBinding.h"
#include "game/shell/Game.h"
#include "support/SavedLevelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace Engine;
using namespace TestSupport;

namespace {

using BYTES = std::vector<unsigned char>;

// The bridge's own part, from the end: elapsed, silver and gold time, the loaded short, the angle,
// the next level, then the records and before them their count and the bridge number.
constexpr std::size_t kTailBytes = 4 + 4 + 2 + 4 + 4 + 4;
constexpr std::size_t kRecordBytes = 36;

BYTES save(cBridge& _bridge) {
    BYTES bytes;
    cBufferWriter writer(&bytes);
    _bridge.saveBinState(writer);
    return bytes;
}
void load(cBridge& _bridge, const BYTES& _bytes) {
    cBufferReader reader(&_bytes);
    _bridge.loadBinState(reader);
}
template <class T>
T valueAt(const BYTES& _bytes, std::size_t _at) {
    T value{};
    std::memcpy(&value, &_bytes[_at], sizeof(T));
    return value;
}
template <class T>
void putAt(BYTES& _bytes, std::size_t _at, T _value) {
    std::memcpy(&_bytes[_at], &_value, sizeof(T));
}
// Where the bridge's record count stands in its saved part of that many records.
std::size_t countAt(const BYTES& _part, std::size_t _records) {
    return _part.size() - kTailBytes - _records * kRecordBytes - 4;
}
std::size_t countAt(std::size_t _part_size, std::size_t _records) {
    return _part_size - kTailBytes - _records * kRecordBytes - 4;
}
// The damaged forms of a bridge's saved part (which starts at _at of the bytes), each named.
std::vector<std::pair<std::string, BYTES>> damagedForms(
    const BYTES& _bytes, std::size_t _at, std::size_t _part_size, std::size_t _records, std::size_t _level_at) {
    std::vector<std::pair<std::string, BYTES>> out;
    const std::size_t count = _at + countAt(_part_size, _records);
    for (Int records : {0, 2, 65, 1000000, -1}) {
        BYTES bytes = _bytes;
        putAt<Int>(bytes, count, records);
        out.emplace_back(std::to_string(records) + " records", bytes);
    }
    // The states the stand-in wrote: no records at all.
    BYTES standIn(_bytes.begin(), _bytes.begin() + static_cast<std::ptrdiff_t>(count));
    standIn.resize(count + 4, 0);
    standIn.insert(
        standIn.end(), _bytes.begin() + static_cast<std::ptrdiff_t>(count + 4 + _records * kRecordBytes), _bytes.end());
    out.emplace_back("the stand-in's state without records", standIn);
    BYTES level = _bytes;
    putAt<Int>(level, _level_at, 3);
    out.emplace_back("unit level 3", level);
    BYTES angle = _bytes;
    putAt<Float>(angle, _at + _part_size - kTailBytes + 4, std::numeric_limits<Float>::quiet_NaN());
    out.emplace_back("an angle that is not a number", angle);
    return out;
}

class BridgeStateTest : public cBridgeLevel {
protected:
    cBridge* fresh() { return dynamic_cast<cBridge*>(cLevelObject::create(OT_BRIDGE, tacticMap())); }
    // The unit's level in the bridge's saved part: after the building's part, its first Int.
    static std::size_t levelAt(const BYTES& _part, std::size_t _records) {
        // The unit's 28 bytes (level, lowest level, five delivered amounts) end where the bridge
        // number starts.
        return countAt(_part, _records) - 4 - 28;
    }
};

TEST_F(BridgeStateTest, ItsPartComesBackToTheSameBytes) {
    struct sRow {
        const char* what;
        Int level;
        Bool loaded;
        Float elapsed;
    };
    const sRow rows[] = {
        {"empty, the clock running", 0, false, 12.5f}, {"closed", 1, false, 250}, {"loaded", 2, true, 400}};
    sBridgeSpec spec;
    spec.number = 2;
    spec.next = 3;
    spec.degrees = 30;
    spec.gold = 120;
    spec.silver = 60;
    spec.records.push_back({bridgeCargo(1, 2, 3, 4, 5), 2});
    enterWith(spec);
    cBridge* b = bridge();
    const std::size_t records = spec.records.size();
    ASSERT_EQ(b->getLevels().size(), records);
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.what);
        b->setUpgradeLevel(row.level);
        b->setLoaded(row.loaded);
        b->setElapsedTime(row.elapsed);
        const BYTES bytes = save(*b);
        ASSERT_GT(bytes.size(), kTailBytes + records * kRecordBytes + 8);
        const std::size_t tail = bytes.size() - kTailBytes;
        EXPECT_EQ(valueAt<Int>(bytes, countAt(bytes, records)), static_cast<Int>(records));
        EXPECT_EQ(valueAt<Int>(bytes, countAt(bytes, records) - 4), 2);
        EXPECT_EQ(valueAt<Int>(bytes, levelAt(bytes, records)), row.level);
        // The fourth record: number 3, time 0, men 2, capacity 0, then money to iron.
        const std::size_t fourth = countAt(bytes, records) + 4 + 3 * kRecordBytes;
        EXPECT_EQ(valueAt<Int>(bytes, fourth), 3);
        EXPECT_EQ(valueAt<Int>(bytes, fourth + 8), 2);
        EXPECT_EQ(valueAt<Int>(bytes, fourth + 16 + 4 * 4), 5);
        EXPECT_EQ(valueAt<Int>(bytes, tail), 3);
        EXPECT_NEAR(valueAt<Float>(bytes, tail + 4), 30 * 0.017453292f, 1e-6f);
        EXPECT_EQ(valueAt<short>(bytes, tail + 8), row.loaded ? 1 : 0);
        EXPECT_EQ(valueAt<Float>(bytes, tail + 10), 120);
        EXPECT_EQ(valueAt<Float>(bytes, tail + 14), 60);
        EXPECT_EQ(valueAt<Float>(bytes, tail + 18), row.elapsed);

        cBridge* restored = fresh();
        ASSERT_NE(restored, nullptr);
        load(*restored, bytes);
        EXPECT_EQ(restored->getLevels().size(), records);
        EXPECT_EQ(restored->getNextLevel(), 3);
        EXPECT_EQ(restored->isLoaded(), row.loaded);
        EXPECT_EQ(save(*restored), bytes);
        restored->onLevelClear();
        discard(restored, ENGINE_WHERE);
    }
}

TEST_F(BridgeStateTest, ADamagedPartOrOneCutAtAnyByteIsRefused) {
    enterWith();
    cBridge* b = bridge();
    const BYTES bytes = save(*b);
    const std::size_t records = b->getLevels().size();
    for (const auto& [what, damaged] : damagedForms(bytes, 0, bytes.size(), records, levelAt(bytes, records))) {
        SCOPED_TRACE(what);
        cBridge* restored = fresh();
        try {
            load(*restored, damaged);
            ADD_FAILURE() << "loaded";
        } catch (const String& _text) {
            EXPECT_EQ(_text.find("Damaged level state"), 0u) << _text;
        }
        restored->onLevelClear();
        discard(restored, ENGINE_WHERE);
    }
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        cBridge* restored = fresh();
        EXPECT_ANY_THROW(load(*restored, BYTES(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length))));
        restored->onLevelClear();
        discard(restored, ENGINE_WHERE);
    }
    EXPECT_TRUE(frame());
}

TEST_F(BridgeStateTest, ALevelFileWhoseBridgeHasTwoRecordsFailsWithItsMessage) {
    sBridgeSpec spec;
    spec.records.resize(2);
    placeBridge(spec);
    point("start", Vector2(100, 40));
    startPoint("start");
    writeLevels(levelElement());
    enterLevel(false);
    ASSERT_EQ(Platform::Headless::windows().m_messageBoxes.size(), 1u);
    const String text = Platform::Headless::windows().m_messageBoxes.back().text;
    for (const std::string& word : {std::string("\"LevelMap.lvl\", level 0"), std::string("\"Type\" 14"),
             "point " + std::to_string(index("B")), std::string("2 cargo records")})
        EXPECT_NE(text.find(word), String::npos) << word << " in " << text;
    EXPECT_TRUE(tacticMap()->getNotRunning());
}

// ---- level 0 restored -------------------------------------------------------------------------------

class BridgeRestoreTest : public cSavedLevelFixture {
protected:
    void SetUp() override {
        cSavedLevelFixture::SetUp();
        // The bound clicks run only with a tutorial manager.
        if (!cTutorialManager::instance()) new cTutorialManager();
    }
    cBridge* bridge() { return dynamic_cast<cBridge*>(ofType(OT_BRIDGE)); }
    static BYTES partOf(cBridge& _bridge) { return save(_bridge); }
    // Where the bridge's part starts in the level's state.
    static std::size_t find(const BYTES& _whole, const BYTES& _part) {
        const auto it = std::search(_whole.begin(), _whole.end(), _part.begin(), _part.end());
        EXPECT_NE(it, _whole.end()) << "no bridge in the state";
        return static_cast<std::size_t>(it - _whole.begin());
    }
    std::size_t tipRequests(Int _tip) {
        std::size_t out = 0;
        for (const cTutorialManager::sShowRequest& request : cTutorialManager::instance()->getShowRequests())
            if (request.tip == _tip) ++out;
        return out;
    }
};

TEST_F(BridgeRestoreTest, ClosedTheCaravanStandsOnItsLastFrameAndAClickLoadsIt) {
    enter();
    cBridge* b = bridge();
    ASSERT_NE(b, nullptr);
    ASSERT_GE(b->getLevels().size(), 3u);
    b->setUpgradeLevel(cBridge::LEVEL_CLOSED);
    saved();
    ASSERT_TRUE(restore());
    b = bridge();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getUpgradeLevel(), cBridge::LEVEL_CLOSED);
    const cBridge::CARAVAN* caravan = b->getCaravan();
    EXPECT_NEAR(caravan->getAnimTime(), caravan->getAnimLength() - 0.01f, 1e-4f);
    // The click loads the caravan: the building's click would ask for the road (tip 31) on this
    // unconnected bridge.
    ASSERT_FALSE(b->isPlayerConnected());
    const std::size_t asked = tipRequests(31);
    onBoundViewClick(b);
    EXPECT_EQ(tipRequests(31), asked);
    b->setUpgradeLevel(cBridge::LEVEL_EMPTY);
    bindClickHandler(&cBridge::onClick, b);
    onBoundViewClick(b);
    EXPECT_EQ(tipRequests(31), asked + 1);
}

TEST_F(BridgeRestoreTest, LoadedTheCaravanIsGoneThePiecesAreUsableAndAClickOpensTheNextLevel) {
    enter();
    cBridge* b = bridge();
    ASSERT_NE(b, nullptr);
    b->setUpgradeLevel(cBridge::LEVEL_LOADED);
    b->setLoaded(true);
    saved();
    ASSERT_TRUE(restore());
    b = bridge();
    ASSERT_NE(b, nullptr);
    b->updateView(false);
    EXPECT_TRUE(b->isLoaded());
    EXPECT_FALSE(b->getCaravan()->getVisible());
    ASSERT_GE(b->getTiles().size(), 2u);
    for (const auto& tile : b->getTiles()) {
        EXPECT_TRUE(tile->isEnabled());
        EXPECT_TRUE(tile->getVisible());
    }
    EXPECT_TRUE(b->getBridgeBase()->getUsable());
    EXPECT_FALSE(profileFlags[getStaticString("LevelOpen", 1)]);
    onBoundViewClick(b->getGates());
    EXPECT_TRUE(m_level->getLevelCompleted());
    EXPECT_TRUE(profileFlags[getStaticString("LevelOpen", 1)]);
}

TEST_F(BridgeRestoreTest, ADamagedBridgeStateStartsTheLevelFromItsFile) {
    enter();
    cBridge* b = bridge();
    ASSERT_NE(b, nullptr);
    const std::size_t records = b->getLevels().size();
    const BYTES part = partOf(*b);
    const BYTES whole = saved();
    const std::size_t at = find(whole, part);
    // The unit's level: 28 bytes of the unit before the bridge number.
    const std::size_t levelAt = at + countAt(part, records) - 4 - 28;
    std::vector<std::pair<std::string, BYTES>> damaged = damagedForms(whole, at, part.size(), records, levelAt);
    // Cut inside the count, a record and the times.
    for (std::size_t length :
        {countAt(part, records) + 2, countAt(part, records) + 4 + kRecordBytes + 7, part.size() - 3})
        damaged.emplace_back("cut at " + std::to_string(length),
            BYTES(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(at + length)));
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        setSaved(bytes);
        const std::size_t before = errorLines().size();
        EXPECT_FALSE(restore());
        EXPECT_TRUE(m_level->getBuildingSet().empty());
        ASSERT_EQ(errorLines().size(), before + 1);
        EXPECT_NE(errorLines().back().find("the level starts from its level file"), std::string::npos);
        // Entered, the level starts from its file: the bridge empty, its records the file's.
        leave();
        m_level->initialize(false);
        cBridge* again = bridge();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getUpgradeLevel(), cBridge::LEVEL_EMPTY);
        EXPECT_EQ(again->getLevels().size(), records);
    }
}

} // namespace
