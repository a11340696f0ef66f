// The tutorial tips' states: new, done, cleared, and their 244 bytes read back.
#include "game/shell/TutorialManager.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"

#include <gtest/gtest.h>

namespace {

// Tips are marked, saved to a byte vector, cleared and loaded again from an edited copy, so the
// load must restore what the save wrote and also take a value no tip set.
TEST(TutorialManagerStates, doneTipsClearAndTheStatesReadBackFromTheirBytes) {
    cTutorialManager tutorial;
    EXPECT_FALSE(tutorial.isDone(0));
    tutorial.setDone(0);
    tutorial.setDone(60);
    tutorial.setDone(61);   // no state: nothing happens
    tutorial.setDone(-1);
    EXPECT_TRUE(tutorial.isDone(0));
    EXPECT_TRUE(tutorial.isDone(60));
    EXPECT_FALSE(tutorial.isDone(61));

    std::vector<unsigned char> bytes;
    Engine::cBufferWriter out(&bytes);
    tutorial.save(out);
    ASSERT_EQ(bytes.size(), cTutorialManager::STATE_BYTES);
    // A state takes four bytes, low byte first: tip 60 starts at 60 × 4 = 240.
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[240], 2);

    tutorial.clearTips();
    EXPECT_FALSE(tutorial.isDone(0));
    bytes[4] = 7;   // neither new nor done
    Engine::cBufferReader in(&bytes);
    tutorial.load(in);
    EXPECT_TRUE(tutorial.isDone(0));
    EXPECT_TRUE(tutorial.isDone(60));
    EXPECT_EQ(tutorial.getState(1), 7);
    // An unknown state is kept as read but does not count as done.
    EXPECT_FALSE(tutorial.isDone(1));
    EXPECT_TRUE(in.atEnd());
}

} // namespace
