// The level file on the level screen with the shipped prototypes, on levels written in the test:
// what one level element builds (arcs, roads, fences, buildings' points, background), the check that
// refuses a faulty element before anything is built, and where level 0 of the sample data is drawn
// before and after the map scrolled.
#include "game/level/TacticMap.h"

#include "engine/core/FileManager.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/Storage.h"
#include "game/buildings/Bridge.h"
#include "game/buildings/Building.h"
#include "game/buildings/StartPoint.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/LevelBackgroundObject.h"
#include "game/level/Utils.h"
#include "game/level/WayPoint.h"
#include "game/men/EnemyMan.h"
#include "game/men/Goal.h"
#include "game/men/tasks/EnemyWalkTask.h"
#include "game/roads/DamagedRoad.h"
#include "game/roads/PlayerFence.h"
#include "game/roads/Road.h"
#include "game/roads/RoadEnemy.h"
#include "support/LevelFixture.h"
#include "support/LevelMen.h"
#include "support/TestGoal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <tuple>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

using ENDS = std::pair<Int, Int>;

// Lists the end points of the live objects of type T, sorted, so that a test can compare them
// without knowing the order of their creation. Nothing is merged or turned round: two objects on
// one pair give two entries, and {1, 0} is not the same entry as {0, 1}.
template <class T>
std::vector<ENDS> endsOf() {
    std::vector<ENDS> out;
    for (T* road : cStorage<T, 0>::snapshot()) out.emplace_back(road->getPoint1(), road->getPoint2());
    std::sort(out.begin(), out.end());
    return out;
}

// The three cargo records an exit bridge needs.
const std::string BRIDGE_RECORDS = "<Upgrades><Upgrade/><Upgrade/><Upgrade/></Upgrades>";

// Points 0 to 3 on a line (100 apart) and those added, the arcs, a start point on point 0 and the
// buildings added, then further elements.
std::string level(const std::string& _arcs, const std::string& _more = "", const std::string& _points = "",
    const std::string& _buildings = "") {
    // Points added through _points get the indices from 4 on. Building 0 is the start point here,
    // so the buildings in _buildings count from 1. _more goes in after the buildings, as a direct
    // child of the level element.
    return "<Level Size='1600,600'><Points><Point Pos='100,300'/><Point Pos='200,300'/><Point Pos='300,300'/>"
           "<Point Pos='400,300'/>" +
           _points + "</Points><Arcs>" + _arcs +
           "</Arcs><Buildings><Building Type='8'><Points><Point index='0'/></Points></Building>" + _buildings +
           "</Buildings>" + _more + "</Level>";
}

// Writes level texts in place of the level file and enters them on a level screen that starts
// hidden. Success is read from the headless platform's message boxes, since a refused level
// reports itself there.
class LevelFileTest : public TestSupport::cLevelFixture {
public:
    void SetUp() override {
        cLevelFixture::SetUp();
        startHiddenLevel();
        profileValues["CurrentLevel"] = 0;
    }
    // Enters level 0 of the levels given; false with the message box's text when it fails.
    Bool enter(const std::string& _levels) {
        // The message boxes are not cleared first, so a box left by an earlier entry makes this
        // one count as failed too. A test that expects failures has to clear them between entries.
        writeLevels(_levels);
        enterLevel(false);
        return Platform::Headless::windows().m_messageBoxes.empty();
    }
    // Gives the text of the newest box, or an empty string without one, so it can be streamed into
    // an assertion whether or not the entry failed.
    String message() const {
        return Platform::Headless::windows().m_messageBoxes.empty() ? String() : Platform::Headless::windows().m_messageBoxes.back().text;
    }
    std::vector<cLevelBackgroundObject*> background() const { return cLevelBackgroundStorage::snapshot(); }
    Bool inList(const cTacticMap::CONTROL_LIST& _list, const cControl* _control) const {
        // Compares the object behind each handle. A handle whose view was destroyed gives null, so
        // a null _control would be found in a list that still holds such a handle.
        return std::any_of(_list.begin(), _list.end(), [&](const cViewHandle<cControl>& h) { return h.get() == _control; });
    }
};

// ---- what a level element builds -------------------------------------------------------------------

struct sBuildCase {
    const char* name;
    std::string level;
    // Runs after the level was entered and before it is cleared, so it sees only what this one
    // level built. An ASSERT in it ends the check alone; the loop then still clears the map.
    std::function<void(LevelFileTest&, cTacticMap&)> check;
};

TEST_F(LevelFileTest, EachElementBuildsWhatItsTypesAndOrderSay) {
    // The cases share one level screen and run in this order.
    const std::vector<sBuildCase> cases = {
        {"the later of two arcs between one pair wins both ways",
            level("<Arc p1='0' p2='1' Type='0'/><Arc p1='1' p2='0' Type='1'/>"),
            [](LevelFileTest&, cTacticMap& _map) {
                // Both directions are read because each point keeps its own arc to the other. The
                // first arc sets type 0 for the pair and the second type 1, so both ends must read
                // type 1 and a single road stands, not one for each arc element.
                EXPECT_EQ(_map.getPoints()[0].getArcType(1), ARC_PLAYER_ROAD);
                EXPECT_EQ(_map.getPoints()[1].getArcType(0), ARC_PLAYER_ROAD);
                EXPECT_EQ(endsOf<cRoad>(), (std::vector<ENDS>{{1, 0}}));
                EXPECT_FLOAT_EQ(_map.getPoints()[0].getArc(1)->length, 100.0f);
            }},
        {"open land, roads and enemy roads each have a damaged road; inside, under construction and ships none",
            level("<Arc p1='0' p2='1' Type='0'/><Arc p1='2' p2='1' Type='1'/><Arc p1='2' p2='3' Type='2'/>"
                  "<Arc p1='0' p2='4' Type='7'/><Arc p1='1' p2='4' Type='8'/><Arc p1='3' p2='4' Type='9'/>",
                "", "<Point Pos='500,300'/>"),
            [](LevelFileTest&, cTacticMap&) {
                // The larger index comes first whichever way the arc was written: p1='0' p2='1'
                // gives {1, 0} and p1='2' p2='3' gives {3, 2}. The arcs of types 7, 8 and 9 all
                // end at point 4, so a damaged road built for one of them would show as an extra
                // pair starting with 4.
                EXPECT_EQ(endsOf<cDamagedRoad>(), (std::vector<ENDS>{{1, 0}, {2, 1}, {3, 2}}));
                EXPECT_EQ(endsOf<cRoad>(), (std::vector<ENDS>{{2, 1}}));
                EXPECT_EQ(endsOf<cRoadEnemy>(), (std::vector<ENDS>{{3, 2}}));
                EXPECT_TRUE((cStorage<cPlayerFence, 0>::storage().empty()));
            }},
        {"a fence place with its wood is an unfinished fence needing that wood",
            level("<Arc p1='2' p2='1' Type='5' Wood='4' Money='7'/><Arc p1='2' p2='3' Type='3' Stone='1'/>"),
            [](LevelFileTest&, cTacticMap& _map) {
                std::vector<cPlayerFence*> fences = cStorage<cPlayerFence, 0>::snapshot();
                ASSERT_EQ(fences.size(), 2u);
                // The snapshot is in creation order, so fences[0] comes from the type 5 arc and
                // fences[1] from the type 3 arc. Level 0 is a fence still to be built and level 1
                // a finished one.
                EXPECT_EQ(ENDS(fences[0]->getPoint1(), fences[0]->getPoint2()), ENDS(2, 1));
                EXPECT_EQ(fences[0]->getUpgradeLevel(), 0);
                // Resource 2 is wood and resource 0 money, the same places the cargo below uses:
                // Wood='4' Money='7' becomes (7, 0, 4, 0, 0).
                EXPECT_EQ(fences[0]->getNeededResources(2), 4);
                EXPECT_EQ(fences[0]->getNeededResources(0), 7);
                EXPECT_EQ(fences[1]->getUpgradeLevel(), 1);
                // The arc was written from 2 to 1, and the cargo is read from point 1 towards 2,
                // so it must have reached the opposite direction too.
                EXPECT_EQ(_map.getPoints()[1].getArc(2)->cargo, sResourceCargo(7, 0, 4, 0, 0));
                EXPECT_EQ(_map.getPoints()[0].getArcs().size(), 0u);
            }},
        {"a building on a ship-route point and a second point keeps the second",
            level("<Arc p1='2' p2='3' Type='9'/>", "", "",
                "<Building Type='12'><Points><Point index='2'/><Point index='1'/></Points></Building>"),
            [](LevelFileTest&, cTacticMap& _map) {
                std::vector<Int> mills;
                // Point 2 lies on the type 9 arc and is dropped from the mill's points, while
                // point 1, which has no arc, stays. A building left with no point at all is
                // refused instead, as the check cases further down show.
                for (const auto& [serial, building] : _map.getBuildingSet())
                    if (building->getType() == OT_WOOD_MILL) mills = building->getUnderPoints();
                EXPECT_EQ(mills, (std::vector<Int>{1}));
                EXPECT_EQ(_map.getBuildingType(1), OT_WOOD_MILL);
                EXPECT_EQ(_map.getBuildingType(0), OT_START_POINT);
            }},
        // Last: the prefixes are made whole pictures' names, so that the empty name still loads.
        {"a picture shorter than the land folder ends both tile paths in the prefixes; a type 7 item is in no list",
            level("", "<BackGround><Item Type='0' position='300,200' Picture='x.png'/>"
                      "<Item Type='7' Picture='Textures/Map/top_tile.png' position='10,10'/></BackGround>"),
            [](LevelFileTest& _test, cTacticMap& _map) {
                std::vector<cLevelBackgroundObject*> all = _test.background();
                // The type 0 item makes three objects, bottom tile, animated picture and top tile,
                // and the type 7 item makes one. In creation order they are entries 0 to 3, and
                // the checks below rely on that order.
                ASSERT_EQ(all.size(), 4u);
                const String folder = _map.getLandBaseDir();
                std::vector<String> pictures;
                for (cLevelBackgroundObject* object : all) {
                    iResource* picture = object->getPicture();
                    // An object without a picture is entered as an empty name, which keeps the
                    // indices of pictures in step with those of all.
                    pictures.push_back(picture ? cResourceManager::instance()->getResourceName(picture) : "");
                }
                // The item's picture name x.png leaves no trace in the path: what remains is the
                // land folder followed by the prefix. The resource manager's names are in lower
                // case, unlike the folder set in the XML.
                EXPECT_EQ(pictures[0], "textures/level/land/bottom_land_a.png");
                EXPECT_EQ(pictures[2], "textures/level/land/top_land_a.png");
                EXPECT_TRUE(_test.inList(_map.getBackgroundControls(), all[0]));
                EXPECT_TRUE(_test.inList(_map.getAnimatedBackground(), all[1]));
                EXPECT_FALSE(_test.inList(_map.getAnimatedBackground(), all[2]));
                EXPECT_FALSE(_test.inList(_map.getBackgroundControls(), all[2]));
                EXPECT_FALSE(_test.inList(_map.getBackgroundControls(), all[3]));
                EXPECT_FALSE(_test.inList(_map.getAnimatedBackground(), all[3]));
                EXPECT_FALSE(all[3]->getVisible());
                // The three pictures of one land item share the item's position, and only their
                // order of drawing sets them apart.
                for (Int k = 0; k < 3; ++k) EXPECT_EQ(all[static_cast<std::size_t>(k)]->getPosition(), Vector2(300, 200));
            }},
    };
    for (const sBuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case is recognised by its address in the list. A case appended after it would
        // take over these tile prefixes, and the picture case would then run without them.
        if (&c == &cases.back())
            m_map->loadXML(TestSupport::parseXml("<M land_base_dir='Textures/Level/Land/' "
                                                 "top_tile_prefix='top_land_a.png' bottom_tile_prefix='bottom_land_a.png'/>")
                               .get());
        // A failed entry ends the whole test, so the cases after it do not run. The case name from
        // the trace and the box's text tell which level was refused.
        ASSERT_TRUE(enter(c.level)) << message();
        c.check(*this, *m_map);
        // Clearing discards the level's objects and the frame after it destroys them. Without the
        // frame the next case would still find this level's roads, fences and pictures in the
        // registries it counts.
        m_map->clear();
        frame(16);
    }
}

// Arc types are stored once for each direction, so the two ends of a pair can be made to differ by
// hand. The test does this both ways round and rebuilds the roads, to show which end decides.
TEST_F(LevelFileTest, APairWhoseDirectionsDisagreeFollowsTheSmallerIndex) {
    ASSERT_TRUE(enter(level("<Arc p1='1' p2='2' Type='0'/>"))) << message();
    m_map->clear();
    frame(16);
    ASSERT_TRUE(enter(level("<Arc p1='1' p2='2' Type='0'/>"))) << message();
    // The objects built on entry are taken away first, so that what is found afterwards comes from
    // the direct call alone. The loop walks a snapshot, which stays valid while the registry
    // changes.
    for (cDamagedRoad* road : cStorage<cDamagedRoad, 0>::snapshot()) discardAtOnce(road, ENGINE_WHERE);
    cStorage<cDamagedRoad, 0>::storage().clear();
    // Point 1 now says road towards 2, while point 2 still says open land towards 1. The smaller
    // index is 1, so a road is built.
    m_map->getPoints()[1].setArcType(2, ARC_PLAYER_ROAD);
    m_map->createRoadAndFences();
    EXPECT_EQ(endsOf<cRoad>(), (std::vector<ENDS>{{2, 1}}));
    for (cRoad* road : cStorage<cRoad, 0>::snapshot()) discardAtOnce(road, ENGINE_WHERE);
    cStorage<cRoad, 0>::storage().clear();
    // The same disagreement reversed: point 1 says open land and point 2 says road. Point 1
    // decides again, so no road may appear.
    m_map->getPoints()[1].setArcType(2, ARC_OPEN_LAND);
    m_map->getPoints()[2].setArcType(1, ARC_PLAYER_ROAD);
    m_map->createRoadAndFences();
    EXPECT_TRUE(endsOf<cRoad>().empty());
}

// ---- the check before building -----------------------------------------------------------------

struct sCheckCase {
    const char* name;
    std::string levels;
    // The first word has a second use: two particular texts there also switch on a check that the
    // message begins with its own wording. Reordering the words of those cases would silently drop
    // that check.
    std::vector<std::string> words; // what the message names, besides the file and the level
    // The level number to enter. The files hold a single level, number 0, so 3 asks for one that
    // is not there.
    Int level = 0;
};

TEST_F(LevelFileTest, AFaultyLevelBuildsNothingAndItsMessageNamesTheFileTheLevelAndTheChild) {
    const std::string building = "<Building Type='8'><Points><Point index='0'/></Points></Building>";
    // The same four points as level(), but without a start point of its own, so that a case can
    // leave it out. Cases that need one put it first, which makes the faulty building number 1 in
    // the message.
    const auto with = [](const std::string& _buildings, const std::string& _arcs = "") {
        return "<Level Size='1600,600'><Points><Point Pos='100,300'/><Point Pos='200,300'/><Point Pos='300,300'/>"
               "<Point Pos='400,300'/></Points><Arcs>" +
            _arcs + "</Arcs><Buildings>" + _buildings + "</Buildings></Level>";
    };
    // Each level has one fault and is otherwise complete, so the message can only come from that
    // fault. The four points have the indices 0 to 3, which makes 4 the first index outside the
    // list. In the fence cases finished fences and fence places are mixed, types 3 and 5 or 4 and
    // 6, because both count towards the three at one point.
    const std::vector<sCheckCase> cases = {
        {"a missing level", level(""), {"level 3", "no element"}, 3},
        {"an arc to a point that is not there", level("<Arc p1='0' p2='1'/><Arc p1='1' p2='99'/>"),
            {"Wrong arc index", "arc 1", "99"}},
        {"a type that is no building", with(building + "<Building Type='3'><Points><Point index='1'/></Points></Building>"),
            {"building 1", "\"Type\" 3"}},
        {"a building without points", with(building + "<Building Type='9'/>"), {"building 1", "\"Points\""}},
        {"a point entry without index", with(building + "<Building Type='9'><Points><Point/></Points></Building>"),
            {"building 1", "point entry 0", "\"index\""}},
        {"a point entry outside the list",
            with(building + "<Building Type='9'><Points><Point index='1'/><Point index='4'/></Points></Building>"),
            {"building 1", "point entry 1", "4"}},
        {"a building on ship routes only",
            with(building + "<Building Type='16'><Points><Point index='2'/></Points></Building>",
                "<Arc p1='2' p2='3' Type='9'/>"),
            {"building 1", "ship route"}},
        {"no start point", with("<Building Type='9'><Points><Point index='1'/></Points></Building>"), {"start point"}},
        {"three player fences at a point",
            with(building, "<Arc p1='1' p2='0' Type='3'/><Arc p1='1' p2='2' Type='5'/><Arc p1='1' p2='3' Type='3'/>"),
            {"error in level design", "point 1"}},
        {"three enemy fences at a point",
            with(building, "<Arc p1='2' p2='0' Type='4'/><Arc p1='2' p2='1' Type='6'/><Arc p1='2' p2='3' Type='6'/>"),
            {"error in level design", "point 2"}},
    };
    // What a failed entry must leave as it was.
    const auto state = [&] {
        // Counts are compared rather than objects. The live views are counted as well, so a view
        // left behind shows up even when it belongs to none of the registries named here.
        return std::make_tuple(cStorage<cWayPoint, 0>::storage().size(), cStorage<cRoad, 0>::storage().size(),
            cStorage<cDamagedRoad, 0>::storage().size(), cStorage<cPlayerFence, 0>::storage().size(),
            m_map->getBuildingSet().size(), m_map->getPoints().size(), m_map->getCreated().size(),
            cView::getLiveViews().size(), background().size());
    };
    // One frame first, so that whatever the set-up left to be destroyed is gone before the counts
    // are taken.
    frame(16);
    const auto before = state();
    for (const sCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must raise exactly one box, so those of the case before are removed.
        Platform::Headless::windows().m_messageBoxes.clear();
        profileValues["CurrentLevel"] = c.level;
        writeLevels(c.levels);
        enterLevel(false);
        ASSERT_EQ(Platform::Headless::windows().m_messageBoxes.size(), 1u);
        const String text = message();
        EXPECT_NE(text.find("\"LevelMap.lvl\", level " + std::to_string(c.level)), String::npos) << text;
        for (const std::string& word : c.words) EXPECT_NE(text.find(word), String::npos) << text;
        // The texts of their own come first.
        if (c.words.front() == "Wrong arc index") {
            EXPECT_EQ(text.find("Wrong arc index"), 0u) << text;
        }
        // This case's message starts with the method's own text, and the file, level and point are
        // named after it. The position must therefore be 0, not merely found.
        if (c.words.front() == "error in level design") {
            EXPECT_EQ(text.find("cWayPoint::getFencesInfo(): error in level design"), 0u) << text;
        }
        EXPECT_TRUE(m_map->getNotRunning());
        EXPECT_FALSE(m_map->isVisible());
        // The frame destroys what the failed entry may have discarded. The counts are compared
        // with those from before the first case, so a leftover would also fail the cases after it.
        frame(16);
        EXPECT_EQ(state(), before);
    }
}

// ---- the level's objects and refreshes --------------------------------------------------------------

// The set of buildings holds every building from its construction to its destruction, by creation
// serial; the bridges are found in that order; the men count is the start point's until its men are
// born, then the men list's.
TEST_F(LevelFileTest, TheSetOfBuildingsFollowsTheirLivesInCreationOrder) {
    // Bridges stand on points 3 and 2, written in that order with another building between them.
    // With the start point that makes four buildings, and the order of their points differs from
    // the order of their creation.
    ASSERT_TRUE(enter(level("", "", "",
        "<Building Type='14'><Points><Point index='3'/></Points>" + BRIDGE_RECORDS +
            "</Building>"
            "<Building Type='9'><Points><Point index='1'/></Points></Building>"
            "<Building Type='14'><Points><Point index='2'/></Points>" +
            BRIDGE_RECORDS + "</Building>")))
        << message();
    std::vector<LongLong> serials;
    std::vector<Int> types;
    for (const auto& [serial, building] : m_map->getBuildingSet()) {
        // The key of an entry is the building's own serial, which is why walking the set gives the
        // order of creation.
        EXPECT_EQ(serial, building->getSerial());
        serials.push_back(serial);
        types.push_back(building->getType());
    }
    EXPECT_TRUE(std::is_sorted(serials.begin(), serials.end()));
    ASSERT_EQ(types.size(), 4u);
    std::vector<cBridge*> bridges;
    cUtils::getLevelBridges(bridges);
    ASSERT_EQ(bridges.size(), 2u);
    EXPECT_LT(bridges[0]->getSerial(), bridges[1]->getSerial());
    // One made outside the level file enters; destroyed, it leaves.
    cLevelObject* mill = cLevelObject::create(OT_STONE_MILL, m_map);
    // The new building has the highest serial so far, so it must be the last entry. The cast to
    // cBuilding is needed because create returns a cLevelObject pointer, while the set holds
    // buildings.
    EXPECT_EQ(m_map->getBuildingSet().size(), 5u);
    EXPECT_EQ(m_map->getBuildingSet().rbegin()->second, dynamic_cast<cBuilding*>(mill));
    discard(mill, ENGINE_WHERE);
    // Discarding only marks the object; the scavenger destroys it here, without waiting for a
    // frame. The set is back to four buildings after that.
    cScavenger::free();
    EXPECT_EQ(m_map->getBuildingSet().size(), 4u);

    cStartPoint* start = m_map->getStartPoint();
    ASSERT_NE(start, nullptr);
    // The caravan came at once and bore the men; back to before their birth.
    start->setMenBorn(0);
    // The start point's 3 and the list's 2 differ on purpose, so the result shows which source was
    // used. With no men born the answer stays 3 even after two men are in the list; once born is 1
    // it becomes 2.
    start->setMenAmount(3);
    EXPECT_EQ(m_map->getMenAmount(), 3);
    TestSupport::setLevelMen(*m_map, 2);
    EXPECT_EQ(m_map->getMenAmount(), 3);
    start->setMenBorn(1);
    EXPECT_EQ(m_map->getMenAmount(), 2);
}

// After a fence was built every man and enemy checks his path; leaving destroys both lists' men.
TEST_F(LevelFileTest, AFenceBuiltHasTheWalkingMenCheckTheirPathsAndLeavingDestroysTheMen) {
    ASSERT_TRUE(enter(level("<Arc p1='0' p2='1' Type='5'/>"))) << message();
    TestSupport::setLevelMen(*m_map, 2);
    auto* enemy = new cEnemyMan();
    m_map->getEnemies().emplace_back(enemy);
    // The first man and the enemy walk over the fence place, each for a goal; the second man stands.
    cMan* walker = m_map->getMen().front().get();
    // With exactly two men in the list, front and back are different men.
    cMan* standing = m_map->getMen().back().get();
    std::vector<TestSupport::cTestGoal*> goals;
    // The enemy is cast to cMan so that the list has one element type. The goals end up in the
    // same order: 0 for the walker, 1 for the enemy, 2 for the standing man.
    for (cMan* man : {walker, static_cast<cMan*>(enemy), standing}) {
        man->setCurrentPoint(0);
        goals.push_back(new TestSupport::cTestGoal());
        man->setGlobalGoal(goals.back());
    }
    auto* walk = new cManWalkTask(walker, 0, true);
    walk->setPath({0, 1});
    // Each path is set before the task is handed to its man, so the man never holds a walk task
    // without a path.
    walker->setTask(walk);
    auto* enemyWalk = new cEnemyWalkTask(enemy, 0, true);
    enemyWalk->setPath({0, 1});
    enemy->setTask(enemyWalk);
    // The place becomes a built fence: no route is left, and the walking men's goals are cancelled.
    m_map->getPoints()[0].setArcType(1, ARC_PLAYER_FENCE);
    // Both directions are changed, since each end keeps its own arc type. This is the only arc of
    // the level, so once it is closed there is no way round from point 0 to point 1.
    m_map->getPoints()[1].setArcType(0, ARC_PLAYER_FENCE);
    m_map->onFenceBuilt();
    EXPECT_TRUE(goals[0]->isCancelled());
    EXPECT_TRUE(goals[1]->isCancelled());
    // The standing man has a goal but no walk task, so there is no path to check and his goal
    // stays.
    EXPECT_FALSE(goals[2]->isCancelled());
    // The handle is copied because clear empties the list. Between clear and the next frame the
    // men are discarded but still exist, so the raw enemy pointer may be used only up to that
    // frame; the handle then turns null.
    const cViewHandle<cMan> first = m_map->getMen().front();
    m_map->clear();
    EXPECT_TRUE(m_map->getMen().empty());
    EXPECT_TRUE(m_map->getEnemies().empty());
    EXPECT_TRUE(cScavenger::isDiscarded(first.get()));
    EXPECT_TRUE(cScavenger::isDiscarded(enemy));
    frame(16);
    EXPECT_EQ(first.get(), nullptr);
}

// With the graph-only flag the shipped level 0 gives its graph and its water and land, but no way
// point, building, road, fence or placed object, and nothing is saved.
TEST_F(LevelFileTest, TheGraphOnlyFlagLoadsTheGraphAndNoObject) {
    Engine::cFileManager::instance()->replaceFile(
        "LevelMap.lvl", TestSupport::readFile(std::filesystem::path(QUORVIN_DATA_DIR) / "LevelMap.lvl"));
    // The flag has to be set before the level is entered, because it decides what the loading
    // builds.
    m_map->setGraphOnly(true);
    enterLevel(false);
    ASSERT_TRUE(Platform::Headless::windows().m_messageBoxes.empty()) << message();
    EXPECT_EQ(m_map->getPoints().size(), 8u);
    EXPECT_TRUE(m_map->getPoints()[0].playerConnected == false);
    EXPECT_TRUE((cStorage<cWayPoint, 0>::storage().empty()));
    EXPECT_TRUE((cStorage<cRoad, 0>::storage().empty()));
    EXPECT_TRUE((cStorage<cDamagedRoad, 0>::storage().empty()));
    EXPECT_TRUE(m_map->getBuildingSet().empty());
    // The 24 are the land, three pictures for each of eight tiles; the 8 are the other background
    // objects. They stay because the flag leaves out placed objects, not the ground.
    EXPECT_EQ(background().size(), 8u + 24u);
    // The map counts as running although it has no buildings or way points.
    EXPECT_FALSE(m_map->getNotRunning());
}

// ---- level 0 of the sample data drawn ------------------------------------------------------------

class LevelDrawingTest : public LevelFileTest {
protected:
    // Level 0 of the shipped level file.
    Bool enterShipped() {
        Engine::cFileManager::instance()->replaceFile(
            "LevelMap.lvl", TestSupport::readFile(std::filesystem::path(QUORVIN_DATA_DIR) / "LevelMap.lvl"));
        enterLevel(false);
        return Platform::Headless::windows().m_messageBoxes.empty();
    }
    // The drawn quads: centre, size and the width of their texture span.
    struct sQuad {
        Vector2 centre, size;
        Float uSpan;
    };
    // Rebuilds rectangles from the vertices of the last drawing, four to a quad, keeping the draw
    // order. Taking the minimum and maximum makes the result independent of the corner a quad
    // starts with. The texture span tells a whole picture, 1.0, from one frame of two, 0.5.
    std::vector<sQuad> quads() {
        std::vector<sQuad> out;
        const std::vector<sSpriteVertex> v = drawnVertices();
        // The condition asks for four complete vertices, so an empty list or an incomplete last
        // group is passed over without reading past the end.
        for (std::size_t k = 0; k + 3 < v.size(); k += 4) {
            const Float left = std::min({v[k].x, v[k + 1].x, v[k + 2].x, v[k + 3].x});
            const Float right = std::max({v[k].x, v[k + 1].x, v[k + 2].x, v[k + 3].x});
            const Float top = std::min({v[k].y, v[k + 1].y, v[k + 2].y, v[k + 3].y});
            const Float bottom = std::max({v[k].y, v[k + 1].y, v[k + 2].y, v[k + 3].y});
            const Float u0 = std::min({v[k].u, v[k + 1].u, v[k + 2].u, v[k + 3].u});
            const Float u1 = std::max({v[k].u, v[k + 1].u, v[k + 2].u, v[k + 3].u});
            out.push_back({Vector2((left + right) / 2, (top + bottom) / 2), Vector2(right - left, bottom - top), u1 - u0});
        }
        return out;
    }
    static Bool near(const Vector2& _a, const Vector2& _b) {
        // One pixel of difference is allowed on each axis, for centres and sizes alike, which
        // takes up rounding in the drawing.
        return std::fabs(_a.x - _b.x) <= 1 && std::fabs(_a.y - _b.y) <= 1;
    }
    // Indices of the quads of that size centred at the point, in draw order.
    std::vector<std::size_t> at(const std::vector<sQuad>& _quads, const Vector2& _centre, const Vector2& _size) {
        std::vector<std::size_t> out;
        // The indices rise with the draw order, so the first one found was drawn first and lies
        // beneath the others.
        for (std::size_t k = 0; k < _quads.size(); ++k)
            if (near(_quads[k].centre, _centre) && near(_quads[k].size, _size)) out.push_back(k);
        return out;
    }
    // Every land tile's three pictures drawn in depth order at its position less the shift, each
    // shown way point at its point plus the centre offset lifted by the height offset, less the shift.
    void expectDrawnShiftedBy(Float _shift) {
        const std::vector<sQuad> drawn = quads();
        Int tiles = 0;
        for (Float x = 100; x <= 1500; x += 200) {
            SCOPED_TRACE(x);
            const std::vector<std::size_t> found = at(drawn, Vector2(x - _shift, 410), Vector2(200, 320));
            // A tile is 200 wide, so one whose centre is more than 100 outside the 800 pixel wide
            // screen cannot be seen and need not be drawn. With no shift the tiles at 100, 300,
            // 500, 700 and 900 are required, and the one at 1100 is not.
            if (x - _shift < -100 || x - _shift > 900) continue;
            ++tiles;
            ASSERT_EQ(found.size(), 3u);
            // The bottom tile, the nearshore water (a frame of two), the top tile.
            EXPECT_FLOAT_EQ(drawn[found[0]].uSpan, 1.0f);
            EXPECT_FLOAT_EQ(drawn[found[1]].uSpan, 0.5f);
            EXPECT_FLOAT_EQ(drawn[found[2]].uSpan, 1.0f);
        }
        // Guards against a shift that puts nearly all tiles out of range, where the loop would
        // skip them and prove nothing.
        EXPECT_GE(tiles, 4);
        for (Int point : {1, 3}) {
            SCOPED_TRACE(point);
            const Vector2 pos = m_map->getPoints()[static_cast<std::size_t>(point)].Pos;
            // The two offsets lift the picture by 10 in all: a point at y 300 has its way point's
            // centre at 290.
            const Vector2 centre(pos.x - _shift, pos.y - 4 - 6);
            const Bool drawnThere = std::any_of(drawn.begin(), drawn.end(), [&](const sQuad& q) {
                // The size is given as a range, 19 to 29 and square to within a pixel, because
                // this test is about the place and not the exact size.
                return near(q.centre, centre) && q.size.x >= 19 && q.size.x <= 29 && std::fabs(q.size.x - q.size.y) <= 1;
            });
            EXPECT_TRUE(drawnThere);
        }
    }
};

TEST_F(LevelDrawingTest, LandTilesAndWayPointsAreDrawnAtTheirPlacesAndAllOfItMovesLeftByTheScroll) {
    ASSERT_TRUE(enterShipped()) << message();
    frame(16);
    expectDrawnShiftedBy(0);
    // The cursor rests at the right edge: the map scrolls.
    Engine::UI::getCursorPosition() = Vector2(799, 300);
    for (Int k = 0; k < 10; ++k) frame(16);
    // With the cursor away from the edge the scrolling runs out. The loop waits for speed 0, for
    // 60 frames at most, so that the offset read next is final and matches what is drawn
    // afterwards.
    Engine::UI::getCursorPosition() = Vector2(400, 300);
    for (Int k = 0; k < 60 && m_map->getScrollSpeed() != 0; ++k) frame(16);
    const Float shift = m_map->getScrollOffset();
    // The shift must be far larger than the one pixel tolerance; otherwise the second check would
    // also pass on a picture that had not moved.
    ASSERT_GT(shift, 20.0f);
    frame(16);
    expectDrawnShiftedBy(shift);
}

// The animated background advances by the frame time once a frame; the tiles' pictures not at all.
TEST_F(LevelDrawingTest, TheAnimatedBackgroundAdvancesOnceAFrame) {
    ASSERT_TRUE(enterShipped()) << message();
    ASSERT_FALSE(m_map->getAnimatedBackground().empty());
    cControl* water = m_map->getAnimatedBackground().front().get();
    ASSERT_NE(water, nullptr);
    // The start value is kept because the frames run on entry may already have advanced the
    // animation.
    const Float before = water->getAnimTime();
    for (Int k = 0; k < 10; ++k) frame(20);
    // Ten frames of 20 ms make 0.2 s. Advancing twice in a frame would give 0.4, and not at all 0.
    EXPECT_NEAR(water->getAnimTime() - before, 0.2f, 1e-4f);
    EXPECT_TRUE(water->getPlayAnimation());
    for (const cViewHandle<cControl>& control : m_map->getBackgroundControls()) {
        // A control that is in the animated list as well is left out here, since its time does
        // advance. For the rest the time must be exactly 0, as nothing may have touched it since
        // it was made.
        if (!inList(m_map->getAnimatedBackground(), control.get())) {
            EXPECT_EQ(control.get()->getAnimTime(), 0.0f);
        }
    }
}

} // namespace
