// The instance registry over level background objects on the level screen's stand-in: made and
// deleted objects leave the registry as it was, the registry is walked in creation order, a copy
// of a hidden prototype is hidden, edge scrolling moves the objects, and without a level screen
// none can be made (and one left over dies quietly).
#include "game/level/LevelBackgroundObject.h"

#include "engine/ui/Storage.h"
#include "support/LevelFixture.h"

using namespace Engine;

namespace {

class LevelBackgroundObjectTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
    }
    static std::vector<cLevelBackgroundObject*> registry() { return cLevelBackgroundStorage::snapshot(); }
};

TEST_F(LevelBackgroundObjectTest, ObjectsMadeAndDeletedLeaveTheRegistryAsItWasAndItIsWalkedInCreationOrder) {
    const std::size_t before = cLevelBackgroundStorage::storage().size();
    std::vector<cLevelBackgroundObject*> made;
    for (int k = 0; k < 5; ++k) made.push_back(new cLevelBackgroundStorage(m_map));
    std::vector<cLevelBackgroundObject*> walked = registry();
    ASSERT_EQ(walked.size(), before + 5);
    EXPECT_EQ(std::vector<cLevelBackgroundObject*>(walked.end() - 5, walked.end()), made);
    delete made[2];
    walked = registry();
    EXPECT_EQ(walked.size(), before + 4);
    EXPECT_EQ(std::count(walked.begin(), walked.end(), made[2]), 0);
    for (cLevelBackgroundObject* object : made) {
        if (object != made[2]) discard(object, ENGINE_WHERE);
    }
    frame();
    EXPECT_EQ(cLevelBackgroundStorage::storage().size(), before);
}

TEST_F(LevelBackgroundObjectTest, ACopyOfAHiddenPrototypeIsHiddenAndBothKindsScrollWithTheMap) {
    auto* prototype = make<cPicture>(
        "<P Visible='0' Enable='1' position='100,300' size='20,20' Picture='Textures/card.png'/>", m_map);
    auto* copy = new cLevelBackgroundStorage(static_cast<const cPicture&>(*prototype));
    EXPECT_FALSE(copy->getVisible());
    EXPECT_EQ(copy->getParent(), m_map);
    EXPECT_EQ(copy->getPosition(), Vector2(100, 300));
    auto* plain = new cLevelBackgroundStorage(m_map);
    plain->setPosition(Vector2(400, 200));
    // The cursor resting at the right edge scrolls the content left.
    moveTo(799, 300);
    for (int k = 0; k < 4; ++k) frame(100);
    const Float moved = 100 - copy->getPosition().x;
    EXPECT_GT(moved, 0);
    EXPECT_FLOAT_EQ(plain->getPosition().x, 400 - moved);
    EXPECT_FLOAT_EQ(m_map->getScrollOffset(), moved);
    EXPECT_EQ(prototype->getPosition(), Vector2(100, 300)); // not registered
}

TEST_F(LevelBackgroundObjectTest, WithoutALevelScreenNoneCanBeMadeAndOneLeftOverDiesQuietly) {
    auto* survivor = new cLevelBackgroundStorage(nullptr);
    delete m_map;
    m_map = nullptr;
    ASSERT_FALSE(cTacticMap::instance());
    EXPECT_NO_THROW(delete survivor);
    const std::size_t before = cLevelBackgroundStorage::storage().size();
    std::string trace;
    try {
        new cLevelBackgroundStorage(nullptr);
    } catch (const std::string& e) {
        trace = e;
    }
    EXPECT_EQ(
        trace.substr(0, trace.find('\n')), "A level background object needs the level screen, and there is none.");
    EXPECT_NE(trace.find("cLevelBackgroundObject::cLevelBackgroundObject(cView* _parent)"), std::string::npos) << trace;
    EXPECT_EQ(cLevelBackgroundStorage::storage().size(), before);
}

} // namespace

// ---- the registry over any view ----------------------------------------------------------------------

namespace {

class StorageTest : public TestSupport::cWidgetFixture {};

TEST_F(StorageTest, EachInstantiationHasItsOwnRegistryInCreationOrder) {
    using cPictures = cStorage<cPicture, 0>;
    using cOtherPictures = cStorage<cPicture, 1>;
    const std::size_t before = cPictures::storage().size();
    auto* a = new cPictures(nullptr);
    auto* b = new cOtherPictures(nullptr);
    auto* c = new cPictures(static_cast<const cPicture&>(*a));
    ASSERT_EQ(cPictures::storage().size(), before + 2);
    EXPECT_EQ(cPictures::snapshot().back(), c);
    EXPECT_EQ(*(cPictures::snapshot().end() - 2), a);
    EXPECT_EQ(cOtherPictures::snapshot().back(), b);
    delete a;
    delete c;
    delete b;
    EXPECT_EQ(cPictures::storage().size(), before);
    EXPECT_TRUE(cOtherPictures::storage().empty());
}

} // namespace
