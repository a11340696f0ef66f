// The bridge's tiny level for the caravan's tests: the start point, a warehouse and the bridge on one
// road, so the bridge is joined to the player's network; a crew that carries out an order at once;
// optionally a shop; the bridge's clicks through the click binding, its step's order and the medal mark set by the times.
#pragma once

#include "game/buildings/BridgeFixture.h"
#include "game/buildings/Upgrade.h"
#include "game/interface/effects/AwardEffect.h"
#include "game/interface/effects/FlyingNumber.h"
#include "game/level/GoalsList.h"
#include "game/men/Goal.h"
#include "game/services/ClickBinding.h"
#include "support/InstantCrew.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace TestSupport {

class cCaravanLevel : public cBridgeLevel {
protected:
    // Two small steps and the loaded level's record: food 2 and stone 1; money 10 and wood 1; none.
    static sBridgeSpec smallSteps() {
        sBridgeSpec spec;
        spec.records = {{bridgeCargo(0, 2, 0, 1, 0), 1}, {bridgeCargo(10, 0, 1, 0, 0), 1}, {sResourceCargo(), 1}};
        return spec;
    }
    // What both small steps need, and a little more.
    static sResourceCargo enough() { return bridgeCargo(20, 5, 5, 5, 0); }

    // S (the start point, the men) - W (the warehouse "wh" with the stock) - B (the bridge) on roads.
    void build(const sResourceCargo& _stock = enough(), const sBridgeSpec& _spec = smallSteps(), Int _men = 1) {
        tellGoodsApart();
        placeBridge(_spec);
        point("S", Vector2(_spec.at.x - 400, _spec.at.y));
        point("W", Vector2(_spec.at.x - 200, _spec.at.y));
        startPoint("S");
        store("wh", OT_WAREHOUSE, "W", _stock);
        arc("S", "W");
        arc("W", "B");
        if (m_withShop) {
            point("K", Vector2(_spec.at.x - 200, _spec.at.y + 150));
            store("shop", OT_SHOP, "K");
        }
        enter();
        ASSERT_NE(bridge(), nullptr);
        for (Int k = 0; k < _men; ++k) man("m" + std::to_string(k), "S");
        m_map->updateGlobalResources(true);
        rebaseLedger();
        m_crew = std::make_unique<cInstantCrew>();
    }

    // The prototype's goods pictures told apart: "cargo_k" lasts k + 1 seconds.
    void tellGoodsApart() {
        const std::filesystem::path path = root() / "GameLogic" / "Bridge.xml";
        std::ifstream in(path);
        std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        for (Int k = 0; k < 10; ++k) {
            const std::string id = "<State id='cargo_" + std::to_string(k) + "'";
            const std::size_t at = xml.find(id);
            if (at != std::string::npos) xml.insert(at + id.size(), " anim_length='" + std::to_string(k + 1) + "'");
        }
        std::ofstream(path, std::ios::trunc) << xml;
    }
    // A click on the view as the player makes it: through its bound handler.
    static void click(Engine::cView* _view) { onBoundViewClick(_view); }
    // The pending goals of the level.
    std::size_t pendingGoals() const { return m_map->getGoalsList()->getGoals().size(); }
    // The transaction of the bridge's last order: that of the last goal posted to its point.
    Long lastJob() {
        const std::vector<sPostedGoal>& posted = m_crew->posted();
        for (auto it = posted.rbegin(); it != posted.rend(); ++it)
            if (it->dst == index("B")) return it->transaction;
        return -1;
    }
    // The bridge's last order carried out at once by the crew.
    Int carryOutLastJob() { return m_crew->carryOut(lastJob()); }
    // Frames until the caravan's closing has ended; false when it has not within the count.
    Bool untilClosed(Int _most = 600) {
        for (Int k = 0; k < _most && bridge()->isClosing(); ++k)
            if (!frame()) return false;
        return !bridge()->isClosing();
    }
    // The first step ordered and carried out at once, the closing run to its end.
    void loadFirstStep() {
        click(bridge());
        ASSERT_EQ(bridge()->getUnitState(), 1);
        ASSERT_GT(carryOutLastJob(), 0);
        ASSERT_EQ(bridge()->getUpgradeLevel(), cBridge::LEVEL_CLOSED);
        ASSERT_TRUE(untilClosed());
    }
    // The second step ordered and carried out at once: the caravan is loaded and sets off.
    void loadSecondStep() {
        click(bridge());
        ASSERT_EQ(bridge()->getUnitState(), 1);
        ASSERT_GT(carryOutLastJob(), 0);
        ASSERT_EQ(bridge()->getUpgradeLevel(), cBridge::LEVEL_LOADED);
    }
    // The medal mark the level's time gives, through the clock's times: 2 gold, 1 silver, 3 blue.
    void markBy(Int _mark) {
        bridge()->setGoldTime(120);
        bridge()->setSilverTime(60);
        bridge()->setElapsedTime(_mark == 2 ? 0.0f : _mark == 1 ? 130.0f : 200.0f);
        bridge()->setupFlags();
        ASSERT_EQ(bridge()->getMark(false), _mark);
    }
    // The bridge's cargo tooltip record's text, as its tooltip fills it.
    WString cargoText() {
        sInfoTipData data;
        bridge()->updateInfoTipCargo(data);
        return data.text;
    }
    // The flying numbers over the bridge, oldest first.
    std::vector<cFlyingNumber*> flyingNumbers() const {
        std::vector<cFlyingNumber*> out;
        for (const auto& [serial, child] : bridge()->getChildren())
            if (auto* number = dynamic_cast<cFlyingNumber*>(child); number && !Engine::cScavenger::isDiscarded(number))
                out.push_back(number);
        return out;
    }
    // The award bursts not counted before; each is counted once.
    Int newBursts() {
        Int out = 0;
        for (Engine::cView* view : Engine::cView::getLiveViews())
            if (dynamic_cast<cAwardEffect*>(view) && m_bursts.insert(view->getSerial()).second) ++out;
        return out;
    }

    // A shop off the road, whose pulse a test watches; set before build.
    Bool m_withShop = false;
    std::unique_ptr<cInstantCrew> m_crew;
    std::set<LongLong> m_bursts;
};

} // namespace TestSupport
