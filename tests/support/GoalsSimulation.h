// The goals' simulation on a level of its own: ten men carrying goods from two warehouses and a
// stone mill to three sites, the sites ordering their next step whenever they stand idle, with arcs
// cut off by enemy fences and opened again, a site destroyed, right clicks that clear the tasks and a
// pass-by ring wide enough that men meet head-on and exchange goals. After every frame: the goods
// ledger balances, every store's locked goods are those of the deliveries still heading for it,
// every live goal is in exactly one of the goal list, a man's hands (friend or enemy) and the
// graveyard, every friendly man is busy exactly while he holds a goal (the checks of
// support/LevelChecks.h), and a site with all its goods is upgrading. A test grows the level and the frames through the hooks.
#pragma once

#include "engine/ui/Scavenger.h"
#include "game/buildings/Upgrade.h"
#include "game/level/GoalsList.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/DeliveryGoal.h"
#include "support/JobPoster.h"
#include "support/LevelChecks.h"
#include "support/WalkLevel.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

class cGoalsSimulation : public cWalkLevel {
public:
    static constexpr Int kMen = 10;
    static constexpr Int kSteps = 40;
    static constexpr Int kCutEvery = 300;
    static constexpr Int kCutFrames = 150;
    static constexpr Int kClearEvery = 900;
    static constexpr Int kDestroyAt = 2500;

    explicit cGoalsSimulation(Int _frames = 5000) : m_frames(_frames) {}

    void start() { SetUp(); }
    void stop() { TearDown(); }
    void TestBody() override {}

protected:
    void SetUp() override {
        cWalkLevel::SetUp();
        writePrototype(prototype({{"speed_by_road", "100"}, {"default_capacity", "2"}}));
        point("S", Vector2(100, 300));
        point("w1", Vector2(300, 150));
        point("w2", Vector2(300, 450));
        point("m", Vector2(500, 300));
        point("x", Vector2(700, 300));
        point("c1", Vector2(850, 120));
        point("c2", Vector2(850, 480));
        point("c3", Vector2(1050, 300));
        for (const auto& [a, b] : std::vector<std::pair<const char*, const char*>>{{"S", "w1"}, {"S", "w2"},
                 {"w1", "m"}, {"w2", "m"}, {"m", "x"}, {"w1", "c1"}, {"w2", "c2"}, {"x", "c1"}, {"x", "c2"},
                 {"x", "c3"}, {"c1", "c3"}, {"c2", "c3"}}) {
            arc(a, b);
            if (std::string(a) != "S") m_cuttable.emplace_back(a, b);
        }
        startPoint("S");
        store("w1", OT_WAREHOUSE, "w1", sResourceCargo(600, 0, 60, 0, 0), Vector2(40, 20));
        store("w2", OT_WAREHOUSE, "w2", sResourceCargo(600, 0, 60, 0, 0), Vector2(40, 20));
        mill("mill", OT_STONE_MILL, "m");
        for (const char* site : kSites) store(site, OT_PLAYER_CATAPULT, site);
        addPlaces();
    }

    // The level entered, its stores filled, the sites' steps written, the men set up.
    void begin() {
        enterWalking();
        addCheck("goals", [this] { return checkGoals(); });
        m_map->setPassbyDistance(70 * 70);
        m_map->setTasksProcessDelay(0);
        building("w1")->setCapacity(1000);
        building("w2")->setCapacity(1000);
        building("mill")->setCapacity(100);
        building("mill")->getCargo()[sResourceCargo::STONE] = 60;
        for (const char* name : kSites) {
            auto* site = dynamic_cast<cUpgradableBuilding*>(building(name));
            ASSERT_NE(site, nullptr);
            site->setUpgradeLevel(0);
            for (Int k = 1; k <= kSteps; ++k) {
                auto* step = new cUpgrade();
                step->loadXML(TestSupport::parseXml(
                    "<Upgrade UpgradeNumber='" + std::to_string(k) + "' MenAmount='1' Money='15' Wood='1' Stone='1'/>")
                                  .get());
                site->getLevels().push_back(step);
            }
            site->updateUpgradeCargoCapacity();
        }
        m_men.clear();
        for (Int k = 0; k < kMen; ++k) m_men.push_back(man("man" + std::to_string(k), "S"));
        updateRooms();
        rebaseLedger();
        m_liveBase = cGoal::getLiveCount();
        m_transactionBase = cGoalsList::newTransaction();
        beginMore();
    }

    // ---- hooks --------------------------------------------------------------------------------------

    // More points, arcs and buildings before the level is written.
    virtual void addPlaces() {}
    // More set-up once the level is entered and its men are set up.
    virtual void beginMore() {}
    // The test's own doings before the frame, and its reading after it.
    virtual void beforeFrame(Int _frame, std::mt19937& _random) {
        (void)_frame;
        (void)_random;
    }
    virtual void afterFrame(Int _frame) { (void)_frame; }
    // What the run must have done besides the deliveries.
    virtual void expectRunDidMore() {}

    // The level's goal checks (support/LevelChecks.h): the goals' places, the stores' locked goods,
    // busy exactly while holding a goal; and a site with every good it needs is upgrading.
    std::string checkGoals() {
        std::string out = TestSupport::checkGoals(*m_map, m_liveBase) + checkLockedGoods(*m_map) + checkBusyMen(*m_map);
        for (const char* name : kSites)
            if (auto* site = dynamic_cast<cUpgradableBuilding*>(building(name)); site && site->getUnitState() == 1) {
                Bool all = true;
                for (Int type = 0; type < sResourceCargo::COUNT; ++type)
                    all = all && site->getDelivered().getCargo()[type] >= (*site->getNeededCargo())[type];
                if (all) out += std::string("site ") + name + " has all its goods and still waits for them; ";
            }
        return out;
    }

    // A man's goal as the run's log writes it.
    std::string describe(cGoal* _goal) const {
        if (!_goal) return "none";
        std::ostringstream out;
        out << _goal->getType() << "/" << _goal->getSrcPoint() << "/" << _goal->getDstPoint() << "/"
            << _goal->getCargoType() << "/" << _goal->getIndex() << "/"
            << (_goal->getTransaction() == -1 ? -1 : _goal->getTransaction() - m_transactionBase) << "/"
            << _goal->isHeadingForSource();
        return out.str();
    }

public:
    // One run from the seed: the goals handed out (frame, man, goal) and the end state.
    std::pair<std::vector<std::string>, std::string> run(UInt _seed) {
        seed(_seed);
        std::mt19937 random(_seed);
        begin();
        std::vector<std::string> handed;
        std::vector<std::string> held(kMen, "none");
        std::vector<cMan*> partners(kMen, nullptr);
        Int orders = 0, exchanges = 0, cuts = 0;
        // The steps the sites' men finished, counted as their levels rise.
        Int completed = 0;
        std::map<std::string, Int> levels;
        std::pair<Int, Int> cut{-1, -1};
        for (Int f = 0; f < m_frames && !HasFailure(); ++f) {
            // Idle sites order their next step.
            for (const char* name : kSites) {
                auto* site = dynamic_cast<cUpgradableBuilding*>(building(name));
                if (!site || site->getUnitState() != 0 || busy(*site)) continue;
                if (cJobPoster::orderSite(*site) != -1) ++orders;
            }
            if (f % kCutEvery == 0) {
                const auto [a, b] =
                    m_cuttable[std::uniform_int_distribution<std::size_t>(0, m_cuttable.size() - 1)(random)];
                cut = {index(a), index(b)};
                setArc(cut.first, cut.second, ARC_ENEMY_FENCE);
                ++cuts;
            }
            if (f % kCutEvery == kCutFrames && cut.first >= 0) setArc(cut.first, cut.second, ARC_PLAYER_ROAD);
            if (f % kClearEvery == kClearEvery / 2) m_map->clearTasks();
            if (f == kDestroyAt) building("c3")->destroyMe();
            beforeFrame(f, random);
            if (!frame()) break;
            afterFrame(f);
            Platform::Headless::gpu().m_device->m_log.clear();
            for (const char* name : kSites)
                if (auto* site = dynamic_cast<cUpgradableBuilding*>(building(name))) {
                    if (levels.count(name) && site->getUpgradeLevel() > levels[name]) ++completed;
                    levels[name] = site->getUpgradeLevel();
                }
            for (Int k = 0; k < kMen; ++k) {
                const std::string now = describe(m_men[static_cast<std::size_t>(k)]->getGlobalGoal());
                if (now != held[static_cast<std::size_t>(k)] && now != "none")
                    handed.push_back(std::to_string(f) + " " + std::to_string(k) + " " + now);
                held[static_cast<std::size_t>(k)] = now;
                cMan* partner = m_men[static_cast<std::size_t>(k)]->getLastPartner();
                if (partner && partner != partners[static_cast<std::size_t>(k)]) ++exchanges;
                partners[static_cast<std::size_t>(k)] = partner;
            }
        }
        // The run did what it is for.
        EXPECT_GT(orders, 10);
        EXPECT_GT(completed, 5);
        EXPECT_GT(exchanges, 0);
        EXPECT_GT(cuts, 10);
        expectRunDidMore();

        std::ostringstream end;
        for (cFriendMan* man : m_men)
            end << man->getCurrentPoint() << " " << man->getPosition().x << "," << man->getPosition().y << " "
                << describe(man->getGlobalGoal()) << " " << man->getCargo().getSum(true) << "; ";
        for (const char* name : {"w1", "w2", "mill", "c1", "c2"}) {
            auto* store = dynamic_cast<cCargoStorage*>(building(name));
            for (Int type = 0; type < sResourceCargo::COUNT; ++type)
                end << store->getCargo()[type] << "/" << store->getLockedCargo()[type] << " ";
        }
        end << m_map->getGoalsList()->getGoals().size();
        return {handed, end.str()};
    }

protected:
    static constexpr const char* kSites[] = {"c1", "c2", "c3"};

    // A goal of the level, pending or carried, works for the site.
    Bool busy(cUpgradableBuilding& _site) {
        for (const auto& [goal, places] : goalPlaces(*m_map))
            if (!goal->isEnded() && goal->getDstPoint() == _site.getUnderPointIndex()) return true;
        return false;
    }

    std::vector<std::pair<const char*, const char*>> m_cuttable;
    std::vector<cFriendMan*> m_men;
    Int m_liveBase = 0;
    Long m_transactionBase = 0;
    Int m_frames = 5000;
};

} // namespace TestSupport
