// The level's ambient birds and clouds on a running level screen: where a bird starts for each
// draw of the edge, its flight in and out of the screen, a straight flight without turns, an empty
// document; a cloud's flight to the mirrored point, its arrival on a zero step, its look, the
// scrolling of both; and what the recording device draws of a bird, its shadow and a cloud.
#include "game/level/Bird.h"

#include "engine/core/Random.h"
#include "engine/core/String.h"
#include "engine/ui/Scavenger.h"
#include "game/level/Clouds.h"
#include "support/Errors.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr Float W = 800, H = 600;

class AmbientTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
        // Only what a test makes flies.
        m_map->setBirdsEnabled(false);
        m_map->setCloudsEnabled(false);
    }
    void TearDown() override {
        callStack().clear();
        cLevelFixture::TearDown();
    }
    void write(const std::string& _path, const std::string& _text) { TestSupport::writeFile(root() / _path, _text); }
    // One kind of bird flying straight at that speed, its shadow 10 right and 20 below.
    void straightBirds(Float _speed) {
        write("GameUI/Birds.xml",
            "<Birds><Bird Visible='1' Enable='1' Picture='Textures/card.png' size='16,16' Speed='" +
                std::to_string(_speed) +
                "' change_dir_possibility='1' rotate_angle='0' shadow_offset='10,20'>"
                "<Shadow Visible='1' Enable='1' Picture='Textures/solid.png' size='8,8'/></Bird></Birds>");
    }
    // The first seed whose second draw (the first picks the kind) satisfies the test.
    static UInt seedFor(const std::function<bool(Int)>& _test) {
        for (UInt seed = 1; seed < (1u << 24); ++seed) {
            seedRandom(seed);
            randomInt();
            if (_test(randomInt())) return seed;
        }
        ADD_FAILURE() << "no seed";
        return 1;
    }
    // One look of cloud at that speed, or two.
    void clouds(Float _speed, Float _second = -1) {
        std::string looks = "<Cloud Visible='1' Enable='1' Picture='Textures/card.png' size='64,32' Speed='" +
            std::to_string(_speed) + "'/>";
        if (_second >= 0)
            looks += "<Cloud Visible='1' Enable='1' Picture='Textures/card.png' size='64,32' Speed='" +
                std::to_string(_second) + "'/>";
        write("Clouds/Clouds.xml", "<Clouds>" + looks + "</Clouds>");
    }
    // Processes the cloud as its frames do, at the last frame's time step, until it arrives; the
    // steps taken.
    static Int flyOut(cClouds* _cloud, Int _most = 1000) {
        Int steps = 0;
        while (!cScavenger::isDiscarded(_cloud) && steps < _most) {
            _cloud->process();
            ++steps;
        }
        return steps;
    }
    static bool alive(cView* _view) { return cView::isValid(_view) && !cScavenger::isDiscarded(_view); }
};

TEST_F(AmbientTest, TheEdgeDrawDecidesTheStartAndTheBirdHeadsForTheCentre) {
    straightBirds(0);
    enum { TOP, RIGHT, BOTTOM, LEFT, CORNER };
    struct sRow {
        const char* name;
        std::function<bool(Int)> draw;
        Int edge;
    };
    const sRow rows[] = {
        {"top", [](Int r) { return r < 8189; }, TOP},
        {"right", [](Int r) { return r >= 8192 && r < 16384; }, RIGHT},
        {"bottom", [](Int r) { return r >= 16384 && r < 24576; }, BOTTOM},
        {"left", [](Int r) { return r >= 24576 && r < 32767; }, LEFT},
        {"from 24.99 below 25", [](Int r) { return r >= 8189 && r <= 8191; }, CORNER},
        {"100 itself", [](Int r) { return r == 32767; }, CORNER},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.name);
        const UInt seed = seedFor(row.draw);
        seedRandom(seed);
        randomInt();
        randomInt();
        const Float along = randomRange(0, row.edge == TOP || row.edge == BOTTOM ? W : H);
        const Vector2 expected[] = {{along, 0}, {W, along}, {along, H}, {0, along}, {0, 0}};
        seedRandom(seed);
        cBird* bird = new cBirdStorage(m_map);
        const Vector2 at = bird->getPosition();
        EXPECT_EQ(at, expected[row.edge]);
        const Float dx = W / 2 - at.x, dy = H / 2 - at.y, length = std::sqrt(dx * dx + dy * dy);
        EXPECT_EQ(bird->getDirection(), Vector2(dx / length, dy / length));
        EXPECT_EQ(bird->getShadow()->getPosition(), Vector2(at.x + 10, at.y + 20));
        EXPECT_EQ(bird->getBounds()[2], W);
        EXPECT_EQ(bird->getBounds()[3], H);
        EXPECT_EQ(cBirdStorage::storage().count(bird->getSerial()), 1u);
    }
}

TEST_F(AmbientTest, ABirdOnTheRightOrBottomEdgeFliesInAndLeavesOnlyOffTheClosedRectangle) {
    straightBirds(100);
    for (const Vector2 start : {Vector2(W, 300), Vector2(400, H)}) {
        cBird* bird = new cBirdStorage(m_map);
        bird->setPosition(start);
        bird->setDirection(Vector2(start.x == W ? -1.0f : 0.0f, start.y == H ? -1.0f : 0.0f));
        frame(100);
        ASSERT_TRUE(alive(bird));
        EXPECT_LT(bird->getPosition().x + bird->getPosition().y, start.x + start.y);
        // Back on the edge, heading out: still inside, then off the rectangle and gone.
        bird->setPosition(start);
        bird->setDirection(Vector2(start.x == W ? 1.0f : 0.0f, start.y == H ? 1.0f : 0.0f));
        frame(100);
        ASSERT_TRUE(alive(bird));
        EXPECT_GT(bird->getPosition().x + bird->getPosition().y, start.x + start.y);
        frame(100);
        EXPECT_FALSE(alive(bird));
    }
}

TEST_F(AmbientTest, WithoutTurnsABirdFliesStraightThroughTheCentreAndOutOnTheOtherSide) {
    straightBirds(400);
    seedRandom(seedFor([](Int r) { return r < 8189; }));
    cBird* bird = new cBirdStorage(m_map);
    const Vector2 start = bird->getPosition();
    const Vector2 direction = bird->getDirection();
    Float nearest = 1e9f;
    Vector2 last = start;
    for (Int k = 0; k < 80 && alive(bird); ++k) {
        last = bird->getPosition();
        const Float cross = (last.x - start.x) * direction.y - (last.y - start.y) * direction.x;
        EXPECT_NEAR(cross, 0, 0.01f);
        nearest = std::min(nearest, std::hypot(last.x - W / 2, last.y - H / 2));
        EXPECT_EQ(bird->getShadow()->getPosition(), Vector2(last.x + 10, last.y + 20));
        frame(50);
    }
    EXPECT_FALSE(alive(bird));
    EXPECT_LT(nearest, 20.0f);
    EXPECT_GT(last.y, H);
}

TEST_F(AmbientTest, AnEmptyDocumentThrowsTheBirdsAndTheCloudsMessagesWithTheirTraces) {
    write("GameUI/Birds.xml", "<Birds/>");
    write("Clouds/Clouds.xml", "<Clouds/>");
    std::string trace;
    try {
        new cBirdStorage(m_map);
    } catch (const std::string& e) {
        trace = e;
    }
    EXPECT_EQ(trace, "Error load bird\ncBird::loadXML\ncBird::cBird");
    callStack().clear();
    trace.clear();
    try {
        new cCloudsStorage(Vector2(0, 0), m_map);
    } catch (const std::string& e) {
        trace = e;
    }
    EXPECT_EQ(trace, "Error load cloud\nvoid cClouds::loadXML(iXML* xml_doc)\ncClouds::cClouds(cView* _parent)");
}

TEST_F(AmbientTest, ACloudFliesToTheMirroredPointStopsExactlyOnItAndGoesThatStep) {
    clouds(1000);
    frame(100);
    cClouds* cloud = new cCloudsStorage(Vector2(300, -500), m_map);
    EXPECT_EQ(cloud->getPosition(), Vector2(300, -500));
    EXPECT_EQ(cloud->getDestination(), Vector2(W - 300, H + 500));
    // 1612 pixels at 100 a step.
    EXPECT_EQ(flyOut(cloud), 17);
    EXPECT_EQ(cloud->getPosition(), Vector2(W - 300, H + 500));
    EXPECT_TRUE(cScavenger::isDiscarded(cloud));
    // A frame time of 0 makes a step of 0: arrival.
    m_timer->reset();
    cloud = new cCloudsStorage(Vector2(-500, 100), m_map);
    EXPECT_EQ(flyOut(cloud), 1);
    EXPECT_EQ(cloud->getPosition(), Vector2(W + 500, H - 100));
}

TEST_F(AmbientTest, AZeroStepCountsAsArrivalAndOnlyTheFirstOfTwoLooksIsUsed) {
    // The first look has no speed: its clouds jump to the target in their first step.
    clouds(0, 222);
    frame(100);
    for (UInt seed = 1; seed <= 200; ++seed) {
        seedRandom(seed);
        cClouds* cloud = new cCloudsStorage(Vector2(-500, 100), m_map);
        EXPECT_EQ(cloud->getSpeed(), 0);
        EXPECT_EQ(flyOut(cloud), 1);
        EXPECT_EQ(cloud->getPosition(), Vector2(W + 500, H - 100));
    }
}

TEST_F(AmbientTest, ScrollingShiftsACloudAndItsTargetAlike) {
    clouds(1000);
    m_map->setMapWidth(1600);
    frame(100);
    cClouds* cloud = new cCloudsStorage(Vector2(300, -500), m_map);
    cloud->process();
    const Vector2 first = cloud->getPosition();
    m_map->dragMap(-100);
    EXPECT_EQ(cloud->getPosition(), Vector2(first.x - 100, first.y));
    const Vector2 before = cloud->getPosition();
    cloud->process();
    const Vector2 after = cloud->getPosition();
    // The same heading as before the scroll: the path stays straight on the map.
    const Float dx = first.x - 300, dy = first.y + 500;
    EXPECT_NEAR((after.x - before.x) * dy - (after.y - before.y) * dx, 0, 0.05f);
    flyOut(cloud);
    EXPECT_EQ(cloud->getPosition(), Vector2(W - 300 - 100, H + 500));
}

TEST_F(AmbientTest, TheShadowIsDrawnAtItsOffsetWithTheBirdsYawAndAllThreeScrollWithTheMap) {
    straightBirds(0);
    write("Clouds/Clouds.xml",
        "<Clouds><Cloud Visible='1' Enable='1' Picture='Textures/card.png' size='64,32' "
        "deep='5' Speed='1'/></Clouds>");
    m_map->setMapWidth(1600);
    seedRandom(seedFor([](Int r) { return r < 8189; }));
    cBird* bird = new cBirdStorage(m_map);
    auto* cloud = new cCloudsStorage(Vector2(300, 200), m_map);
    // The centres of the quads drawn, by their width.
    const auto drawn = [&] {
        std::map<Int, Vector2> out;
        const std::vector<sSpriteVertex> vertices = drawnVertices();
        for (std::size_t k = 0; k + 3 < vertices.size(); k += 4) {
            Float left = vertices[k].x, right = vertices[k].x, top = vertices[k].y, bottom = vertices[k].y;
            for (std::size_t c = k; c < k + 4; ++c) {
                left = std::min(left, vertices[c].x);
                right = std::max(right, vertices[c].x);
                top = std::min(top, vertices[c].y);
                bottom = std::max(bottom, vertices[c].y);
            }
            out[static_cast<Int>(std::lround(right - left))] = Vector2((left + right) / 2, (top + bottom) / 2);
        }
        return out;
    };
    frame(1);
    std::map<Int, Vector2> first = drawn();
    ASSERT_EQ(first.size(), 3u);
    // The scale from logical to drawn pixels, by the bird's 16.
    const Int birdWidth = first.begin()->first * 2, shadowWidth = first.begin()->first;
    const Int cloudWidth = birdWidth * 4;
    ASSERT_TRUE(first.count(birdWidth) && first.count(cloudWidth));
    const Float scale = static_cast<Float>(birdWidth) / 16;
    EXPECT_NEAR(first[shadowWidth].x - first[birdWidth].x, 10 * scale, 0.01f);
    EXPECT_NEAR(first[shadowWidth].y - first[birdWidth].y, 20 * scale, 0.01f);
    EXPECT_EQ(bird->getShadow()->getYaw(), bird->getYaw());
    EXPECT_NE(bird->getYaw(), 0);

    m_map->dragMap(-100);
    frame(1);
    std::map<Int, Vector2> second = drawn();
    // The scroll arrow of the left edge shows once the map has scrolled.
    second.erase(32 * static_cast<Int>(scale));
    ASSERT_EQ(second.size(), 3u);
    for (const Int width : {birdWidth, shadowWidth, cloudWidth}) {
        EXPECT_NEAR(second[width].x, first[width].x - 100 * scale, 0.05f) << width;
        EXPECT_NEAR(second[width].y, first[width].y, 0.05f) << width;
    }
    EXPECT_TRUE(alive(cloud));
}

} // namespace
