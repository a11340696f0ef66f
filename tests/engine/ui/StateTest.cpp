// Visual states: loading with the grid cut, resources released when absent, copies that keep their
// references, assignment that restarts an animation blend only for another animation, comparison.
#include "engine/ui/State.h"

#include "engine/core/XML.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/Control.h"
#include "support/MemoryFile.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;

namespace {

// Stands in for a kind built elsewhere: nothing is read.
template <Int Type>
class cFake : public iResource {
public:
    explicit cFake(const String& path) : iResource(path) {}
    Int getType() override { return Type; }
};

std::unique_ptr<cXML> element(const std::string& attributes) {
    TestSupport::cMemoryFile file("<State " + attributes + "/>");
    return std::make_unique<cXML>(&file, "state.xml");
}

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerResourceKind({RT_TEXTURE, [](const String& p) -> iResource* { return new cFake<RT_TEXTURE>(p); }, false});
        registerResourceKind({RT_MESH, [](const String& p) -> iResource* { return new cFake<RT_MESH>(p); }, false});
        registerResourceKind({RT_ANIMATION, [](const String& p) -> iResource* { return new cFake<RT_ANIMATION>(p); }, false});
        m_cache = std::make_unique<cResourceManager>();
    }
    void TearDown() override {
        m_cache.reset();
        registerResourceKind({RT_TEXTURE, nullptr, false});
        registerResourceKind({RT_MESH, nullptr, false});
        registerResourceKind({RT_ANIMATION, nullptr, false});
    }
    // The count of the cached resource of that path.
    Int count(const String& path, Int type) {
        iResource* r = type == RT_TEXTURE ? m_cache->getTexture(path) : type == RT_MESH ? m_cache->getMesh(path) : m_cache->getAnimation(path);
        r->release();
        return r->getCount();
    }

    std::unique_ptr<cResourceManager> m_cache;
};

TEST_F(StateTest, LoadingCutsTheFramesToTheGridAndAbsentResourcesLeaveNone) {
    cState state;
    state.loadXML(element("Picture=\"a.png\" Mesh=\"box.mesh\" Animation=\"walk.anim\" anim_columns=\"4\" anim_rows=\"2\" "
                          "frames_count=\"10\" anim_length=\"2.5\" anim_loop=\"0\" PlayAnimation=\"1\"")
                      .get());
    EXPECT_EQ(state.getFramesCount(), 8u);
    EXPECT_EQ(state.getAnimColumns(), 4u);
    EXPECT_FLOAT_EQ(state.getAnimLength(), 2.5f);
    EXPECT_FALSE(state.getAnimLoop());
    EXPECT_TRUE(state.getPlayAnimation());
    ASSERT_NE(state.getPicture(), nullptr);
    EXPECT_EQ(count("a.png", RT_TEXTURE), 1);
    EXPECT_EQ(count("box.mesh", RT_MESH), 1);

    // Absent keys keep their values, absent resources go; the texture's reference comes back.
    state.loadXML(element("anim_rows=\"0\" anim_length=\"0\"").get());
    EXPECT_EQ(state.getPicture(), nullptr);
    EXPECT_EQ(state.getMesh(), nullptr);
    EXPECT_EQ(state.getAnimation(), nullptr);
    EXPECT_EQ(count("a.png", RT_TEXTURE), 0);
    EXPECT_EQ(count("walk.anim", RT_ANIMATION), 0);
    EXPECT_EQ(state.getFramesCount(), 4u);   // cut to a grid of 4 × 1: a side of 0 counts as 1
    EXPECT_FLOAT_EQ(state.getAnimLength(), 1.0f);
    EXPECT_TRUE(state.getPlayAnimation());
}

TEST_F(StateTest, ACopyKeepsTheResourcesAliveAndTheCountsBalance) {
    auto source = std::make_unique<cState>();
    source->loadXML(element("Picture=\"a.png\" Mesh=\"box.mesh\"").get());
    {
        cState copy(*source);
        EXPECT_EQ(count("a.png", RT_TEXTURE), 2);
        source.reset();
        EXPECT_EQ(count("a.png", RT_TEXTURE), 1);
        EXPECT_EQ(count("box.mesh", RT_MESH), 1);
        EXPECT_NE(copy.getPicture(), nullptr);
        cState assigned;
        assigned = copy;
        assigned = copy;   // the same picture is not taken twice
        EXPECT_EQ(count("a.png", RT_TEXTURE), 2);
        EXPECT_EQ(assigned, copy);
    }
    EXPECT_EQ(count("a.png", RT_TEXTURE), 0);
    EXPECT_EQ(count("box.mesh", RT_MESH), 0);
}

TEST_F(StateTest, StatesDifferingInAnyFieldCompareAsDifferent) {
    cState a, b;
    EXPECT_FALSE(a != b);
    b.setPlayAnimation(true);
    EXPECT_TRUE(a != b);
    b.setPlayAnimation(false);
    b.setPicture("a.png");
    EXPECT_TRUE(a != b);
}

// A control that counts the blends its state part starts.
class cBlending : public cControl {
public:
    using cControl::operator=;
    void setAnimation(iResource* _resource) override {
        if (_resource != getAnimation()) ++m_changes;
        cControl::setAnimation(_resource);
    }
    Int m_changes = 0;
};

TEST_F(StateTest, AssigningTheSameAnimationDoesNotRestartTheBlendAndAnotherOneDoes) {
    cState walk;
    walk.loadXML(element("Animation=\"walk.anim\"").get());
    cState run;
    run.loadXML(element("Animation=\"run.anim\"").get());
    cBlending control;
    control = walk;
    EXPECT_EQ(control.m_changes, 1);
    EXPECT_TRUE(control.isChanged());
    control.getSprite();
    EXPECT_FALSE(control.isChanged());
    control = walk;
    EXPECT_EQ(control.m_changes, 1);
    EXPECT_TRUE(control.isChanged());   // an assigned state always marks the control
    control = run;
    EXPECT_EQ(control.m_changes, 2);
}

} // namespace
