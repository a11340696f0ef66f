// Dragging the level map on the level screen's stand-in: the offset kept within the map, the
// registered controls moved only by what the map moved, a map as wide as or narrower than the
// screen moving nothing, a step of 0 calling nothing, and the edge pictures hidden after loading.
#include "game/level/CenteredScrollBack.h"

#include "support/LevelFixture.h"

using namespace Engine;

namespace {

// A picture that counts its moves.
class cCountingPicture : public cPicture {
public:
    using cPicture::cPicture;
    using cPicture::setPosition;
    void setPosition(const Vector2& _position) override {
        ++m_moves;
        cPicture::setPosition(_position);
    }
    Int m_moves = 0;
};

class CenteredScrollBackTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
        m_control = new cCountingPicture(m_map);
        m_control->setPosition(Vector2(300, 200));
        m_control->m_moves = 0;
        m_map->registerControl(m_control);
    }
    Float x() const { return m_control->getPosition().x; }

    cCountingPicture* m_control = nullptr;
};

TEST_F(CenteredScrollBackTest, TheLoadedMapIsWiderThanTheScreenWithBothEdgePicturesHidden) {
    EXPECT_FLOAT_EQ(m_map->getMapWidth(), 1600);
    EXPECT_FLOAT_EQ(m_map->getBufferZone(), 0.1f);
    ASSERT_TRUE(m_map->getMovePicLeft());
    ASSERT_TRUE(m_map->getMovePicRight());
    EXPECT_FALSE(m_map->getMovePicLeft()->getVisible());
    EXPECT_FALSE(m_map->getMovePicRight()->getVisible());
}

TEST_F(CenteredScrollBackTest, ADragIsKeptWithinTheMapAndMovesTheControlsOnlyByWhatTheMapMoved) {
    m_map->dragMap(-10);
    EXPECT_FLOAT_EQ(m_map->getScrollOffset(), 10);
    EXPECT_FLOAT_EQ(x(), 290);
    m_map->dragMap(30);
    EXPECT_FLOAT_EQ(m_map->getScrollOffset(), 0);
    EXPECT_FLOAT_EQ(x(), 300); // by 10, not 30
    // The right end: the offset stops at MapWidth - W.
    m_map->dragMap(-1000);
    EXPECT_FLOAT_EQ(m_map->getScrollOffset(), 800);
    EXPECT_FLOAT_EQ(x(), -500);
    EXPECT_EQ(m_control->getPosition().y, 200);
}

TEST_F(CenteredScrollBackTest, AMapAsWideAsOrNarrowerThanTheScreenNeverMoves) {
    for (Float width : {800.0f, 500.0f, 0.0f}) {
        SCOPED_TRACE(width);
        m_map->setMapWidth(width);
        for (Int dp : {-50, 50, -1, 1}) {
            m_map->dragMap(dp);
            EXPECT_FLOAT_EQ(m_map->getScrollOffset(), 0);
        }
        EXPECT_EQ(m_control->m_moves, 0);
        EXPECT_FLOAT_EQ(x(), 300);
    }
}

TEST_F(CenteredScrollBackTest, AStepOfZeroCallsNothing) {
    m_map->dragMap(-20);
    m_control->m_moves = 0;
    m_map->dragMap(0);
    EXPECT_EQ(m_control->m_moves, 0);
    EXPECT_FLOAT_EQ(m_map->getScrollOffset(), 20);
}

TEST_F(CenteredScrollBackTest, TheRegisteredControlsMoveByTheStepGiven) {
    auto* other = new cCountingPicture(m_map);
    other->setPosition(Vector2(10, 20));
    m_map->registerControl(other);
    m_map->dragRegisteredControls(Vector2(5, -3));
    EXPECT_EQ(m_control->getPosition(), Vector2(305, 197));
    EXPECT_EQ(other->getPosition(), Vector2(15, 17));
    m_map->unRegisterControl(other);
    m_map->dragRegisteredControls(Vector2(5, 0));
    EXPECT_EQ(other->getPosition(), Vector2(15, 17));
}

} // namespace
