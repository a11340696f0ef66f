// Simple and timed effects on 0.25 s frames: the fade-in, hold and fade-out with the deletion on the
// next frame, the effect without a fade-in, scrolling with the level map's stand-in over a wider
// map of the test's own, a parent deleted under a running effect, no level screen at all, and a
// missing document.
#include "game/interface/effects/TimedEffect.h"

#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "game/level/TacticMap.h"
#include "support/EffectsFixture.h"

#include <algorithm>
#include <string>

using namespace Engine;

namespace {

class TimedEffectTest : public TestSupport::cEffectsFixture {
protected:
    void SetUp() override {
        cEffectsFixture::SetUp();
        document("Effects/Test.xml",
            "<Test Visible='1' Enable='1' size='32,32' show_alpha_time='0.5' time='1' hide_alpha_time='0.5'/>");
        document(
            "Effects/NoFadeIn.xml", "<Test Visible='1' Enable='1' size='32,32' time='0.5' hide_alpha_time='0.25'/>");
        document("Effects/Long.xml", "<Test Visible='1' Enable='1' size='32,32' time='100'/>");
    }
    void TearDown() override {
        cEffectsFixture::TearDown();
        delete cTacticMap::instance();
    }
    // The level screen's stand-in over a map twice the screen's width, shown and running.
    cTacticMap* levelMap() {
        auto* map = new cTacticMap();
        map->setMapWidth(1600);
        map->show();
        map->enable();
        return map;
    }
    // A timed effect placed and shown as its creators do.
    static cTimedEffect* effect(cView* _parent, const String& _path, Vector2 _at = Vector2(400, 300)) {
        auto* effect = new cTimedEffect(_parent, _path);
        effect->setPosition(_at);
        effect->show();
        return effect;
    }
    static Bool registered(cTacticMap* _map, cView* _view) {
        const std::vector<cView*> set = _map->getCreated();
        return std::find(set.begin(), set.end(), _view) != set.end();
    }
};

TEST_F(TimedEffectTest, ItFadesInHoldsFadesOutAndIsDeletedOnTheNextFrame) {
    begin();
    const std::size_t live = liveCount();
    cViewHandle<cTimedEffect> fx = effect(nullptr, "Effects/Test.xml");
    EXPECT_EQ(fx->getAlpha(), 0);
    const std::vector<Float> alphas{0.5f, 1, 1, 1, 1, 1, 0.5f, 0};
    for (std::size_t k = 0; k < alphas.size(); ++k) {
        frame();
        ASSERT_TRUE(fx.isValid()) << k;
        EXPECT_FLOAT_EQ(fx->getAlpha(), alphas[k]) << k;
        // The fade is the colour's alpha, the view's own alpha stays as the show set it.
        EXPECT_EQ(fx->getRootAlpha(), 1);
    }
    frame();
    EXPECT_FALSE(fx.isValid());
    EXPECT_EQ(liveCount(), live);
}

TEST_F(TimedEffectTest, WithoutAFadeInItIsOpaqueFromItsFirstFrame) {
    begin();
    cViewHandle<cTimedEffect> fx = effect(nullptr, "Effects/NoFadeIn.xml");
    EXPECT_EQ(fx->getAlpha(), 1);
    frame();
    EXPECT_EQ(fx->getAlpha(), 1);
    frame();
    EXPECT_EQ(fx->getAlpha(), 1);
    frame();
    EXPECT_FLOAT_EQ(fx->getAlpha(), 0);
    frame();
    EXPECT_FALSE(fx.isValid());
}

TEST_F(TimedEffectTest, ItMovesWhenTheLevelMapScrollsAndLeavesItsSetWhenItEnds) {
    begin();
    cTacticMap* map = levelMap();
    const std::size_t members = map->getCreated().size();
    cViewHandle<cTimedEffect> fx = effect(map, "Effects/Test.xml");
    EXPECT_TRUE(registered(map, fx.get()));
    UI::getCursorPosition() = Vector2(799, 300); // in the right band: the view scrolls right
    frames(4);
    ASSERT_GT(map->getScrollOffset(), 0);
    EXPECT_FLOAT_EQ(fx->getPosition().x, 400 - map->getScrollOffset());
    frames(5);
    EXPECT_FALSE(fx.isValid());
    EXPECT_EQ(map->getCreated().size(), members);
}

TEST_F(TimedEffectTest, TheGamesLevelMapIsWiderThanTheScreenAndCarriesTheEffectAlong) {
    begin();
    auto* map = new cTacticMap();
    map->show();
    map->enable();
    EXPECT_EQ(map->getMapWidth(), 1600);
    cViewHandle<cTimedEffect> fx = effect(map, "Effects/Long.xml");
    UI::getCursorPosition() = Vector2(799, 300);
    frames(8);
    ASSERT_GT(map->getScrollOffset(), 0);
    EXPECT_EQ(fx->getPosition(), Vector2(400 - map->getScrollOffset(), 300));
}

TEST_F(TimedEffectTest, DeletedWithItsParentItIsGoneFromTheMapsSet) {
    begin();
    cTacticMap* map = levelMap();
    const std::size_t members = map->getCreated().size();
    auto* building = new cPicture(map);
    building->show();
    building->enable();
    cViewHandle<cTimedEffect> fx = effect(building, "Effects/Long.xml");
    ASSERT_TRUE(registered(map, fx.get()));
    frame();
    discard(building, ENGINE_WHERE);
    frame();
    EXPECT_FALSE(fx.isValid());
    EXPECT_EQ(map->getCreated().size(), members);
    UI::getCursorPosition() = Vector2(799, 300);
    frames(4); // the scroll walks its set without meeting the dead effect
    EXPECT_GT(map->getScrollOffset(), 0);
}

TEST_F(TimedEffectTest, WithoutALevelScreenItRunsAndEnds) {
    begin();
    ASSERT_EQ(cTacticMap::instance(), nullptr);
    const std::size_t live = liveCount();
    cViewHandle<cTimedEffect> fx = effect(nullptr, "Effects/Test.xml");
    frames(8);
    ASSERT_TRUE(fx.isValid());
    frame();
    EXPECT_FALSE(fx.isValid());
    EXPECT_EQ(liveCount(), live);
}

TEST_F(TimedEffectTest, AMissingDocumentNamesTheEffectInTheTraceAndLeavesNoView) {
    begin();
    cTacticMap* map = levelMap();
    const std::size_t live = liveCount();
    const std::size_t members = map->getCreated().size();
    struct sCase {
        const char* signature;
        void (*make)();
    };
    for (const sCase& c : {sCase{"cTimedEffect::cTimedEffect(cView* _parent, const String& _path)",
                               [] { new cTimedEffect(cTacticMap::instance(), "Effects/Missing.xml"); }},
             sCase{"cSimpleEffect::cSimpleEffect(cView* _parent, const String& _path)",
                 [] { new cSimpleEffect(cTacticMap::instance(), "Effects/Missing.xml"); }}}) {
        std::string trace;
        try {
            c.make();
        } catch (const std::string& e) {
            trace = e;
        }
        EXPECT_NE(trace.find("not found."), std::string::npos) << trace;
        EXPECT_NE(trace.find(c.signature), std::string::npos) << trace;
        EXPECT_EQ(liveCount(), live);
        EXPECT_EQ(map->getCreated().size(), members);
    }
}

} // namespace
