// The sample men's prototypes as the level loads them: every look of the player's man with its
// figure, skin, animation and length, the boxes he holds in step with him, the enemy's looks in his
// own colour; the posed figure inside the man's hit box with the shadow under its feet; the tool a 3D
// control like the man, the stolen-cargo list of the five goods.
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/graphics/Animation.h"
#include "engine/graphics/Mesh.h"
#include "engine/resource/iResource.h"
#include "engine/ui/Picture.h"
#include "game/interface/BuyButton.h"
#include "game/interface/IconText.h"
#include "game/interface/PriceList.h"
#include "game/interface/ScaleOscillator.h"
#include "game/interface/Tips.h"
#include "game/level/graph/ObjectType.h"
#include "game/buildings/Idol.h"
#include "game/men/EnemyMan.h"
#include "game/men/FriendMan.h"
#include "support/LevelFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace Engine;

namespace {

const char* const kGoods[] = {"money", "food", "wood", "stone", "iron"};

String nameOf(iResource* _resource) { return _resource ? _resource->getName() : String("<none>"); }

class SampleMenTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
    }
    template <class T>
    T* man(Int _type) {
        auto* object = dynamic_cast<T*>(cLevelObject::create(_type, m_map));
        EXPECT_NE(object, nullptr);
        return object;
    }
    // The shipped prototype's element of that tag, from the data root.
    iXML* child(const char* _file, const char* _tag) {
        m_documents.push_back(TestSupport::parseXml(TestSupport::readFile(root() / "GameLogic" / _file)));
        iXML* node = nullptr;
        EXPECT_TRUE(m_documents.back()->getChild(_tag, node)) << _tag;
        return node;
    }
    std::vector<std::unique_ptr<Engine::cXML>> m_documents;
};

// The unit's mesh posed by its animation at that time of the animation's own, on the screen: each
// vertex through its bone's pose and the unit's world transform, as the renderer draws it.
std::vector<Vector3> drawn(const iGraphics::sUnit& _unit, Float _time) {
    iMesh& mesh = *_unit.mesh;
    _unit.animation->setTime(_time, mesh.getAnimationData());
    const std::vector<char>& bytes = mesh.getVertexData();
    std::vector<Vector3> out;
    for (std::size_t at = 0; at + mesh.getStride() <= bytes.size(); at += mesh.getStride()) {
        Float p[3];
        std::memcpy(p, &bytes[at], sizeof p);
        const auto bone = static_cast<unsigned char>(bytes[at + 24]); // after the position and three weights
        Vector3 v;
        _unit.animation->getBoneMatrix(bone).transform(v, Vector3(p[0], p[1], p[2]));
        _unit.transform.transform(v, v);
        out.push_back(v);
    }
    return out;
}

} // namespace

TEST_F(SampleMenTest, ThePlayersManHasEveryLookWithItsFigureSkinAnimationAndLength) {
    auto* friendMan = man<cFriendMan>(OT_FRIEND_MAN);
    ASSERT_NE(friendMan, nullptr);
    // The keys the level reads of him, and what lets him take clicks and step his tasks.
    EXPECT_FLOAT_EQ(friendMan->getCrossCountrySpeed(), 0.5f);
    EXPECT_EQ(friendMan->getDefaultCapacity(), 1);
    EXPECT_TRUE(friendMan->isEnabled());
    EXPECT_TRUE(friendMan->isAbsoluteEnabled());

    // Every friendly look, grouped by its kind: the states of a kind share an animation and a
    // length, each kind has its own length; all are the figure in the friend's skin, and only the
    // knock-down and the gesture, which run once, do not loop.
    std::vector<std::vector<std::string>> kinds = {{"wait_no_cargo"}, {"walk_no_cargo"}, {"walk_no_cargo_offroad"}, {},
        {"collision"}, {"build_road"}, {"upgrade"}, {"i_am_free"}};
    for (const char* goods : kGoods) kinds[3].push_back(std::string("walk_with_") + goods);
    std::set<Float> lengths;
    for (const std::vector<std::string>& kind : kinds) {
        const cState* first = friendMan->findVisualState(kind.front());
        ASSERT_NE(first, nullptr) << kind.front();
        lengths.insert(first->getAnimLength());
        for (const std::string& id : kind) {
            SCOPED_TRACE(id);
            const cState* state = friendMan->findVisualState(id);
            ASSERT_NE(state, nullptr);
            EXPECT_EQ(nameOf(state->getMesh()), "models/man.mesh");
            EXPECT_NE(state->getAnimation(), nullptr);
            EXPECT_EQ(state->getAnimation(), first->getAnimation());
            EXPECT_EQ(state->getAnimLength(), first->getAnimLength());
            EXPECT_EQ(nameOf(const_cast<cState*>(state)->getPicture()), "textures/level/man/friend.png");
            EXPECT_EQ(state->getAnimLoop(), id != "collision" && id != "i_am_free");
        }
    }
    EXPECT_EQ(lengths.size(), kinds.size());
    // Building and upgrading swing the hammer alike; the other kinds each have their own animation.
    EXPECT_EQ(friendMan->findVisualState("build_road")->getAnimation(),
        friendMan->findVisualState("upgrade")->getAnimation());
    std::set<iResource*> animations;
    for (const std::vector<std::string>& kind : kinds)
        animations.insert(friendMan->findVisualState(kind.front())->getAnimation());
    EXPECT_EQ(animations.size(), kinds.size() - 1);

    // The box he holds: the man's animation and length, so that it plays in step with him.
    const auto expectTool = [&](const std::string& _look, const char* _mesh, const std::string& _skin) {
        SCOPED_TRACE(_look + "_tool");
        const cState* body = friendMan->findVisualState(_look);
        const cState* tool = friendMan->findVisualState(_look + "_tool");
        ASSERT_TRUE(body && tool);
        EXPECT_EQ(nameOf(tool->getMesh()), std::string("models/") + _mesh);
        EXPECT_EQ(tool->getAnimation(), body->getAnimation());
        EXPECT_FLOAT_EQ(tool->getAnimLength(), body->getAnimLength());
        EXPECT_EQ(nameOf(const_cast<cState*>(tool)->getPicture()), "textures/level/man/" + _skin + ".png");
    };
    for (const char* goods : kGoods) expectTool(std::string("walk_with_") + goods, "man_load.mesh", goods);
    expectTool("build_road", "man_hammer.mesh", "tool");
    expectTool("upgrade", "man_hammer.mesh", "tool");
    // The looks without a box have no "_tool" state.
    for (const char* look : {"wait_no_cargo", "walk_no_cargo", "walk_no_cargo_offroad", "collision", "i_am_free"})
        EXPECT_EQ(friendMan->findVisualState(std::string(look) + "_tool"), nullptr) << look;
    EXPECT_EQ(friendMan->getVisualStates().size(), 19u);
}

TEST_F(SampleMenTest, TheEnemyWaitsAndWalksAsTheFigureInHisOwnColour) {
    auto* friendMan = man<cFriendMan>(OT_FRIEND_MAN);
    auto* enemy = man<cEnemyMan>(OT_ENEMY_MAN);
    ASSERT_TRUE(friendMan && enemy);
    EXPECT_TRUE(enemy->isEnabled());
    EXPECT_EQ(enemy->getDefaultCapacity(), 1);
    for (const char* look : {"wait_no_cargo", "walk_no_cargo"}) {
        SCOPED_TRACE(look);
        const cState* mine = enemy->findVisualState(look);
        const cState* friends = friendMan->findVisualState(look);
        ASSERT_TRUE(mine && friends);
        EXPECT_EQ(mine->getMesh(), friends->getMesh());
        EXPECT_EQ(mine->getAnimation(), friends->getAnimation());
        EXPECT_FLOAT_EQ(mine->getAnimLength(), friends->getAnimLength());
        EXPECT_EQ(nameOf(const_cast<cState*>(mine)->getPicture()), "textures/level/man/enemy.png");
    }
    EXPECT_EQ(enemy->getVisualStates().size(), 21u);
    // The idol the enemies pray at and carry off: its carriers start apart, the prayer is heard a while.
    auto* idol = man<cIdol>(OT_IDOL);
    ASSERT_NE(idol, nullptr);
    EXPECT_GT(idol->getCarrierDelay(), 0.0f);
    EXPECT_GT(idol->getPraySoundTime(), 0.0f);
}

TEST_F(SampleMenTest, TheFigureStandsInTheMansHitBoxWithTheShadowUnderItsFeet) {
    auto* friendMan = man<cFriendMan>(OT_FRIEND_MAN);
    ASSERT_NE(friendMan, nullptr);
    const Vector2 at(400, 300);
    friendMan->setPosition(at);
    // The hit box: his size about his position raised by "HeightOffset" (10).
    const Float left = at.x - 10, right = at.x + 10, top = at.y - 10 - 14, bottom = at.y - 10 + 14;
    const Float slack = 3;
    Float soles = -1e9f;
    // Standing and walking, where the player clicks him; lying, hammering and cheering reach out of it.
    for (const char* look : {"wait_no_cargo", "walk_no_cargo", "walk_no_cargo_offroad", "walk_with_wood"}) {
        SCOPED_TRACE(look);
        friendMan->setVisualState(*friendMan->findVisualState(look));
        const iGraphics::sUnit& unit = friendMan->getUnit();
        ASSERT_TRUE(unit.mesh && unit.animation);
        Float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (Int k = 0; k < 20; ++k) {
            for (const Vector3& v : drawn(unit, static_cast<Float>(k) / 20)) {
                x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
            }
        }
        EXPECT_GE(x0, left - slack);
        EXPECT_LE(x1, right + slack);
        EXPECT_GE(y0, top - slack);
        EXPECT_LE(y1, bottom + slack);
        if (std::string(look) == "wait_no_cargo") {
            EXPECT_GT(y1 - y0, 24); // as tall as the box, near enough
            soles = y1;
        }
    }
    // The shadow, a child placed from the man's position, lies under the standing figure's soles,
    // drawn under the man and over the roads.
    auto* shadow = new cPicture(m_map);
    shadow->loadXML(child("FriendMan.xml", "Shadow"));
    EXPECT_FALSE(shadow->getVisible());
    EXPECT_EQ(shadow->getSize(), Vector2(32, 16));
    EXPECT_EQ(nameOf(shadow->getPicture()), "textures/level/man/shadow.png");
    EXPECT_EQ(shadow->getPosition().x, 0);
    EXPECT_NEAR(at.y + shadow->getPosition().y, soles, 3);
    Float roads = 0;
    fromString(roads, (*TestSupport::parseXml(TestSupport::readFile(root() / "GameLogic/Road.xml")))[u"deep"]);
    EXPECT_GT(shadow->getDeep(), roads);
    EXPECT_LT(shadow->getDeep(), friendMan->getDeep());
}

TEST_F(SampleMenTest, TheToolIsA3DControlLikeTheManAndTheStolenCargoListsTheFiveGoods) {
    for (const char* file : {"FriendMan.xml", "EnemyMan.xml"}) {
        SCOPED_TRACE(file);
        const Int type = std::string(file) == "FriendMan.xml" ? OT_FRIEND_MAN : OT_ENEMY_MAN;
        auto* owner = dynamic_cast<cMan*>(cLevelObject::create(type, m_map));
        ASSERT_NE(owner, nullptr);
        auto* tool = new cPicture(m_map);
        tool->loadXML(child(file, "Tool"));
        EXPECT_FALSE(tool->getVisible());
        EXPECT_NE(tool->getMesh(), nullptr);
        EXPECT_EQ(tool->getScale(), owner->getScale());
        EXPECT_EQ(tool->getPitch(), owner->getPitch());
        EXPECT_EQ(tool->getYaw(), static_cast<cControl*>(owner)->getYaw());
        EXPECT_GT(tool->getDeep(), 0); // over the man, who carries it at his depth

        auto* list = new cPriceList(m_map);
        list->loadXML(child(file, "StolenCargo"));
        ASSERT_EQ(list->getItemCount(), 5);
        for (Int k = 0; k < 5; ++k) {
            EXPECT_EQ(nameOf(static_cast<cControl*>(list->getItem(k)->getIcon())->getPicture()),
                std::string("textures/widgets/icon_") + kGoods[k] + ".png");
        }
        EXPECT_FALSE(list->getVisible());
    }
}
