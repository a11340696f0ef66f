// The man as the level ends him: his destruction drops his task, hides him and hands him to the
// deferred deletion once, also when it is asked twice; his path checks are counted.
#include "game/men/Man.h"

#include "engine/ui/Scavenger.h"
#include "game/level/TacticMap.h"
#include "game/level/graph/ObjectType.h"
#include "support/LevelFixture.h"

using namespace Engine;

namespace {

class cFlagTask : public cTaskDealer::cTask {
public:
    explicit cFlagTask(Bool& _deleted) : m_deleted(_deleted) {}
    ~cFlagTask() override { m_deleted = true; }

private:
    Bool& m_deleted;
};

class ManTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
    }
};

TEST_F(ManTest, DestroyingAManDropsHisTaskHidesHimAndDiscardsHimOnce) {
    for (Int type : {OT_FRIEND_MAN, OT_ENEMY_MAN}) {
        auto* man = dynamic_cast<cMan*>(cLevelObject::create(type, m_map));
        ASSERT_NE(man, nullptr);
        Bool deleted = false;
        man->setTask(new cFlagTask(deleted));
        man->show();
        man->destroyMe();
        EXPECT_TRUE(deleted) << type;
        EXPECT_EQ(man->getTask(), nullptr) << type;
        EXPECT_FALSE(man->getVisible()) << type;
        EXPECT_TRUE(cScavenger::isDiscarded(man)) << type;
        // A second destruction in the same frame hands him over no second time.
        man->destroyMe();
        cScavenger::free();
        EXPECT_FALSE(cView::isValid(man)) << type;
    }
}

TEST_F(ManTest, PathChecksAreCounted) {
    auto* man = dynamic_cast<cMan*>(cLevelObject::create(OT_FRIEND_MAN, m_map));
    ASSERT_NE(man, nullptr);
    EXPECT_EQ(man->getCheckPathCount(), 0);
    man->checkCurrentPath();
    man->checkCurrentPath();
    EXPECT_EQ(man->getCheckPathCount(), 2);
}

} // namespace
