// The cargo storage on the level screen's stand-in: capacity and money, removing more than is
// stored, the thief's order and its sound (memory audio device), the bar that counts money and its
// life, no bar, counts that never go below 0 or outside the five types, clearing, the 44-byte
// state, and a building's store read from its prototype.
#include "game/level/CargoStorage.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "game/buildings/Building.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "support/LevelFixture.h"

#include <filesystem>

using namespace Engine;
using TestSupport::parseXml;

namespace {

// Gives the last test a building to load a store into. The type is fixed at 9, and the inherited
// constructors let the test pass the map straight in.
class cTestBuilding : public cBuilding {
public:
    using cBuilding::cBuilding;
    Int getType() override { return 9; }
};

class CargoStorageTest : public TestSupport::cLevelFixture {
protected:
    // The level has to be started after the base set-up and before each test body, because the
    // building test uses m_map.
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
    }
    // The same element feeds a bare store and a building, so both tests read one description of
    // the bar.
    static std::string storeElement() {
        return TestSupport::readFile(std::filesystem::path(QUORVIN_FIXTURES) / "level/Store.xml");
    }
    // The argument order is also the type index: 0 money, 1 food, 2 wood, 3 stone, 4 iron. So
    // addResourceItems(2, 4) shows up as the third argument.
    static sResourceCargo cargo(Int _money, Int _food, Int _wood, Int _stone, Int _iron) {
        return sResourceCargo(_money, _food, _wood, _stone, _iron);
    }
};

TEST_F(CargoStorageTest, TheCapacityBoundsTheGoodsButNotTheMoneyAndAnOverFullStoreAddsNothing) {
    cCargoStorage store;
    store.setCapacity(10);
    EXPECT_EQ(store.addResourceItems(2, 4), 4);
    // 4 wood and 6 stone fill the 10 places exactly, so the next single wood is refused with 0.
    EXPECT_EQ(store.addResourceItems(3, 6), 6);
    EXPECT_EQ(store.addResourceItems(2, 1), 0);
    EXPECT_FALSE(store.hasFreeSpace());
    // Money takes no room: all 500 go into a store that is already full.
    EXPECT_EQ(store.addResourceItems(0, 500), 500);
    EXPECT_EQ(store.getCargo(), cargo(500, 0, 4, 6, 0));
    // Only part of a load fits.
    store.setCapacity(12);
    EXPECT_TRUE(store.hasFreeSpace());
    // 12 places less 10 goods leave 2, so 2 of the 5 food go in. The return value is the amount
    // accepted, not the amount asked for.
    EXPECT_EQ(store.addResourceItems(1, 5), 2);
    // A capacity lowered below the stock: nothing fits, and nothing is taken out.
    store.setCapacity(5);
    // With 12 goods and a capacity of 5 the free space would be -7. It must count as 0, or the add
    // would take goods out.
    EXPECT_EQ(store.addResourceItems(4, 3), 0);
    EXPECT_EQ(store.getCargo(), cargo(500, 2, 4, 6, 0));
}

TEST_F(CargoStorageTest, RemovingMoreThanIsStoredTakesWhatThereIsAndLeavesTheLockedGoods) {
    cCargoStorage store;
    store.setCapacity(20);
    store.addResourceItems(3, 4);
    store.lockResourceItems(3, 2);
    // A lock does not hold goods back: all 4 stone leave although 2 are locked. The locked count
    // is kept apart and stays at 2 until it is unlocked.
    EXPECT_EQ(store.removeResourceItems(3, 10), 4);
    EXPECT_EQ(store.getCargo()[3], 0);
    EXPECT_EQ(store.getLockedCargo()[3], 2);
    EXPECT_EQ(store.unlockResourceItems(3, 5), 2);
    EXPECT_EQ(store.getLockedCargo()[3], 0);
}

TEST_F(CargoStorageTest, AThiefTakesMoneyFirstThenTheGoodsInOrderAndTheSoundPlaysOnceWhenAnythingWasTaken) {
    cCargoStorage store;
    store.setCapacity(20);
    store.addResourceItems(0, 1);
    store.addResourceItems(2, 5);
    // The sound is checked as a difference from this count, so whatever already plays does not
    // matter.
    const std::size_t before = playing();
    // The 3 are taken in type order: the 1 money, no food as there is none, then 2 of the 5 wood.
    EXPECT_EQ(store.stealResourceItems(3), cargo(1, 0, 2, 0, 0));
    EXPECT_EQ(store.getCargo(), cargo(0, 0, 3, 0, 0));
    EXPECT_EQ(playing(), before + 1);

    cCargoStorage empty;
    // An empty store and a request for 0 both take nothing, and neither may start a second sound.
    EXPECT_EQ(empty.stealResourceItems(3), sResourceCargo());
    EXPECT_EQ(store.stealResourceItems(0), sResourceCargo());
    EXPECT_EQ(playing(), before + 1);
}

TEST_F(CargoStorageTest, NegativeAmountsAndTypesOutsideTheFiveMoveAndLockNothing) {
    cCargoStorage store;
    store.setCapacity(10);
    store.addResourceItems(2, 3);
    store.lockResourceItems(2, 2);
    // The nearest indices on either side of the valid range 0 to 4.
    for (Int type : {-1, 5}) {
        EXPECT_EQ(store.addResourceItems(type, 3), 0);
        EXPECT_EQ(store.removeResourceItems(type, 3), 0);
        EXPECT_EQ(store.unlockResourceItems(type, 3), 0);
        store.lockResourceItems(type, 3);
    }
    EXPECT_EQ(store.addResourceItems(2, -3), 0);
    EXPECT_EQ(store.addResourceItems(0, -3), 0);
    EXPECT_EQ(store.removeResourceItems(2, -3), 0);
    EXPECT_EQ(store.unlockResourceItems(2, -3), 0);
    store.lockResourceItems(2, -3);
    EXPECT_EQ(store.getCargo(), cargo(0, 0, 3, 0, 0));
    EXPECT_EQ(store.getLockedCargo(), cargo(0, 0, 2, 0, 0));

    // A stock or locked count below 0 (a damaged state) gives nothing back either.
    store.getCargo()[4] = -2;
    store.getLockedCargo()[4] = -2;
    EXPECT_EQ(store.removeResourceItems(4, 3), 0);
    EXPECT_EQ(store.unlockResourceItems(4, 3), 0);
    EXPECT_EQ(store.getCargo()[4], -2);
    EXPECT_EQ(store.getLockedCargo()[4], -2);
}

TEST_F(CargoStorageTest, TheBarHasNoParentStartsHiddenCountsMoneyAndGoesWithTheStoreAtTheFramesEnd) {
    auto store = std::make_unique<cCargoStorage>();
    store->loadXML(parseXml(storeElement()).get());
    cProgressFloatExt* bar = store->getCargoProgress();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent(), nullptr);
    EXPECT_FALSE(bar->getVisible());
    ASSERT_NE(bar->getBack(), nullptr);

    store->setCapacity(10);
    EXPECT_EQ(bar->m_maxValue, 10.0f);
    store->addResourceItems(1, 10);
    store->addResourceItems(0, 7);
    // The bar adds money to the goods, 10 + 7, and so may pass its maximum of 10, which follows
    // the capacity alone.
    EXPECT_EQ(bar->m_currentValue, 17.0f);
    store->removeResourceItems(1, 4);
    EXPECT_EQ(bar->m_currentValue, 13.0f);

    // Clearing empties the stored amounts, keeps the locked ones and shows 0.
    store->lockResourceItems(1, 3);
    store->clearCargo();
    EXPECT_EQ(store->getCargo(), sResourceCargo());
    EXPECT_EQ(store->getLockedCargo(), cargo(0, 3, 0, 0, 0));
    EXPECT_EQ(bar->m_currentValue, 0.0f);

    // The handles are taken while the store lives, since they must tell afterwards whether the bar
    // and its back picture still exist.
    const cViewHandle<cProgressFloatExt> handle(bar);
    const cViewHandle<cPicture> back(bar->getBack());
    store.reset();
    // Destroying the store only hides and disables the bar. It stays readable until the next frame
    // deletes it together with its back picture.
    ASSERT_TRUE(handle.isValid());
    EXPECT_FALSE(bar->getVisible());
    EXPECT_FALSE(bar->isEnabled());
    frame();
    EXPECT_FALSE(handle.isValid());
    EXPECT_FALSE(back.isValid());
}

TEST_F(CargoStorageTest, AStoreWithoutCargoProgressWorksWithoutABar) {
    cCargoStorage store;
    store.loadXML(parseXml("<Store/>").get());
    EXPECT_EQ(store.getCargoProgress(), nullptr);
    store.setCapacity(3);
    EXPECT_EQ(store.addResourceItems(1, 5), 3);
    // Both calls must cope with a null bar.
    store.updateCargoProgress();
    store.clearCargo();
    EXPECT_EQ(store.getCargo(), sResourceCargo());
}

TEST_F(CargoStorageTest, TheStateIs44BytesAndRoundTrips) {
    cCargoStorage store;
    store.setCapacity(30);
    store.addResourceItems(0, 99);
    store.addResourceItems(1, 2);
    store.addResourceItems(4, 7);
    store.lockResourceItems(4, 3);
    std::vector<unsigned char> bytes;
    cBufferWriter writer(&bytes);
    store.saveBinState(writer);
    // 44 bytes are eleven 4-byte numbers: five stored counts, five locked counts and the capacity.
    ASSERT_EQ(bytes.size(), 44u);

    cCargoStorage loaded;
    cBufferReader reader(&bytes);
    loaded.loadBinState(reader);
    EXPECT_EQ(loaded.getCargo(), cargo(99, 2, 0, 0, 7));
    EXPECT_EQ(loaded.getLockedCargo(), cargo(0, 0, 0, 0, 3));
    // No capacity was set on this store, so the 30 can only come from the state.
    EXPECT_EQ(loaded.getCapacity(), 30);
}

TEST_F(CargoStorageTest, ABuildingReadsItsStoreWithItsPrototypeAndStandsOnItsFirstPoint) {
    auto* building = new cTestBuilding(m_map);
    building->loadXML(parseXml(storeElement()).get());
    ASSERT_NE(building->getCargoProgress(), nullptr);
    EXPECT_FALSE(building->getCargoProgress()->getVisible());
    ASSERT_NE(building->getTargetButton(), nullptr);
    EXPECT_EQ(building->getPosition(), Vector2(300, 200));
    // Without any under points the index is -1. Otherwise it is the first in the list, 7 here, not
    // the lowest.
    EXPECT_EQ(building->getUnderPointIndex(), -1);
    building->getUnderPoints() = {7, 3};
    EXPECT_EQ(building->getUnderPointIndex(), 7);
    building->setCapacity(5);
    EXPECT_EQ(building->addResourceItems(2, 2), 2);
    EXPECT_EQ(building->getCargoProgress()->m_currentValue, 2.0f);
    EXPECT_FALSE(building->isEnemyTarget());
    m_map->dragMap(-10);
    // The building's target position still equals its position after the map has scrolled.
    EXPECT_EQ(building->getTargetPosition(false), building->getPosition());
}

} // namespace
