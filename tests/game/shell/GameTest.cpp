// The game object's held level states and the indexed profile value names.
#include "game/shell/Game.h"

#include "game/level/LevelState.h"
#include "support/GraphicsFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(GameStaticString, isThePrefixAndTheDecimalIndexAFreshStringEachCall) {
    const String twelve = getStaticString("Product", 12);
    const String zero = getStaticString("Product", 0);
    EXPECT_EQ(twelve, "Product12");
    EXPECT_EQ(zero, "Product0");
    EXPECT_EQ(getStaticString("LevelFlag", 4), "LevelFlag4");
}

class GameLevelStates : public TestSupport::cGraphicsFixture {};

TEST_F(GameLevelStates, aStateStoredUnderAHeldIdReplacesTheOldOneAndTheyAreKeptInIdOrder) {
    TestSupport::writeFile(root() / "Game.xml", "<Game/>");
    start();
    cGame game(nullptr, true);
    EXPECT_EQ(game.getLevelState(3), nullptr);
    for (Int id : {7, 2, 5}) game.createSavedLevel(id)->getBytes() = {static_cast<unsigned char>(id)};
    cLevelState* fresh = game.createSavedLevel(5);
    EXPECT_EQ(game.getLevelState(5), fresh);
    EXPECT_TRUE(fresh->getBytes().empty());
    EXPECT_EQ(game.getLevelState(7)->getBytes(), std::vector<unsigned char> {7});
    std::vector<Int> order;
    for (const auto& [id, state] : game.getLevelStates()) order.push_back(state->getLevel());
    EXPECT_EQ(order, (std::vector<Int> {2, 5, 7}));
}

} // namespace
