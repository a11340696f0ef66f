// Skeletal animations: loading through the cache, the pose of a two-bone chain at given times
// against values computed by hand, the time wrapping and re-evaluation rules, the row-length
// interpolation, and one table of damaged files.
#include "engine/graphics/Animation.h"
#include "support/Errors.h"
#include "support/GraphicsFixture.h"
#include "support/TwoBoneChain.h"
#include "writers/AssetWriters.h"

#include <cmath>
#include <cstring>

using namespace Engine;
using namespace TestSupport;

namespace {

Matrix toMatrix(const Assets::Matrix16& _a) {
    Matrix m;
    std::memcpy(m.m, _a.data(), sizeof m.m);
    return m;
}

void expectNear(const Matrix& _actual, const Matrix& _expected, Float _tolerance = 1e-3f) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(_actual.m[r][c], _expected.m[r][c], _tolerance) << "row " << r << " column " << c;
    }
}

cAnimation animationOf(const Assets::sAnimation& _a) {
    const Assets::Bytes bytes = Assets::animationFile(_a);
    return cAnimation("test.anim", bytes.data(), bytes.size());
}

// The chain's bind poses: each bone where its first keys put it.
const std::vector<Matrix> kChainBind = {toMatrix(Assets::translation(1, 0, 0)), toMatrix(Assets::translation(1, 1, 0))};

} // namespace

TEST(Animation, theChainsPoseAtGivenTimesIsTheHandComputedOne) {
    cAnimation anim = animationOf(twoBoneChain());
    // At the first key, and before it, every bone is where its bind pose puts it.
    for (Float t : {0.0f, -0.5f}) {
        anim.setTime(t, &kChainBind);
        expectNear(anim.getBoneMatrix(0), Matrix());
        expectNear(anim.getBoneMatrix(1), Matrix());
    }
    // Halfway: the root at (2, 0, 0), so its skinning matrix moves by (1, 0, 0); bone 1 turned by 45
    // degrees (the rows averaged, then their lengths put back to 1) about its joint, which the root
    // carried to (2, 1, 0): inverse(bind 1) × local × root pose has the rows of the turn and the
    // translation (2, 1, 0) - (1, 1, 0) turned = (2, 1 - sqrt 2, 0).
    anim.setTime(0.5f, &kChainBind);
    expectNear(anim.getBoneMatrix(0), toMatrix(Assets::translation(1, 0, 0)));
    const Float h = std::sqrt(0.5f);
    Matrix turned;
    turned.m[0][0] = h, turned.m[0][1] = h, turned.m[1][0] = -h, turned.m[1][1] = h;
    turned.m[3][0] = 2, turned.m[3][1] = 1 - std::sqrt(2.0f);
    expectNear(anim.getBoneMatrix(1), turned);
    // The joint itself lands where the root carried it.
    Vector3 joint;
    anim.getBoneMatrix(1).transform(joint, Vector3(1, 1, 0));
    EXPECT_NEAR(joint.x, 2, 1e-3f);
    EXPECT_NEAR(joint.y, 1, 1e-3f);
    // At and after the last key: the last keys, the root at (3, 0, 0), bone 1 turned by 90 degrees.
    for (Float t : {1.0f, 4.0f}) {
        anim.setTime(t, &kChainBind);
        expectNear(anim.getBoneMatrix(0), toMatrix(Assets::translation(2, 0, 0)));
        Matrix quarter;
        quarter.m[0][0] = 0, quarter.m[0][1] = 1, quarter.m[1][0] = -1, quarter.m[1][1] = 0;
        quarter.m[3][0] = 4, quarter.m[3][1] = 0; // (1, 1, 0) turned is (-1, 1, 0), carried to (3, 1, 0)
        expectNear(anim.getBoneMatrix(1), quarter);
    }
    EXPECT_EQ(anim.getBoneMatrix(2), Matrix());
    EXPECT_EQ(anim.getBoneMatrix(-1), Matrix());
}

TEST(Animation, theTimeWrapsIntoTheDurationAndOnlyANewTimeIsEvaluated) {
    Assets::sAnimation a;
    a.duration = 2;
    a.bones.resize(1);
    a.bones[0].keys = {{Assets::translation(0, 0, 0), 0}, {Assets::translation(2, 0, 0), 2}};
    cAnimation anim = animationOf(a);
    const std::vector<Matrix> none = {Matrix()}, shifted = {toMatrix(Assets::translation(10, 0, 0))};
    anim.setTime(5.5f, &none);
    EXPECT_EQ(anim.getCurrentTime(), 1.5f);
    EXPECT_NEAR(anim.getBoneMatrix(0).m[3][0], 1.5f, 1e-5f);
    // 5.5 again is evaluated (the stored time is 1.5): the new bind poses show.
    anim.setTime(5.5f, &shifted);
    EXPECT_NEAR(anim.getBoneMatrix(0).m[3][0], -8.5f, 1e-5f);
    // 1.5 is the stored time: nothing is evaluated, whatever the bind poses.
    anim.setTime(1.5f, &none);
    EXPECT_NEAR(anim.getBoneMatrix(0).m[3][0], -8.5f, 1e-5f);
    // A negative time keeps its sign; without bind poses nothing changes.
    anim.setTime(-3.0f, nullptr);
    EXPECT_EQ(anim.getCurrentTime(), 1.5f);
    anim.setTime(-3.0f, &none);
    EXPECT_EQ(anim.getCurrentTime(), -1.0f);

    // A duration of 0 leaves the time as it is.
    a.duration = 0;
    cAnimation still = animationOf(a);
    still.setTime(0.75f, &none);
    EXPECT_EQ(still.getCurrentTime(), 0.75f);
    EXPECT_NEAR(still.getBoneMatrix(0).m[3][0], 0.75f, 1e-5f);
}

TEST(Animation, rowLengthsInterpolateOnTheirOwnAndBonesBeyondTheBindPosesGetNoCorrection) {
    Assets::sAnimation a;
    a.duration = 10;
    a.bones.resize(3);
    a.bones[0].keys = {
        {Assets::identity(), 0}, {Assets::multiply(Assets::scaling(3, 3, 3), Assets::rotationY(1.0f)), 1}};
    a.bones[1].parent = 0; // without keys: its parent's model-space pose
    a.bones[2].keys = {{Assets::translation(5, 0, 0), 0}};
    cAnimation anim = animationOf(a);
    const std::vector<Matrix> bind = {Matrix(), Matrix()}; // none for bone 2
    anim.setTime(0.5f, &bind);
    Vector3 scale;
    anim.getBoneMatrix(0).getScale(scale);
    EXPECT_NEAR(scale.x, 2, 1e-3f);
    EXPECT_NEAR(scale.y, 2, 1e-3f);
    EXPECT_NEAR(scale.z, 2, 1e-3f);
    expectNear(anim.getBoneMatrix(1), anim.getBoneMatrix(0));
    EXPECT_EQ(anim.getBoneMatrix(2), toMatrix(Assets::translation(5, 0, 0)));
}

class AnimationFiles : public cGraphicsFixture {};

TEST_F(AnimationFiles, theSampleWalkLoadsThroughTheCache) {
    const Assets::Bytes bytes = Assets::animationFile(Assets::walk());
    std::filesystem::create_directories(root() / "Models");
    std::ofstream(root() / "Models/walk.anim", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    start();
    auto* anim = static_cast<cAnimation*>(cache().getAnimation("Models/Walk.anim"));
    ASSERT_EQ(anim->getType(), RT_ANIMATION);
    EXPECT_EQ(anim->getDuration(), 1.0f);
    ASSERT_EQ(anim->getBones().size(), 5u);
    EXPECT_EQ(anim->getBones()[0].parent, cAnimation::kNoParent);
    EXPECT_EQ(anim->getBones()[3].parent, 0u);
    EXPECT_EQ(anim->getBones()[3].keys.size(), 5u);
    EXPECT_EQ(anim->getBones()[3].keys[1].time, 0.25f);
    EXPECT_EQ(anim->getCurrentTime(), -1.0f);
    anim->release();
}

TEST_F(AnimationFiles, aDamagedFileFailsWithItsMessageAndTheCacheKeepsNothing) {
    Assets::sAnimation chain = twoBoneChain();
    const Assets::Bytes good = Assets::animationFile(chain);
    // Offsets: header 12 bytes; bone 0: counts at 12 and 16, keys from 20 (68 each), marker at 156.
    const auto cut = [&](std::size_t n) {
        return Assets::Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    };
    const auto patched = [&](std::size_t at, std::uint32_t v) {
        Assets::Bytes b = good;
        std::memcpy(&b[at], &v, 4);
        return b;
    };
    const auto withParents = [&](std::uint32_t p0, std::uint32_t p1) {
        Assets::sAnimation a = chain;
        a.bones[0].parent = p0;
        a.bones[1].parent = p1;
        return Assets::animationFile(a);
    };
    const std::string end = "Unexpected end of source", invalid = "Invalid resource format";
    struct sCase {
        const char* what;
        Assets::Bytes bytes;
        std::string error;
    } cases[] = {
        {"empty", cut(0), end},
        {"a wrong first marker", patched(0, 0), invalid},
        {"cut in the bone count", cut(6), end},
        {"cut in the duration", cut(10), end},
        {"cut in a key count", cut(14), end},
        {"cut in a parent", cut(18), end},
        {"cut in a key", cut(100), end},
        {"cut before a bone's marker", cut(156), end},
        {"a wrong bone marker", patched(156, 0), invalid},
        {"cut in the second bone", cut(good.size() - 1), end},
        {"a parent out of range", withParents(0xFFFFFFFFu, 2), invalid},
        {"a bone its own parent", withParents(0, 0), invalid},
        {"a cycle of two", withParents(1, 0), invalid},
        {"a huge bone count", patched(4, 0xFFFFFFFFu), end},
        {"a huge key count", patched(12, 0x7FFFFFFFu), end},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        std::ofstream(root() / ("bad" + std::to_string(k) + ".anim"), std::ios::binary)
            .write(cases[k].bytes.data(), static_cast<std::streamsize>(cases[k].bytes.size()));
    }
    start();
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        EXPECT_EQ(errorOf([&] { cache().getAnimation("bad" + std::to_string(k) + ".anim"); }), cases[k].error);
    }
    RESOURCE_MAP cached;
    cache().getResourceList(cached);
    EXPECT_TRUE(cached.empty());
}
