// The figure's looks and the boxes it holds, read and posed by the engine's own animation as the
// renderer skins them: each look stays on the ground and loops, moves the figure as its name says,
// the held boxes stay in the hands, and a placed mesh and animation pose the figure placed.
#include "writers/AssetWriters.h"

#include "engine/graphics/Animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Engine;

namespace {

Matrix toMatrix(const Assets::Matrix16& _a) {
    Matrix m;
    std::memcpy(m.m, _a.data(), sizeof m.m);
    return m;
}

cAnimation read(const Assets::sAnimation& _a) {
    const Assets::Bytes bytes = Assets::animationFile(_a);
    return cAnimation("look.anim", bytes.data(), bytes.size());
}

// The mesh's vertices posed by the animation at time t: each by its bone's pose, which carries the
// bind correction, as the renderer skins them (every vertex of these meshes on one bone).
std::vector<Vector3> posed(const Assets::sMesh& _mesh, cAnimation& _animation, Float _t) {
    std::vector<Matrix> bind;
    for (const Assets::Matrix16& b : _mesh.bones) bind.push_back(toMatrix(b));
    _animation.setTime(_t, &bind);
    std::vector<Vector3> out;
    for (const Assets::sVertex& v : _mesh.vertices) {
        Vector3 p;
        _animation.getBoneMatrix(v.bones[0]).transform(p, Vector3(v.x, v.y, v.z));
        out.push_back(p);
    }
    return out;
}

// The figure's boxes in the order the writer adds them, 24 vertices each.
enum eBox { BODY, HEAD, LEFT_LEG, RIGHT_LEG, LEFT_ARM, RIGHT_ARM };

Vector3 mean(const std::vector<Vector3>& _points, std::size_t _first, std::size_t _count) {
    Vector3 sum(0, 0, 0);
    for (std::size_t k = _first; k < _first + _count; ++k)
        sum.x += _points[k].x, sum.y += _points[k].y, sum.z += _points[k].z;
    const Float n = static_cast<Float>(_count);
    return Vector3(sum.x / n, sum.y / n, sum.z / n);
}
Vector3 centre(const std::vector<Vector3>& _points, eBox _box) {
    return mean(_points, 24 * static_cast<std::size_t>(_box), 24);
}
// The end of an arm: the middle of its lower face (the face whose normal points down in the bind pose).
Vector3 hand(const Assets::sMesh& _figure, const std::vector<Vector3>& _points, eBox _arm) {
    Vector3 sum(0, 0, 0);
    for (std::size_t k = 24 * static_cast<std::size_t>(_arm); k < 24 * static_cast<std::size_t>(_arm) + 24; ++k) {
        if (_figure.vertices[k].ny < 0) sum.x += _points[k].x / 4, sum.y += _points[k].y / 4, sum.z += _points[k].z / 4;
    }
    return sum;
}
Float lowest(const std::vector<Vector3>& _points) {
    return std::min_element(_points.begin(), _points.end(), [](const Vector3& a, const Vector3& b) {
        return a.y < b.y;
    })->y;
}
Float highest(const std::vector<Vector3>& _points) {
    return std::max_element(_points.begin(), _points.end(), [](const Vector3& a, const Vector3& b) {
        return a.y < b.y;
    })->y;
}

struct sLook {
    const char* name;
    Assets::sAnimation animation;
    Bool grounded; // the soles stay on the ground all through
};

std::vector<sLook> looks() {
    return {{"walk", Assets::walk(), true}, {"sway", Assets::sway(), true},
        {"stoopedWalk", Assets::stoopedWalk(), true}, {"carry", Assets::carry(), true},
        {"fallAndRise", Assets::fallAndRise(), false}, {"hammer", Assets::hammer(), true},
        {"cheer", Assets::cheer(), false}};
}

// The times of one pass, the end left out: it is the start again.
std::vector<Float> times() {
    std::vector<Float> t;
    for (int k = 0; k < 40; ++k) t.push_back(static_cast<Float>(k) / 40);
    return t;
}

} // namespace

TEST(FigureLooks, everyLookIsReadAsWrittenLoopsAndKeepsTheFigureOnTheGround) {
    const Assets::sMesh figure = Assets::figure();
    for (const sLook& look : looks()) {
        SCOPED_TRACE(look.name);
        cAnimation animation = read(look.animation);
        EXPECT_EQ(animation.getDuration(), 1.0f);
        ASSERT_EQ(animation.getBones().size(), 5u);
        EXPECT_EQ(animation.getBones()[0].parent, cAnimation::kNoParent);
        for (UInt b = 1; b < 5; ++b) EXPECT_EQ(animation.getBones()[b].parent, 0u);
        // The last keys are the first ones at the end of the second: the look loops without a jump.
        for (const Assets::sBone& bone : look.animation.bones) {
            ASSERT_GE(bone.keys.size(), 2u);
            EXPECT_EQ(bone.keys.front().time, 0.0f);
            EXPECT_EQ(bone.keys.back().time, 1.0f);
            for (std::size_t k = 0; k < 16; ++k)
                EXPECT_NEAR(bone.keys.front().matrix[k], bone.keys.back().matrix[k], 1e-6f);
        }
        for (Float t : times()) {
            const std::vector<Vector3> p = posed(figure, animation, t);
            EXPECT_GE(lowest(p), -0.03f) << "at " << t; // never through the ground
            if (look.grounded) {
                EXPECT_LE(lowest(p), 0.1f) << "at " << t; // nor off it
            }
        }
    }
}

TEST(FigureLooks, eachLookMovesTheFigureAsItsNameSays) {
    const Assets::sMesh figure = Assets::figure();
    // Forward is -z.
    {
        SCOPED_TRACE("the standing sway leans one way and then the other, the soles where they are");
        cAnimation sway = read(Assets::sway());
        const Float left = centre(posed(figure, sway, 0.25f), HEAD).x,
                    right = centre(posed(figure, sway, 0.75f), HEAD).x;
        EXPECT_GT(std::abs(left), 0.03f);
        EXPECT_LT(left * right, 0);
        EXPECT_NEAR(lowest(posed(figure, sway, 0.25f)), 0, 0.02f);
    }
    {
        SCOPED_TRACE("the stooped walk keeps the head before the hips");
        cAnimation stooped = read(Assets::stoopedWalk());
        for (Float t : times()) {
            const std::vector<Vector3> p = posed(figure, stooped, t);
            const Float hips = (centre(p, LEFT_LEG).z + centre(p, RIGHT_LEG).z) / 2;
            EXPECT_LT(centre(p, HEAD).z, hips - 0.25f) << "at " << t;
        }
        cAnimation walk = read(Assets::walk());
        EXPECT_NEAR(centre(posed(figure, walk, 0.5f), HEAD).z, 0, 0.01f); // the plain walk goes upright
    }
    {
        SCOPED_TRACE("carrying holds both hands forward at chest height");
        cAnimation carry = read(Assets::carry());
        for (Float t : times()) {
            const std::vector<Vector3> p = posed(figure, carry, t);
            for (eBox arm : {LEFT_ARM, RIGHT_ARM}) {
                const Vector3 h = hand(figure, p, arm);
                EXPECT_LT(h.z, -0.5f) << "at " << t;
                EXPECT_GT(h.y, 1.2f) << "at " << t;
            }
        }
    }
    {
        SCOPED_TRACE("the fall lays the figure on its back and it stands up again");
        cAnimation fall = read(Assets::fallAndRise());
        const std::vector<Vector3> lying = posed(figure, fall, 0.4f);
        EXPECT_LT(highest(lying), 0.5f);
        EXPECT_GT(centre(lying, HEAD).z, 1.5f); // behind the soles
        EXPECT_NEAR(highest(posed(figure, fall, 0)), 2.0f, 0.01f);
        EXPECT_GT(highest(posed(figure, fall, 0.95f)), 1.9f);
    }
    {
        SCOPED_TRACE("the cheer throws both hands above the head and hops");
        cAnimation cheer = read(Assets::cheer());
        const std::vector<Vector3> up = posed(figure, cheer, 0.3f);
        for (eBox arm : {LEFT_ARM, RIGHT_ARM}) EXPECT_GT(hand(figure, up, arm).y, 2.0f);
        EXPECT_LT(hand(figure, up, LEFT_ARM).x, -0.4f); // thrown out sideways
        EXPECT_GT(hand(figure, up, RIGHT_ARM).x, 0.4f);
        EXPECT_GT(lowest(up), 0.05f);
        EXPECT_NEAR(lowest(posed(figure, cheer, 0.45f)), 0, 0.02f);
    }
}

TEST(FigureLooks, theHeldBoxesStayInTheHandsThatHoldThem) {
    const Assets::sMesh figure = Assets::figure();
    const Assets::sMesh load = Assets::carriedBox(), tool = Assets::handBox();
    for (const Assets::sMesh* held : {&load, &tool}) {
        // On the figure's skeleton, so that one animation poses both alike.
        ASSERT_EQ(held->bones.size(), 5u);
        for (std::size_t b = 0; b < 5; ++b) EXPECT_EQ(held->bones[b], figure.bones[b]);
        EXPECT_EQ(held->format, Assets::kFvfSkinned);
        EXPECT_EQ(held->vertices.size(), 24u);
    }
    {
        SCOPED_TRACE("the load between the carrying hands, before the chest");
        cAnimation carry = read(Assets::carry());
        for (Float t : times()) {
            const std::vector<Vector3> p = posed(figure, carry, t);
            const std::vector<Vector3> box = posed(load, carry, t);
            Float x0 = 9, x1 = -9, y0 = 9, y1 = -9, z0 = 9, z1 = -9;
            for (const Vector3& v : box) {
                x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
                z0 = std::min(z0, v.z), z1 = std::max(z1, v.z);
            }
            EXPECT_LT(z1, centre(p, BODY).z - 0.15f) << "at " << t; // clear of the body
            for (eBox arm : {LEFT_ARM, RIGHT_ARM}) {
                const Vector3 h = hand(figure, p, arm);
                EXPECT_TRUE(h.y > y0 && h.y < y1 && h.z > z0 && h.z < z1) << "at " << t;
                // Beside the box, touching it: the arm is 0.16 thick.
                EXPECT_NEAR(std::abs(h.x), x1, 0.12f) << "at " << t;
            }
        }
    }
    {
        SCOPED_TRACE("the tool in the right hand, raised above the head and struck down in front");
        cAnimation hammer = read(Assets::hammer());
        for (Float t : times()) {
            const Vector3 h = hand(figure, posed(figure, hammer, t), RIGHT_ARM);
            const Vector3 c = mean(posed(tool, hammer, t), 0, 24);
            EXPECT_LT(std::hypot(std::hypot(c.x - h.x, c.y - h.y), c.z - h.z), 0.2f) << "at " << t;
        }
        const Vector3 raised = mean(posed(tool, hammer, 0.7f), 0, 24);
        EXPECT_GT(raised.y, centre(posed(figure, hammer, 0.7f), HEAD).y + 0.15f); // above the top of the head
        const Vector3 struck = mean(posed(tool, hammer, 0.92f), 0, 24);
        EXPECT_LT(struck.y, 1.0f);
        EXPECT_LT(struck.z, -0.3f);
    }
}

TEST(FigureLooks, aPlacedMeshAndAnimationPoseTheFigurePlaced) {
    // A quarter turn about the vertical and a shift.
    const Assets::Matrix16 placement =
        Assets::multiply(Assets::rotationY(-std::acos(-1.0f) / 2), Assets::translation(0.5f, -1, 0.25f));
    const Matrix m = toMatrix(placement);
    const auto expectPlaced = [&](const Vector3& _placed, const Vector3& _plain) {
        Vector3 expected;
        m.transform(expected, _plain);
        EXPECT_NEAR(_placed.x, expected.x, 1e-4f);
        EXPECT_NEAR(_placed.y, expected.y, 1e-4f);
        EXPECT_NEAR(_placed.z, expected.z, 1e-4f);
    };
    for (const Assets::sMesh& mesh : {Assets::figure(), Assets::carriedBox(), Assets::handBox()}) {
        const Assets::sMesh placedMesh = Assets::placed(mesh, placement);
        for (const sLook& look : looks()) {
            SCOPED_TRACE(look.name);
            const Assets::sAnimation placedLook = Assets::placed(look.animation, placement);
            // Only the root's keys change: the limbs hang on it.
            for (std::size_t b = 1; b < 5; ++b) {
                for (std::size_t k = 0; k < look.animation.bones[b].keys.size(); ++k)
                    EXPECT_EQ(placedLook.bones[b].keys[k].matrix, look.animation.bones[b].keys[k].matrix);
            }
            cAnimation plain = read(look.animation), turned = read(placedLook);
            for (Float t : {0.0f, 0.3f, 0.65f}) {
                const std::vector<Vector3> a = posed(mesh, plain, t), b = posed(placedMesh, turned, t);
                ASSERT_EQ(a.size(), b.size());
                for (std::size_t k = 0; k < a.size(); ++k) expectPlaced(b[k], a[k]);
            }
        }
        // Unposed, the vertices are placed too, and their normals turned: the figure's front (-z)
        // faces +x.
        for (std::size_t k = 0; k < mesh.vertices.size(); ++k) {
            const Assets::sVertex& v = mesh.vertices[k];
            const Assets::sVertex& p = placedMesh.vertices[k];
            expectPlaced(Vector3(p.x, p.y, p.z), Vector3(v.x, v.y, v.z));
            if (v.nz == -1) {
                EXPECT_NEAR(p.nx, 1, 1e-6f);
            }
        }
    }
}

// The caravan and its drive, read and posed as the renderer skins them: six bones, the wheels and
// the ox children of the body; the loop ends where it began (the wheels' square sides a quarter turn
// on); the wheels turn about their axles, their tops going forward (-z), and the cart stays on them.
TEST(CaravanDrive, isReadAsWrittenLoopsAndRollsForward) {
    const Assets::sMesh cart = Assets::caravan();
    ASSERT_EQ(cart.bones.size(), 6u);
    cAnimation animation = read(Assets::drive());
    EXPECT_EQ(animation.getDuration(), 1.0f);
    ASSERT_EQ(animation.getBones().size(), 6u);
    EXPECT_EQ(animation.getBones()[0].parent, cAnimation::kNoParent);
    for (UInt b = 1; b < 6; ++b) EXPECT_EQ(animation.getBones()[b].parent, 0u);

    // The boxes in the writer's order: bed, load, four wheels, shaft, ox, head; 24 vertices each.
    const auto box = [](const std::vector<Vector3>& _p, std::size_t _i) { return mean(_p, 24 * _i, 24); };
    const std::vector<Vector3> start = posed(cart, animation, 0);
    for (Float t : times()) {
        SCOPED_TRACE(t);
        const std::vector<Vector3> p = posed(cart, animation, t);
        for (std::size_t w = 2; w < 6; ++w) {
            EXPECT_NEAR(box(p, w).y, box(start, w).y, 1e-4f); // each wheel turns about its own axle
            EXPECT_NEAR(box(p, w).z, box(start, w).z, 1e-4f);
        }
        EXPECT_GT(box(p, 0).y, box(p, 2).y); // the bed rides above the axles
    }
    // Early in the turn, the top of the front left wheel has moved forward.
    std::size_t top = 48;
    for (std::size_t k = 48; k < 72; ++k)
        if (cart.vertices[k].y > cart.vertices[top].y) top = k;
    EXPECT_LT(posed(cart, animation, 0.1f)[top].z, start[top].z);
    // At the end of the second every box stands as it did at the start, as a set of corners.
    const std::vector<Vector3> end = posed(cart, animation, 0.999f);
    for (std::size_t k = 0; k < start.size(); ++k) {
        Float nearest = 1e9f;
        for (std::size_t j = k / 24 * 24; j < k / 24 * 24 + 24; ++j) {
            const Float dx = end[j].x - start[k].x, dy = end[j].y - start[k].y, dz = end[j].z - start[k].z;
            nearest = std::min(nearest, dx * dx + dy * dy + dz * dz);
        }
        EXPECT_LT(nearest, 1e-4f) << "vertex " << k;
    }
}

// The exit bridge's covered caravan: the cart's six bones and the cover's seventh, a child of the
// body. Closing, the cover turns down about its hinge (its front edge's angle above the load only
// shrinks), keeps its length, never sinks into the load, and at the end the whole cart stands in
// its bind pose, the cover closed; while it drives the cover stays closed on the load.
TEST(CoveredCaravan, theCoverClosesOntoTheLoadAndStaysClosedWhileItDrives) {
    const Assets::sMesh cart = Assets::coveredCaravan();
    ASSERT_EQ(cart.bones.size(), 7u);
    ASSERT_EQ(cart.vertices.size(), Assets::caravan().vertices.size() + 24);
    const auto box = [](const std::vector<Vector3>& _p, std::size_t _i) { return mean(_p, 24 * _i, 24); };
    constexpr std::size_t kCover = 9; // after bed, load, four wheels, shaft, ox and head
    const Vector3 hinge(0, 1.5f, 0.95f);
    // The middle of the cover's front edge (its vertices towards -z in the bind pose).
    const auto front = [&](const std::vector<Vector3>& _p) {
        std::vector<Vector3> edge;
        for (std::size_t k = 24 * kCover; k < 24 * kCover + 24; ++k)
            if (cart.vertices[k].z < 0) edge.push_back(_p[k]);
        return mean(edge, 0, edge.size());
    };
    const auto angle = [&](const Vector3& _edge) { return std::atan2(_edge.y - hinge.y, hinge.z - _edge.z); };
    const auto length = [&](const Vector3& _edge) { return std::hypot(_edge.y - hinge.y, hinge.z - _edge.z); };
    cAnimation closing = read(Assets::closeCover());
    EXPECT_EQ(closing.getDuration(), 1.0f);
    ASSERT_EQ(closing.getBones().size(), 7u);
    EXPECT_EQ(closing.getBones()[6].parent, 0u);
    const Float closedLength = length(front(posed(cart, closing, 0.9999f)));
    Float last = 1e9f;
    for (Float t : times()) {
        SCOPED_TRACE(t);
        const std::vector<Vector3> p = posed(cart, closing, t);
        const Vector3 edge = front(p);
        EXPECT_LE(angle(edge), last + 1e-4f);
        EXPECT_GT(angle(edge), -1e-3f);
        EXPECT_NEAR(length(edge), closedLength, 0.02f);
        last = angle(edge);
        EXPECT_NEAR(box(p, 0).y, 0.75f, 1e-4f); // the cart stands still
    }
    EXPECT_GT(angle(front(posed(cart, closing, 0))), 1.5f); // it opens past upright
    const std::vector<Vector3> shut = posed(cart, closing, 0.9999f);
    for (std::size_t k = 0; k < cart.vertices.size(); ++k) {
        EXPECT_NEAR(shut[k].y, cart.vertices[k].y, 2e-3f) << "vertex " << k;
        EXPECT_NEAR(shut[k].z, cart.vertices[k].z, 2e-3f) << "vertex " << k;
    }
    std::vector<Vector3> bind;
    for (const Assets::sVertex& v : cart.vertices) bind.emplace_back(v.x, v.y, v.z);
    cAnimation drive = read(Assets::coveredDrive());
    ASSERT_EQ(drive.getBones().size(), 7u);
    for (Float t : times()) {
        const std::vector<Vector3> p = posed(cart, drive, t);
        EXPECT_NEAR(box(p, kCover).y, box(bind, kCover).y, 1e-4f) << t;
        EXPECT_NEAR(box(p, kCover).z, box(bind, kCover).z, 1e-4f) << t;
    }
}
