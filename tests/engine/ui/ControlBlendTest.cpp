// A control's skeletal animations on the recording device: a new animation blends in from the pose
// the old one shows, the blend weight runs down with the frame time, the same animation or a new
// mesh starts no blend.
#include "engine/ui/Control.h"

#include "engine/core/Timer.h"
#include "engine/graphics/Animation.h"
#include "support/GraphicsFixture.h"

#include <filesystem>

using namespace Engine;

namespace {

class ControlBlendTest : public TestSupport::cGraphicsFixture {
protected:
    void SetUp() override {
        cGraphicsFixture::SetUp();
        const std::filesystem::path models = std::filesystem::path(QUORVIN_DATA_DIR) / "Models";
        std::filesystem::create_directories(root() / "Models");
        for (const char* name : {"figure.mesh", "box_plain.mesh", "walk.anim"}) std::filesystem::copy(models / name, root() / "Models" / name);
        std::filesystem::copy(models / "walk.anim", root() / "Models/run.anim");
        start();
    }
    iResource* load(const char* path, Bool animation) {
        iResource* r = animation ? cache().getAnimation(path) : cache().getMesh(path);
        r->release();
        return r;
    }
};

TEST_F(ControlBlendTest, ANewAnimationBlendsInFromThePoseShownAndTheWeightRunsDown) {
    cTimer timer(cTimer::CLOCK_MILLISECONDS);
    cControl control;
    control.setIsAniblend(true);
    control.setMesh(load("Models/figure.mesh", false));
    control.setAnimation(load("Models/walk.anim", true));
    control.show();
    EXPECT_EQ(control.getUnit().blendWeight, 0.0f);   // no animation before: nothing to blend from
    ASSERT_NE(control.getUnit().animation, nullptr);

    // A state assigned onto the control with the same animation starts no blend; another one does.
    cState walking;
    walking.setMesh(load("Models/figure.mesh", false));
    walking.setAnimation(load("Models/walk.anim", true));
    control = walking;
    EXPECT_EQ(control.getBlendTimeLeft(), 0.0f);
    cState running(walking);
    running.setAnimation(load("Models/run.anim", true));
    control = running;
    EXPECT_FLOAT_EQ(control.getBlendTimeLeft(), 0.15f);
    EXPECT_EQ(control.getUnit().blendWeight, 1.0f);
    EXPECT_EQ(control.getUnit().previousPose.size(), static_cast<cAnimation*>(load("Models/walk.anim", true))->getPose().size());
    EXPECT_FALSE(control.getUnit().previousPose.empty());

    Platform::Headless::clock().m_now += 50;
    timer.process();
    control.process();
    EXPECT_NEAR(control.getUnit().blendWeight, 0.1f / 0.15f, 1e-5f);
    // Another mesh ends the blend.
    control.setMesh(load("Models/box_plain.mesh", false));
    EXPECT_EQ(control.getBlendTimeLeft(), 0.0f);
    EXPECT_EQ(control.getUnit().blendWeight, 0.0f);
}

} // namespace
