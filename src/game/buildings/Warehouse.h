// cWarehouse: the player's store of goods (object type 9, "GameLogic/Warehouse.xml"), an upgradable
// building whose level records set its capacity; a goods heap drawn over it shows how full it is,
// and its tooltip shows the goods and the fill ratio.
#pragma once

#include "engine/ui/State.h"
#include "engine/ui/ViewHandle.h"
#include "game/buildings/UpgradableBuilding.h"
#include "game/level/graph/ObjectType.h"

#include <map>

namespace Engine {
class cPicture;
}

class cWarehouse : public cUpgradableBuilding {
public:
    static constexpr Int TYPE = OT_WAREHOUSE;
    // The plans of levels 1 to 5 are the products 21 to 25.
    static constexpr Int FIRST_PLAN = 21;
    static constexpr Int PLAN_COUNT = 5;
    static constexpr Int UPGRADE_TIP = 60;
    // Given when a warehouse reaches its last level.
    static constexpr Int LAST_LEVEL_AWARD = 4;
    static constexpr const char* NEW_PRODUCT_EFFECT = "Effects/NewProductEffect.xml";

    // The goods heap, a hidden child of the warehouse; no free space, no fill steps.
    explicit cWarehouse(Engine::cView* _parent = nullptr);
    ~cWarehouse() noexcept override = default;

    Int getType() override { return TYPE; }

    // The upgradable building's keys; every child of "Upgrades" a level record in document order;
    // "Goods" into the heap, which is hidden; "cargo_levels_amount".
    void loadXML(Engine::iXML* _xml_doc) override;
    // The upgradable building's entry, then the store's capacity from the level's record. Goods
    // above it are kept, and a message box says so ("Error in Warehouse settings").
    void loadXmlState(Engine::iXML* _xml) override;
    // The upgradable building's; then the free space and the heap.
    void setInitState() override;
    // The upgradable building's sequence, nothing of its own.
    void saveBinState(Engine::iArch& _arch) override;
    void loadBinState(Engine::iArch& _arch) override;
    // The bomb's countdown; the tutorial's tips 15 (while not built) and 18; the heap takes the
    // building's scale while the building pulses.
    void process() override;
    // The upgradable building's refresh; hidden: the heap too, nothing more. Otherwise the free
    // space, the upgrade button's two tooltip records while it shows, and both tooltips refreshed.
    void updateView(Bool _hide) override;

    // The "Capacity" of the record at the current level, which the store's capacity takes at every
    // change of the level (the level file, a finished step, a degrade); 0 past the records.
    Int getLevelCapacity() const;
    // Free space := the store's capacity less the goods other than money; true when it is above 0.
    Bool hasFreeSpace() override;
    // Through the store (answers what it took in), then the heap and the new-product effect on the
    // level map at the warehouse's position.
    Int addResourceItems(Int _type, Int _amount) override;
    // Through the store (answers what it gave), then the heap.
    Int removeResourceItems(Int _type, Int _amount) override;
    // The heap's step: floor(stored / (capacity / steps)); 0 or a step without its "cargo_<n>" state
    // hides it, else that state shows.
    void updateGoodsVisualState();

    // Levels 1 to 5: the products 21 to 25; any other level: -1.
    Int getUpgradePlanId(Int _level) override;
    Int getUpgradeTipId() override { return UPGRADE_TIP; }

    // The upgradable building's rise; the store's capacity of the new level, the level's goods
    // counted again, and award 4 when the new level is the last.
    void upgrade() override;
    // The excess over the new level's capacity trimmed as adjustResourcesToCapacity does (never
    // money), then the upgradable building's end of the step.
    void finishUpgrade() override;
    // The upgradable building's degrade; when the level fell, the capacity of the new level, the
    // excess trimmed, the view refreshed, the level's goods counted again.
    Bool degrade(Int _amount) override;

    // "in_progress_of_building" while it is first built; once built, its five stored amounts.
    void updateInfoTipCargo(sInfoTipData& _data) override;
    // Once built and joined to the player's network: the stored goods other than money, "/", the
    // capacity ("35/60").
    void updateInfoTipPrice(sInfoTipData& _data) override;

    Int getFreeSpace() const { return m_freeSpace; }
    Int getCargoLevelsAmount() const { return m_cargoLevelsAmount; }
    Engine::cPicture* getGoodsPicture() const { return m_goods.get(); }
    // The heap's look of that id ("cargo_1" ...), none when "Goods" has none.
    const Engine::cState* findGoodsState(const String& _id) const;

private:
    // The store's capacity set from the current level's record.
    void applyCapacity() { setCapacity(getLevelCapacity()); }
    // The upgrade button's two records: "in_progress" while a step runs; otherwise the capacity
    // the next level adds (with a plus) and the step's price and men against the level's stock.
    void fillButtonRecords();

    Int m_freeSpace = 0;
    Engine::cViewHandle<Engine::cPicture> m_goods;
    // The heap's looks by id, from the "States" of "Goods".
    std::map<String, Engine::cState> m_goodsStates;
    Int m_cargoLevelsAmount = 0;
    // The heap's own size while it follows the building's pulse.
    Engine::Vector2 m_heapSize;
    Bool m_heapPulsing = false;
};
