// The men's soak, a program of its own: a level of the level generator made from the seed, its start
// point's men, the scripted player and the bunker's men, frames of 1/60 s with every check after
// every frame, the level left and entered again about once a simulated minute with the checks of a
// re-entry, the state's hash written every 1,000 frames. A failed check stops the run and names the
// seed, the frame, the check and the objects; the seed and the frame count replay it exactly.
//
//   men_soak [--seed=N] [--frames=N | --minutes=N] [--points=N] [--expect-all] [--counts=FILE]
//   men_soak --totals FILE...
//
// --expect-all asks that every goal type and every work and enemy task was started at least once;
// --counts writes the run's counts to the file; --totals adds up the counts of a long run's seeds
// and asks for at least 20 leaves and every goal type and task among them.
#include "engine/core/FileManager.h"
#include "engine/core/Profile.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/StartPoint.h"
#include "game/level/GoalsList.h"
#include "game/men/DeliveryGoal.h"
#include "game/men/soak/SoakPlayer.h"
#include "game/shell/Game.h"
#include "levels/LevelGenerator.h"
#include "platform/headless/Headless.h"
#include "support/LevelChecks.h"
#include "support/StateHash.h"
#include "support/TempDir.h"
#include "support/WalkLevel.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Engine;

namespace {

struct sOptions {
    UInt seed = 1;
    Int frames = 3 * Soak::cSoakPlayer::kFramesPerMinute;
    Int points = 120;
    Bool expectAll = false;
    std::string counts; // the file the run's counts are written to, none when empty
    std::vector<std::string> totals; // the count files whose sums --totals checks
};
sOptions g_options;

constexpr Int kHashEvery = 1000;
// The plans of level 1 of the food, wood, stone and iron mills.
constexpr Int kMillPlans[] = {16, 11, 1, 6};
// A minute of frames: far more than any caravan's drive onto a generated level takes.
constexpr Int kMostDriveFrames = 3600;

class cMenSoak : public TestSupport::cWalkLevel {
public:
    void TestBody() override {}
    void start() { SetUp(); }
    void stop() { TearDown(); }

    // The whole run; a failed check has been reported when it answers.
    void run(const sOptions& _options) {
        m_options = _options;
        // Counts of an earlier run are not this run's.
        if (!m_options.counts.empty()) {
            std::error_code ignored;
            std::filesystem::remove(m_options.counts, ignored);
        }
        const auto started = std::chrono::steady_clock::now();
        begin();
        if (HasFailure()) return;
        Soak::cSoakPlayer player(_options.seed);
        m_player = &player;
        player.enter(*m_map, 0);
        watchMarket();
        for (m_at = 0; m_at < _options.frames; ++m_at) {
            if (player.leaveDue(m_at)) {
                leaveAndEnter();
                if (HasFailure()) return fail("the re-entry");
            }
            player.beforeFrame(m_at);
            m_logic->process();
            if (!checkFrame()) return;
            player.afterFrame();
            Soak::fitCapacities(*m_map);
            if ((m_at + 1) % kHashEvery == 0)
                std::printf("frame %d hash %016llx\n", m_at + 1,
                    static_cast<unsigned long long>(TestSupport::stateHash(*m_map)));
        }
        report(player.counts(), std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        expectDone(player.counts());
        if (!m_options.counts.empty()) writeCounts(player.counts(), m_options.counts);
    }

protected:
    void SetUp() override {
        cWalkLevel::SetUp();
        // The buttons' click handlers run while the tutorial manager lets them.
        startTutorial();
        writePrototype(prototype({{"speed_by_road", "100"}}));
        // The enemies as fast as the men: the sample's walk from the bunker takes minutes, longer than
        // the level stays entered between two leaves, which take the enemies off.
        std::string enemy = TestSupport::readFile(std::filesystem::path(QUORVIN_SAMPLE_DATA) / "GameLogic/EnemyMan.xml");
        if (const std::size_t at = enemy.find("speed_by_road=\"40\""); at != std::string::npos)
            enemy.replace(at, std::strlen("speed_by_road=\"40\""), "speed_by_road=\"100\"");
        cFileManager::instance()->replaceFile("GameLogic/EnemyMan.xml", enemy);
        // The game object holds the level's record, as on every way out; it writes nothing.
        cFileManager::instance()->replaceFile(
            "Game.xml", TestSupport::readFile(std::filesystem::path(QUORVIN_SAMPLE_DATA) / "Game.xml"));
        m_game = new cGame(nullptr, true);
    }

private:
    // ---- the level ----------------------------------------------------------------------------------

    void begin() {
        seed(m_options.seed);
        const Levels::sLevelSpec spec = Levels::soakLevel(m_options.points, m_options.seed);
        cFileManager::instance()->replaceFile("LevelMap.lvl", Levels::writeLevelMap({spec}));
        profileValues["CurrentLevel"] = 0;
        // The player owns the plans of the mills' first level, so that a click builds any of them.
        for (const Int plan : kMillPlans) profileValues["Product" + std::to_string(plan)] = 1;
        enterLevel(false);
        ASSERT_FALSE(m_map->getNotRunning()) << "the generated level of seed " << m_options.seed << " was not built";
        quiet();
        Soak::fitCapacities(*m_map);
        driveCaravanIn();
        if (HasFailure()) return;
        if (auto* device = Platform::Headless::gpu().m_device) device->m_recording = false;
        addCheck("ledger", [this] { return checkLedger(); });
        TestSupport::addLevelChecks(*this);
        rebaseLedger();
            }
    // The start point's caravan driving in over its bridge, frame by frame, until it has brought the
    // men (a few seconds on the generated levels).
    void driveCaravanIn() {
        cStartPoint* start = m_map->getStartPoint();
        ASSERT_NE(start, nullptr) << "the generated level of seed " << m_options.seed << " has no start point";
        for (Int frame = 0; frame < kMostDriveFrames && start->getMenBorn() == 0; ++frame) m_logic->process();
        ASSERT_EQ(start->getMenBorn(), 1)
            << "seed " << m_options.seed << ": the caravan brought no men in " << kMostDriveFrames << " frames";
    }
    // The ambient draws off, as the men's tests run them: the men's own draws are the generator's.
    void quiet() {
        m_map->setBirdsEnabled(false);
        m_map->setCloudsEnabled(false);
        cTacticMap::sTuning tuning = m_map->getTuning();
        tuning.manIdleTime = 1e6f;
        m_map->setTuning(tuning);
        m_map->setIdleTimer(1e6f);
    }
    // The player's market task counts in the ledger while it lives.
    void watchMarket() {
        if (cMarketTask* task = m_player->marketTask()) ledgerUnit("market task", task);
    }

    // ---- leaving and entering again -----------------------------------------------------------------

    using GOODS = std::array<LongLong, sResourceCargo::COUNT>;
    // What the stores, the units, the men and the market task hold, per type (the level's book
    // apart), and by kind of holder when asked.
    GOODS held(std::map<std::string, GOODS>* _by_holder = nullptr) {
        GOODS out{};
        const auto add = [&](const char* _holder, const sResourceCargo& _cargo) {
            for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
                out[static_cast<std::size_t>(type)] += _cargo[type];
                if (_by_holder) (*_by_holder)[_holder][static_cast<std::size_t>(type)] += _cargo[type];
            }
        };
        for (cView* view : cView::getLiveViews()) {
            if (cScavenger::isDiscarded(view)) continue;
            if (auto* store = dynamic_cast<cCargoStorage*>(view)) {
                add("stores", store->getCargo());
                add("stores", store->getLockedCargo());
            }
            if (auto* unit = dynamic_cast<cUpgradableUnit*>(view)) {
                add("units' deliveries", unit->getDelivered().getCargo());
                add("units' deliveries", unit->getDelivered().getLockedCargo());
            }
            if (auto* man = dynamic_cast<cMan*>(view)) add(man->isFriend() ? "friendly men" : "enemies", man->getCargo());
        }
        if (cMarketTask* task = m_player->marketTask()) {
            add("the market task", task->getDelivered().getCargo());
            add("the market task", task->getDelivered().getLockedCargo());
        }
        return out;
    }
    static std::string holders(const std::map<std::string, GOODS>& _by_holder) {
        std::string out;
        for (const auto& [holder, amounts] : _by_holder) out += " " + holder + goods(amounts) + ";";
        return out;
    }
    static std::string goods(const std::array<LongLong, sResourceCargo::COUNT>& _goods) {
        std::ostringstream out;
        for (LongLong amount : _goods) out << " " << amount;
        return out.str();
    }
    GOODS book() const {
        std::array<LongLong, sResourceCargo::COUNT> out{};
        for (std::size_t t = 0; t < out.size(); ++t)
            out[t] = m_map->getConsumedGoods()[t] + m_map->getDroppedGoods()[t] + m_map->getTakenGoods()[t] -
                m_map->getGainedGoods()[t];
        return out;
    }

    // The level left as the player leaves it (its state written), cleared, and entered again from
    // that record; then the re-entry's checks.
    void leaveAndEnter() {
        m_player->leaving();
        TestSupport::sLeaveRecord record = TestSupport::recordLeave(*this);
        const auto heldBefore = held();
        const auto bookBefore = book();
        m_map->saveBinLevel();
        TestSupport::recordSaved(record, *this);
        // The leave settles every good: what it drops or enemies carried off is booked.
        std::map<std::string, GOODS> heldBy;
        const auto heldSaved = held(&heldBy);
        const auto bookSaved = book();
        for (std::size_t t = 0; t < heldSaved.size(); ++t)
            if (heldSaved[t] + bookSaved[t] != heldBefore[t] + bookBefore[t]) {
                ADD_FAILURE() << where("leave") << "held and booked goods before the leave" << goods(heldBefore) << " /"
                              << goods(bookBefore) << ", after writing the state" << goods(heldSaved) << " /"
                              << goods(bookSaved);
                break;
            }
        ledgerUnit("market task", nullptr);
        m_map->clear();
        std::size_t live = 0;
        do {
            live = cView::getLiveViews().size();
            cScavenger::free();
        } while (cView::getLiveViews().size() < live);
        m_player->dropMarketTask();

        enterLevel(false);
        if (m_map->getNotRunning()) {
            ADD_FAILURE() << where("re-entry") << "the level was not entered again";
            return;
        }
        quiet();
        std::string found = TestSupport::checkReentry(*this, record);
        Soak::fitCapacities(*m_map);
        if (!found.empty()) found += " (held when the state was written:" + holders(heldBy) + ")";
        if (!found.empty()) ADD_FAILURE() << where("re-entry") << found;
        m_player->enter(*m_map, m_at);
        watchMarket();
        rebaseLedger();
            }
    // ---- the checks ---------------------------------------------------------------------------------

    std::string where(const char* _check) const {
        return "seed " + std::to_string(m_options.seed) + ", frame " + std::to_string(m_at) + ", " + _check + ": ";
    }
    Bool checkFrame() {
        Bool ok = true;
        for (const std::string& message : runChecks()) {
            ADD_FAILURE() << "seed " << m_options.seed << ", frame " << m_at << ", " << message;
            ok = false;
        }
        if (!ok) fail("the frame's checks");
        return ok;
    }
    void fail(const char* _what) {
        std::fprintf(stderr,
            "the soak stopped at frame %d of seed %u (%s); replay: men_soak --seed=%u --frames=%d --points=%d\n", m_at,
            m_options.seed, _what, m_options.seed, m_at + 1, m_options.points);
    }
    // ---- the end ------------------------------------------------------------------------------------

    void report(const Soak::sSoakCounts& _counts, double _seconds) {
        std::printf("seed %u: %d frames (%.1f simulated minutes) in %.1f s, %d leaves and re-entries\n", m_options.seed,
            m_options.frames, m_options.frames / 3600.0, _seconds, _counts.leaves);
        std::printf("  the player:");
        for (const auto& [name, count] : _counts.actions) std::printf(" %s %d;", name.c_str(), count);
        std::printf("\n  goals taken up:");
        for (Int type = 0; type < Soak::kGoalTypes; ++type)
            std::printf(" %s %d;", Soak::goalName(type), _counts.goals[static_cast<std::size_t>(type)]);
        std::printf("\n  tasks started:");
        for (const std::string& name : Soak::workTaskNames()) {
            const auto it = _counts.tasks.find(name);
            std::printf(" %s %d;", name.c_str(), it == _counts.tasks.end() ? 0 : it->second);
        }
        std::printf("\n");
    }
    // One line per count: "leaves N", "goal <name> N", "task <name> N".
    static void writeCounts(const Soak::sSoakCounts& _counts, const std::string& _file) {
        std::ofstream out(_file, std::ios::trunc);
        out << "leaves " << _counts.leaves << "\n";
        for (Int type = 0; type < Soak::kGoalTypes; ++type)
            out << "goal " << Soak::goalName(type) << " " << _counts.goals[static_cast<std::size_t>(type)] << "\n";
        for (const std::string& name : Soak::workTaskNames()) {
            const auto it = _counts.tasks.find(name);
            out << "task " << name << " " << (it == _counts.tasks.end() ? 0 : it->second) << "\n";
        }
        if (!out) ADD_FAILURE() << "the counts could not be written to " << _file;
    }
    void expectDone(const Soak::sSoakCounts& _counts) {
        EXPECT_GE(_counts.leaves, m_options.frames / Soak::cSoakPlayer::kFramesPerMinute / 2)
            << "seed " << m_options.seed << ": too few leaves";
        if (m_options.expectAll) expectEveryKind(_counts, "seed " + std::to_string(m_options.seed));
    }

public:
    // Every goal kind and task the level's operations and the bunker's men bring about was started.
    static void expectEveryKind(const Soak::sSoakCounts& _counts, const std::string& _run) {
        for (Int type = 0; type < Soak::kGoalTypes; ++type) {
            if (!Soak::isOrderedGoal(type)) continue;
            EXPECT_GT(_counts.goals[static_cast<std::size_t>(type)], 0)
                << _run << ": no goal of type " << Soak::goalName(type) << " was taken up";
        }
        for (const std::string& name : Soak::workTaskNames()) {
            if (!Soak::isOrderedTask(name)) continue;
            const auto it = _counts.tasks.find(name);
            EXPECT_TRUE(it != _counts.tasks.end() && it->second > 0) << _run << ": no task '" << name << "' started";
        }
    }

private:
    TestSupport::cTempDir m_logs{true};
    sOptions m_options;
    cGame* m_game = nullptr;
    Soak::cSoakPlayer* m_player = nullptr;
    Int m_at = 0;
};

// The counts of the long run's seeds added up: at least 20 leaves and re-entries, and every goal
// kind and task started.
void checkTotals(const std::vector<std::string>& _files) {
    Soak::sSoakCounts total;
    for (const std::string& file : _files) {
        std::ifstream in(file);
        if (!in) {
            ADD_FAILURE() << "no counts in " << file << ": its run did not end";
            continue;
        }
        for (std::string line; std::getline(in, line);) {
            const std::size_t last = line.rfind(' ');
            if (last == std::string::npos) continue;
            const Int count = std::atoi(line.c_str() + last + 1);
            const std::string what = line.substr(0, last);
            if (what == "leaves")
                total.leaves += count;
            else if (what.rfind("goal ", 0) == 0) {
                for (Int type = 0; type < Soak::kGoalTypes; ++type)
                    if (what.substr(5) == Soak::goalName(type)) total.goals[static_cast<std::size_t>(type)] += count;
            } else if (what.rfind("task ", 0) == 0) {
                total.tasks[what.substr(5)] += count;
            }
        }
    }
    std::printf("%zu runs: %d leaves and re-entries\n", _files.size(), total.leaves);
    for (Int type = 0; type < Soak::kGoalTypes; ++type)
        std::printf("  goal %s: %d\n", Soak::goalName(type), total.goals[static_cast<std::size_t>(type)]);
    for (const auto& [name, count] : total.tasks) std::printf("  task %s: %d\n", name.c_str(), count);
    EXPECT_GE(total.leaves, 20);
    cMenSoak::expectEveryKind(total, "the long run");
}

TEST(MenSoak, TheSeededRunKeepsEveryCheckAfterEveryFrameAndEveryReentry) {
    if (!g_options.totals.empty()) return checkTotals(g_options.totals);
    cMenSoak soak;
    // An error of the game stops the run with its whole trace.
    try {
        soak.start();
        soak.run(g_options);
    } catch (const std::string& _error) {
        ADD_FAILURE() << "seed " << g_options.seed << ": the game threw " << _error;
    } catch (const char* _error) {
        ADD_FAILURE() << "seed " << g_options.seed << ": the game threw " << _error;
    }
    soak.stop();
}

// "--name=value" of the argument, or none.
const char* valueOf(const char* _argument, const char* _name) {
    const std::size_t length = std::strlen(_name);
    return std::strncmp(_argument, _name, length) == 0 && _argument[length] == '=' ? _argument + length + 1 : nullptr;
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int k = 1; k < argc; ++k) {
        const char* seedText = valueOf(argv[k], "--seed");
        const char* framesText = valueOf(argv[k], "--frames");
        const char* minutesText = valueOf(argv[k], "--minutes");
        const char* pointsText = valueOf(argv[k], "--points");
        if (seedText)
            g_options.seed = static_cast<UInt>(std::strtoul(seedText, nullptr, 10));
        else if (framesText)
            g_options.frames = std::atoi(framesText);
        else if (minutesText)
            g_options.frames = std::atoi(minutesText) * Soak::cSoakPlayer::kFramesPerMinute;
        else if (pointsText)
            g_options.points = std::atoi(pointsText);
        else if (std::strcmp(argv[k], "--expect-all") == 0)
            g_options.expectAll = true;
        else if (const char* countsText = valueOf(argv[k], "--counts"))
            g_options.counts = countsText;
        else if (std::strcmp(argv[k], "--totals") == 0)
            for (++k; k < argc; ++k) g_options.totals.push_back(argv[k]);
        else {
            std::fprintf(stderr, "men_soak: unknown argument %s\n", argv[k]);
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
