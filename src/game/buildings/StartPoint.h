// cStartPoint: the point the player's men start from (object type 8), as far as the level world uses
// it until its subsystem builds it: its level-file entry (the store's capacity, the previous level,
// the men it starts with and allows, the price of a man, the bridge's angle), the count of its
// initial states, whether its men are born, the level's largest number of men given to the ninth
// statistic, the birth of its first men; the caravan's start (it comes at once) and hiding and the
// bridge's showing are recorded; the answers of the go-back question. It stores every good it is
// given.
#pragma once

#include "game/buildings/Building.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/ResourceCargo.h"

class cStartPoint : public cBuilding {
public:
    static constexpr Int TYPE = OT_START_POINT;
    // The statistic that holds the level's largest number of men.
    static constexpr Int MAX_MEN_STATISTIC = 8;

    explicit cStartPoint(Engine::cView* _parent = nullptr) : cBuilding(_parent) {}

    Int getType() override { return TYPE; }

    // The building's entry, then "Capacity" into the store, "PrevLevel", "MenAmount", "MaxAmount",
    // "Angle" (degrees), "ManCost" when present; the init count back to 0.
    void loadXmlState(Engine::iXML* _xml) override;
    // The building's state, then the previous level, the men it starts with and allows, the init
    // count, the bridge's angle, the price of a man and whether its men are born.
    void saveBinState(Engine::iArch& _arch) override;
    void loadBinState(Engine::iArch& _arch) override;
    // Counts the run, the building's initial state, the largest number of men into the level's
    // ninth statistic, hidden.
    void setInitState() override;
    // It stores all it is given, without the capacity test. Answers the amount (0 for none).
    Int addResourceItems(Int _type, Int _amount) override;

    // A fresh level: the caravan is to drive in; until it drives it has come at once (recorded,
    // then onCaravanCame).
    void startCaravan();
    // The caravan is there: the men are born and the level's control panel is shown.
    void onCaravanCame();
    // "MenAmount" men set up on the start point's way point, each refreshed; then the men are born
    // and the level's global resources are counted again.
    void bornStartUpMen();
    // A restored level whose men were born: no caravan. Recorded.
    void hideCaravan();
    // Shows or hides the bridge back to the previous level. Recorded.
    void showBridge(Bool _show);

    // The answers of the go-back question: the question closed and faded out, the level and its
    // panel enabled, no dialog open, the handlers bound again; Yes then leaves for the previous
    // level, carrying nothing.
    static void onGoBackConfirmed(Engine::cView* _yesno);
    static void onGoBackDeclided(Engine::cView* _yesno);

    Int getPrevLevel() const { return m_prevLevel; }
    void setPrevLevel(Int _level) { m_prevLevel = _level; }
    Int getMenAmount() const { return m_menAmount; }
    void setMenAmount(Int _amount) { m_menAmount = _amount; }
    // Below 1: no limit.
    Int getMaxAmount() const { return m_maxAmount; }
    void setMaxAmount(Int _amount) { m_maxAmount = _amount; }
    const sResourceCargo& getManCost() const { return m_manCost; }
    void setManCost(const sResourceCargo& _cost) { m_manCost = _cost; }
    // Radians.
    Float getBridgeAngle() const { return m_angle; }
    Int getInitCount() const { return m_initCount; }
    // 1 once the start-up men are born, else 0.
    Int getMenBorn() const { return m_menBorn; }
    void setMenBorn(Int _born) { m_menBorn = _born; }

    Int getStartCaravanCount() const { return m_startCaravanCount; }
    Int getHideCaravanCount() const { return m_hideCaravanCount; }
    Int getShowBridgeCount() const { return m_showBridgeCount; }
    Bool getBridgeShown() const { return m_bridgeShown; }

private:
    Int m_prevLevel = 0;
    Int m_menAmount = 0;
    Int m_maxAmount = 0;
    sResourceCargo m_manCost;
    Float m_angle = 0;
    Int m_initCount = 0;
    Int m_menBorn = 0;
    Int m_startCaravanCount = 0;
    Int m_hideCaravanCount = 0;
    Int m_showBridgeCount = 0;
    Bool m_bridgeShown = false;
};
