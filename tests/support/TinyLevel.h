// A small level made in a line or two of a test and run headless: named points by position, arcs by
// their ends and type, stores, a mill and the start point on their points, men put on points. It is
// written as a level element, built by the level screen's own loader and lifecycle (the real
// screen, graph, way points, buildings and factory) and entered with its zoom run to its end and
// its start point's caravan come (its men born); then
// it runs frames of one fixed step through the frame driver on the project's seeded generator, and
// after every frame runs the invariant checks registered with it, the goods ledger first.
//
//   describing ..... point, arc, store, mill, startPoint, then enter
//   handles ........ index, wayPoint, building, man (by the names the test gave)
//   running ........ setStep, seed, frame, frames, pause
//   checks ......... addCheck, runChecks; the ledger of goods per resource type (the checks of the
//                    whole level are registered by support/LevelChecks.h)
#pragma once

#include "engine/core/LiveViews.h"
#include "engine/core/Random.h"
#include "engine/ui/ViewHandle.h"
#include "game/buildings/Building.h"
#include "game/buildings/StartPoint.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/CargoStorage.h"
#include "game/level/TacticMap.h"
#include "game/level/UpgradableUnit.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/PointInfo.h"
#include "game/level/graph/ResourceCargo.h"
#include "game/men/FriendMan.h"
#include "game/men/Man.h"
#include "support/LevelFixture.h"
#include "support/StepTimer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

class cTinyLevel : public cLevelFixture {
public:
    static constexpr UInt DEFAULT_SEED = 20261227;
    static constexpr Float DEFAULT_STEP = 1.0f / 60.0f;
    // The steps the frame clock allows: 1 / "MaxFps" (200) to 1 / "MinFps" (15).
    static constexpr Float SHORTEST_STEP = 1.0f / 200.0f;
    static constexpr Float LONGEST_STEP = 1.0f / 15.0f;

    // A check run after every frame: what it found wrong, empty when all is well.
    using fCheck = std::function<std::string()>;
    using GOODS = std::array<LongLong, sResourceCargo::COUNT>;

    // ---- what the checks and players outside the fixture use ------------------------------------------

    // The level screen (none before SetUp).
    cTacticMap* tacticMap() const { return m_map; }
    // The seed last given to the generator, which a failed check names.
    UInt seedValue() const { return m_seed; }
    Int frameCount() const { return m_frame; }

    void addCheck(const std::string& _name, fCheck _check) { m_checks.push_back({_name, std::move(_check)}); }
    // Every registered check once, in order; what each found wrong, prefixed with its name.
    std::vector<std::string> runChecks() {
        std::vector<std::string> out;
        for (const sCheck& check : m_checks)
            if (std::string message = check.run(); !message.empty()) out.push_back(check.name + ": " + message);
        return out;
    }
    // What the level's stores (stored and locked), units (delivered) and men (friend and enemy)
    // hold now, per resource type, without the level's book.
    GOODS heldGoods() const {
        GOODS out{};
        for (const auto& [holder, cargo] : ledgerHolders()) {
            if (holder.rfind("the level's book", 0) == 0) continue;
            for (Int type = 0; type < sResourceCargo::COUNT; ++type) out[static_cast<std::size_t>(type)] += cargo[type];
        }
        return out;
    }
    // The level's book per resource type: consumed, dropped and taken, less gained.
    GOODS bookedGoods() const {
        GOODS out{};
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            const std::size_t t = static_cast<std::size_t>(type);
            out[t] = m_map->getConsumedGoods()[t] + m_map->getDroppedGoods()[t] + m_map->getTakenGoods()[t] -
                m_map->getGainedGoods()[t];
        }
        return out;
    }

protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        m_timer.reset();
        m_timer = std::make_unique<cStepTimer>(DEFAULT_STEP);
        seed(DEFAULT_SEED);
        startHiddenLevel();
        Engine::profileValues["CurrentLevel"] = 0;
    }

    // ---- describing -------------------------------------------------------------------------------

    // A way point at that position (its options: bit 1 an idol, bit 0 a catapult may stand there).
    Int point(const std::string& _name, Vector2 _position, Int _options = 0) {
        EXPECT_FALSE(m_pointIndex.count(_name)) << "point " << _name << " named twice";
        const Int index = static_cast<Int>(m_points.size());
        m_points.push_back({_name, _position, _options});
        m_pointIndex[_name] = index;
        return index;
    }
    // An arc between two named points; the level file's loader takes its length from the positions.
    // A fence or bridge place carries its price.
    void arc(const std::string& _a, const std::string& _b, Int _type = ARC_PLAYER_ROAD,
             const sResourceCargo& _price = sResourceCargo()) {
        m_arcs.push_back({index(_a), index(_b), _type, _price});
    }
    // A storage building of that type (a warehouse, a mill) standing on the named point, built to its
    // level (its capacity is its level's), with its goods; the half-axes of its waiting ellipse replace
    // the prototype's when given.
    void store(const std::string& _name, Int _type, const std::string& _point, const sResourceCargo& _stock = {},
               Vector2 _ellipse = Vector2(0, 0), Int _level = 1) {
        m_buildings.push_back({_name, _type, index(_point), _stock, 0, _ellipse, _level, 0, 0});
    }
    void mill(const std::string& _name, Int _type, const std::string& _point, Int _level = 1) {
        store(_name, _type, _point, sResourceCargo(), Vector2(0, 0), _level);
    }
    // The level's start point (always one: a level without it fails its check). Without a call, one
    // stands on a point of its own, "start", apart from the others, with no men to bring.
    void startPoint(const std::string& _point, const sResourceCargo& _stock = {}, Int _men_amount = 0,
                    Int _max_amount = 0, Int _capacity = 100) {
        m_buildings.push_back({"start", OT_START_POINT, index(_point), _stock, _capacity, Vector2(0, 0), 0,
                               _men_amount, _max_amount});
        m_hasStart = true;
    }

    // A building of a kind the calls above leave out (the bridge) on the named point, at that level:
    // its element carries the further attributes and children given, as the level file writes them.
    void buildingElement(const std::string& _name, Int _type, const std::string& _point, const std::string& _attributes,
        const std::string& _children = "", Int _level = 0) {
        m_elementExtras[m_buildings.size()] = {_attributes, _children};
        m_buildings.push_back({_name, _type, index(_point), sResourceCargo(), 0, Vector2(0, 0), _level, 0, 0});
    }

    // The level element that enter writes.
    std::string levelElement() const {
        std::ostringstream out;
        out << "<Level Size='" << m_size.x << "," << m_size.y << "'><Points>";
        for (const sPoint& p : m_points) out << "<Point Pos='" << p.position.x << "," << p.position.y << "' Opt='" << p.options << "'/>";
        out << "</Points><Arcs>";
        for (const sArc& a : m_arcs) out << "<Arc p1='" << a.p1 << "' p2='" << a.p2 << "' Type='" << a.type << "'" << goods(a.price) << "/>";
        out << "</Arcs><Buildings>";
        for (std::size_t k = 0; k < m_buildings.size(); ++k) {
            const sBuildingSpec& b = m_buildings[k];
            const auto extras = m_elementExtras.find(k);
            const Vector2& at = m_points[static_cast<std::size_t>(b.point)].position;
            out << "<Building Type='" << b.type << "' Position='" << at.x << "," << at.y << "'" << goods(b.stock);
            if (b.type == OT_START_POINT)
                out << " Capacity='" << b.capacity << "' MenAmount='" << b.menAmount << "' MaxAmount='" << b.maxAmount
                    << "' PrevLevel='-1'";
            else
                out << " Level='" << b.level << "'";
            if (extras != m_elementExtras.end()) out << " " << extras->second.first;
            out << "><Points><Point index='" << b.point << "'/></Points>";
            if (extras != m_elementExtras.end()) out << extras->second.second;
            out << "</Building>";
        }
        out << "</Buildings></Level>";
        return out.str();
    }

    // Writes the level, builds it through the level screen and runs its zoom-in to its end; then the
    // ledger counts what it holds.
    void enter() {
        if (!m_hasStart) {
            point("start", Vector2(m_size.x - 40, 40));
            startPoint("start");
        }
        writeLevels(levelElement());
        enterLevel(false);
        ASSERT_TRUE(Platform::Headless::windows().m_messageBoxes.empty())
            << "the level was not built: " << Platform::Headless::windows().m_messageBoxes.back().text;
        ASSERT_FALSE(m_map->getNotRunning());
        // The start point's caravan has come: its men are born before the test's first frame, unless
        // the test drives it.
        if (cStartPoint* start = m_map->getStartPoint(); m_caravanAtOnce && start && start->isArriving())
            start->onCaravanCame();
        for (const sBuildingSpec& b : m_buildings) {
            cBuilding* building = m_map->getPointObjects(b.point, nullptr);
            ASSERT_NE(building, nullptr) << "no building on the point of " << b.name;
            if (b.ellipse.x != 0 || b.ellipse.y != 0) building->setEllipse(b.ellipse.x, b.ellipse.y);
            m_named[b.name] = Engine::cViewHandle<cBuilding>(building);
        }
        m_checks.insert(m_checks.begin(), {"ledger", [this] { return checkLedger(); }});
        rebaseLedger();
    }

    // ---- handles ----------------------------------------------------------------------------------

    Int index(const std::string& _point) const {
        const auto it = m_pointIndex.find(_point);
        EXPECT_NE(it, m_pointIndex.end()) << "no point " << _point;
        return it == m_pointIndex.end() ? -1 : it->second;
    }
    cWayPoint* wayPoint(const std::string& _point) const {
        cWayPoint* out = nullptr;
        m_map->getPointObjects(index(_point), &out);
        return out;
    }
    cBuilding* building(const std::string& _name) const {
        const auto it = m_named.find(_name);
        return it == m_named.end() ? nullptr : it->second.get();
    }
    // A friendly man set up on the named point as the level sets up its men.
    cFriendMan* man(const std::string& _name, const std::string& _point) {
        cFriendMan* made = m_map->setUpInitMan(index(_point));
        m_men[_name] = Engine::cViewHandle<cFriendMan>(made);
        rebaseLedger();
        return made;
    }
    cFriendMan* man(const std::string& _name) const {
        const auto it = m_men.find(_name);
        return it == m_men.end() ? nullptr : it->second.get();
    }

    // ---- running ----------------------------------------------------------------------------------

    // The step of every following frame; one outside what the clock allows is refused.
    void setStep(Float _step) {
        if (!(_step >= SHORTEST_STEP * 0.999f && _step <= LONGEST_STEP * 1.001f)) {
            ADD_FAILURE() << "a step of " << _step << " s is outside 1/200 to 1/15 s";
            return;
        }
        static_cast<cStepTimer&>(*m_timer).setStep(_step);
    }
    Float step() const { return m_timer->getFrameTime(); }
    void seed(UInt _seed) {
        m_seed = _seed;
        Engine::seedRandom(_seed);
    }

    // One frame through the frame driver (both passes, the after-frame hook, the drawing and the
    // deferred deletion), then the checks; false when one of them failed, which the test is told.
    Bool frame() {
        m_logic->process();
        ++m_frame;
        Bool ok = true;
        for (const std::string& message : runChecks()) {
            ADD_FAILURE() << "seed " << m_seed << ", after frame " << m_frame << ": " << message;
            ok = false;
        }
        return ok;
    }
    // Frames until the count is run or a check fails.
    Bool frames(Int _count) {
        for (Int k = 0; k < _count; ++k)
            if (!frame()) return false;
        return true;
    }
    // The level held, as a dialog over it holds it: its objects stand still.
    void pause(Bool _paused) { m_map->setDialogOpen(_paused); }

    // ---- checks -----------------------------------------------------------------------------------

    // The goods ledger: per resource type, what every store holds (stored and locked), every man
    // carries, every unit has been delivered and the level booked as consumed or dropped, less what
    // the level booked as gained (a deal's goods, a mill's product), is constant.
    // A test that gives or takes goods on purpose counts again from there. A unit that is no view
    // (a market task) is counted while the test names it; it is dropped from the count with none.
    void ledgerUnit(const std::string& _name, cUpgradableUnit* _unit) {
        if (_unit)
            m_ledgerUnits[_name] = _unit;
        else
            m_ledgerUnits.erase(_name);
        rebaseLedger();
    }
    void rebaseLedger() {
        m_ledgerHolders = ledgerHolders();
        m_ledgerTotals = totalsOf(m_ledgerHolders);
        m_ledgerViewCount = 0;
    }
    std::string checkLedger() {
        // The totals alone first: the holders are named only when they differ.
        if (ledgerTotals() == m_ledgerTotals) return "";
        std::map<std::string, sResourceCargo> now = ledgerHolders();
        const std::array<LongLong, sResourceCargo::COUNT> totals = totalsOf(now);
        std::ostringstream out;
        static const char* const NAMES[] = {"money", "food", "wood", "stone", "iron"};
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            const std::size_t t = static_cast<std::size_t>(type);
            if (totals[t] == m_ledgerTotals[t]) continue;
            out << NAMES[t] << ": expected " << m_ledgerTotals[t] << ", found " << totals[t] << "; changed:";
            for (const auto& [holder, cargo] : now) {
                const auto before = m_ledgerHolders.find(holder);
                const Int was = before == m_ledgerHolders.end() ? 0 : before->second[type];
                if (cargo[type] != was) out << " " << holder << " " << was << " -> " << cargo[type] << ";";
            }
            for (const auto& [holder, cargo] : m_ledgerHolders)
                if (!now.count(holder) && cargo[type] != 0) out << " " << holder << " " << cargo[type] << " -> gone;";
            out << " ";
        }
        const std::string message = out.str();
        if (message.empty()) m_ledgerHolders = std::move(now);
        return message;
    }

    Vector2 m_size{1600, 600};
    // Cleared before enter by a test of the caravan's drive itself.
    Bool m_caravanAtOnce = true;

private:
    struct sPoint {
        std::string name;
        Vector2 position;
        Int options = 0;
    };
    struct sArc {
        Int p1 = -1;
        Int p2 = -1;
        Int type = ARC_PLAYER_ROAD;
        sResourceCargo price;
    };
    struct sBuildingSpec {
        std::string name;
        Int type = OT_WAREHOUSE;
        Int point = -1;
        sResourceCargo stock;
        Int capacity = 100;
        Vector2 ellipse;
        Int level = 1;
        Int menAmount = 0;
        Int maxAmount = 0;
    };
    struct sCheck {
        std::string name;
        fCheck run;
    };

    static void add(sResourceCargo& _to, const sResourceCargo& _more) {
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) _to[type] += _more[type];
    }
    static std::string goods(const sResourceCargo& _cargo) {
        static const char* const KEYS[] = {"Money", "Food", "Wood", "Stone", "Iron"};
        std::string out;
        for (Int type = 0; type < sResourceCargo::COUNT; ++type)
            if (_cargo[type] != 0) out += std::string(" ") + KEYS[type] + "='" + std::to_string(_cargo[type]) + "'";
        return out;
    }
    // The name a test gave the holder, else its kind, serial and point.
    std::string nameOf(const Engine::cView* _view, const char* _kind, Int _point) const {
        for (const auto& [name, handle] : m_named)
            if (handle.get() == _view) return "store '" + name + "'";
        for (const auto& [name, handle] : m_men)
            if (handle.get() == _view) return "man '" + name + "'";
        return std::string(_kind) + " #" + std::to_string(_view->getSerial()) + " at point " + std::to_string(_point);
    }
    // Every holder of goods with what it holds now, and the level's book.
    std::map<std::string, sResourceCargo> ledgerHolders() const {
        std::map<std::string, sResourceCargo> out;
        for (Engine::cView* view : Engine::cView::getLiveViews()) {
            // What left the level waits for the end of the frame: it holds nothing of the level's.
            if (Engine::cScavenger::isDiscarded(view)) continue;
            if (auto* store = dynamic_cast<cCargoStorage*>(view)) {
                auto* building = dynamic_cast<cBuilding*>(view);
                sResourceCargo& held = out[nameOf(view, "store", building ? building->getUnderPointIndex() : -1)];
                add(held, store->getCargo());
                add(held, store->getLockedCargo());
            }
            if (auto* unit = dynamic_cast<cUpgradableUnit*>(view)) {
                sResourceCargo& delivered = out[nameOf(view, "unit", -1) + " delivered"];
                add(delivered, unit->getDelivered().getCargo());
                add(delivered, unit->getDelivered().getLockedCargo());
            }
            if (auto* man = dynamic_cast<cMan*>(view)) add(out[nameOf(view, "man", man->getCurrentPoint())], man->getCargo());
        }
        for (const auto& [name, unit] : m_ledgerUnits) {
            add(out["unit '" + name + "' delivered"], unit->getDelivered().getCargo());
            add(out["unit '" + name + "' delivered"], unit->getDelivered().getLockedCargo());
        }
        sResourceCargo consumed, dropped, gained, taken;
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            taken[type] = static_cast<Int>(m_map->getTakenGoods()[static_cast<std::size_t>(type)]);
            consumed[type] = static_cast<Int>(m_map->getConsumedGoods()[static_cast<std::size_t>(type)]);
            dropped[type] = static_cast<Int>(m_map->getDroppedGoods()[static_cast<std::size_t>(type)]);
            gained[type] = -static_cast<Int>(m_map->getGainedGoods()[static_cast<std::size_t>(type)]);
        }
        out["the level's book: consumed"] = consumed;
        out["the level's book: dropped"] = dropped;
        out["the level's book: gained (less)"] = gained;
        out["the level's book: taken by enemies"] = taken;
        return out;
    }
    // What ledgerHolders adds up, without naming the holders. The views that can hold goods are
    // found again whenever the number of live views changed, and at least every 30 frames.
    std::array<LongLong, sResourceCargo::COUNT> ledgerTotals() {
        if (Engine::cLiveViews::count() != m_ledgerViewCount || m_ledgerFrame + 30 <= m_frame) {
            m_ledgerViews.clear();
            for (Engine::cView* view : Engine::cView::getLiveViews())
                if (dynamic_cast<cCargoStorage*>(view) || dynamic_cast<cUpgradableUnit*>(view) || dynamic_cast<cMan*>(view))
                    m_ledgerViews.emplace_back(view);
            m_ledgerViewCount = Engine::cLiveViews::count();
            m_ledgerFrame = m_frame;
        }
        std::array<LongLong, sResourceCargo::COUNT> out{};
        const auto add = [&](const sResourceCargo& _cargo) {
            for (Int type = 0; type < sResourceCargo::COUNT; ++type) out[static_cast<std::size_t>(type)] += _cargo[type];
        };
        for (const Engine::cViewHandle<Engine::cView>& handle : m_ledgerViews) {
            Engine::cView* view = handle.get();
            if (!view || Engine::cScavenger::isDiscarded(view)) continue;
            if (auto* store = dynamic_cast<cCargoStorage*>(view)) {
                add(store->getCargo());
                add(store->getLockedCargo());
            }
            if (auto* unit = dynamic_cast<cUpgradableUnit*>(view)) {
                add(unit->getDelivered().getCargo());
                add(unit->getDelivered().getLockedCargo());
            }
            if (auto* man = dynamic_cast<cMan*>(view)) add(man->getCargo());
        }
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            const std::size_t t = static_cast<std::size_t>(type);
            out[t] += m_map->getConsumedGoods()[t] + m_map->getDroppedGoods()[t] + m_map->getTakenGoods()[t] -
                m_map->getGainedGoods()[t];
        }
        return out;
    }
    static std::array<LongLong, sResourceCargo::COUNT> totalsOf(const std::map<std::string, sResourceCargo>& _holders) {
        std::array<LongLong, sResourceCargo::COUNT> out{};
        for (const auto& [holder, cargo] : _holders)
            for (Int type = 0; type < sResourceCargo::COUNT; ++type) out[static_cast<std::size_t>(type)] += cargo[type];
        return out;
    }

    std::vector<sPoint> m_points;
    std::map<std::string, Int> m_pointIndex;
    std::vector<sArc> m_arcs;
    std::vector<sBuildingSpec> m_buildings;
    // Per building (by its index), the further attributes and children of its element.
    std::map<std::size_t, std::pair<std::string, std::string>> m_elementExtras;
    Bool m_hasStart = false;
    std::map<std::string, Engine::cViewHandle<cBuilding>> m_named;
    std::map<std::string, Engine::cViewHandle<cFriendMan>> m_men;
    std::map<std::string, cUpgradableUnit*> m_ledgerUnits;
    std::vector<sCheck> m_checks;
    std::map<std::string, sResourceCargo> m_ledgerHolders;
    std::array<LongLong, sResourceCargo::COUNT> m_ledgerTotals{};
    std::vector<Engine::cViewHandle<Engine::cView>> m_ledgerViews;
    std::size_t m_ledgerViewCount = 0;
    Int m_ledgerFrame = 0;
    Int m_frame = 0;
    UInt m_seed = DEFAULT_SEED;
};

} // namespace TestSupport
