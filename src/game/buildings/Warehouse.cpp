// The warehouse: its capacity from the level records, the goods heap, the level changes that trim
// its goods, its tooltip and its loading.
#include "game/buildings/Warehouse.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/ui/Picture.h"
#include "engine/ui/State.h"
#include "game/buildings/Upgrade.h"
#include "game/interface/BuyButton.h"
#include "game/interface/Tips.h"
#include "game/interface/effects/TimedEffect.h"
#include "game/level/TacticMap.h"
#include "game/services/AwardManager.h"
#include "game/services/GameStrings.h"
#include "game/services/TutorialManager.h"
#include "platform/Platform.h"

#include <cmath>

using namespace Engine;

namespace {

// The tutorial's tips offered at the warehouse every frame: while it waits to be built, and always.
constexpr Int kTipWarehouse = 15;
constexpr Int kTipBuildWarehouse = 18;

} // namespace

// The heap starts hidden and without looks; loadXML fills it and updateGoodsVisualState decides
// when it shows.
cWarehouse::cWarehouse(cView* _parent) : cUpgradableBuilding(_parent) {
    guard("cWarehouse::cWarehouse(cView* _parent)", [&] {
        auto* goods = new cPicture(this);
        goods->hide();
        m_goods = goods;
    });
}

// ---- capacity and goods ------------------------------------------------------------------------

Int cWarehouse::getLevelCapacity() const {
    cUpgrade* step = getCurrentStep();
    // Past the records there is no step, and the warehouse then holds nothing.
    return step ? step->getCapacity() : 0;
}

Bool cWarehouse::hasFreeSpace() {
    return guard("Bool cWarehouse::hasFreeSpace()", [&] {
        // Counted afresh, because adding and removing goods here don't update m_freeSpace. A
        // capacity of 60 with 35 goods leaves 25; an overfull store gives a negative number and so
        // answers false.
        m_freeSpace = getCapacity() - getCargo().getSum(false);
        return m_freeSpace > 0;
    });
}

Int cWarehouse::addResourceItems(Int _type, Int _amount) {
    return guard("Int cWarehouse::addResourceItems(Int _type, Int _amount)", [&] {
        const Int added = cCargoStorage::addResourceItems(_type, _amount);
        // The heap is redrawn after the store has changed, since it reads the new sum.
        updateGoodsVisualState();
        if (cTacticMap* map = cTacticMap::instance()) {
            // The effect plays whatever amount was taken in, even 0.
            auto* effect = new cTimedEffect(map, NEW_PRODUCT_EFFECT);
            effect->setPosition(getPosition());
            effect->show();
        }
        return added;
    });
}

Int cWarehouse::removeResourceItems(Int _type, Int _amount) {
    return guard("Int cWarehouse::removeResourceItems(Int _type, Int _amount)", [&] {
        const Int removed = cCargoStorage::removeResourceItems(_type, _amount);
        updateGoodsVisualState();
        return removed;
    });
}

// Turns the fill into a numbered look. With a capacity of 60 and 4 steps each step is worth 15
// goods: 35 goods give 2 and show "cargo_2", while 14 give 0 and hide the heap.
void cWarehouse::updateGoodsVisualState() {
    guard("void cWarehouse::updateGoodsVisualState()", [&] {
        cPicture* goods = m_goods.get();
        if (!goods) return;
        const Int stored = getCargo().getSum(false);
        const Int capacity = getCapacity();
        const Int steps = m_cargoLevelsAmount;
        // Either zero would end in a division by zero below.
        if (steps == 0 || capacity == 0) {
            goods->hide();
            return;
        }
        // Worked out in Double so that a step keeps its fraction: a capacity of 50 in 4 steps is
        // 12.5 goods a step, not 12.
        const Int n = static_cast<Int>(
            std::floor(static_cast<Double>(stored) / (static_cast<Double>(capacity) / static_cast<Double>(steps))));
        if (n <= 0) {
            goods->hide();
            return;
        }
        const cState* state = findGoodsState("cargo_" + toString(n));
        // Goods above the capacity can give a number past the last step; the heap hides if no look
        // has that id.
        if (!state) {
            goods->hide();
            return;
        }
        // The look is assigned only when it differs from the one the heap already has.
        if (static_cast<const cState&>(*goods) != *state) static_cast<cControl&>(*goods) = *state;
        goods->show();
    });
}

// ---- plans and level changes -------------------------------------------------------------------

Int cWarehouse::getUpgradePlanId(Int _level) {
    // Level 3 gives 21 + 3 - 1 = 23; level 0, the unbuilt warehouse, has no plan.
    if (_level < 1 || _level > PLAN_COUNT) return -1;
    return FIRST_PLAN + _level - 1;
}

void cWarehouse::upgrade() {
    guard("void cWarehouse::upgrade()", [&] {
        const Int before = getUpgradeLevel();
        cUpgradableBuilding::upgrade();
        // The base call may leave the level as it was; then capacity, totals and award must stay
        // untouched too.
        if (getUpgradeLevel() == before) return;
        applyCapacity();
        if (cTacticMap* map = cTacticMap::instance()) map->updateGlobalResources(true);
        // Levels count from 0, so with 6 records the award comes at level 5.
        if (getUpgradeLevel() == static_cast<Int>(getLevels().size()) - 1)
            if (cAwardManager* awards = cAwardManager::instance()) awards->giveAward(LAST_LEVEL_AWARD);
    });
}

void cWarehouse::finishUpgrade() {
    guard("void cWarehouse::finishUpgrade()", [&] {
        // The goods above the level's capacity leave as a degrade trims them: money stays.
        applyCapacity();
        adjustResourcesToCapacity();
        cUpgradableBuilding::finishUpgrade();
    });
}

Bool cWarehouse::degrade(Int _amount) {
    return guard("Bool cWarehouse::degrade(Int _amount)", [&] {
        // The base class lowers the level first, and the capacity is then read from the new
        // level's record. Falling from a capacity of 60 to 40 with 55 goods leaves 15 too many,
        // which are trimmed before the view and the level's totals are refreshed.
        if (!cUpgradableBuilding::degrade(_amount)) return false;
        applyCapacity();
        adjustResourcesToCapacity();
        updateView(false);
        if (cTacticMap* map = cTacticMap::instance()) map->updateGlobalResources(true);
        return true;
    });
}

// ---- frame and view ----------------------------------------------------------------------------

void cWarehouse::process() {
    guard("void cWarehouse::process()", [&] {
        // This may set off a bomb and so lower the level, so the code below already sees the new
        // level.
        cUpgradableBuilding::process();
        if (cTutorialManager* tutorial = cTutorialManager::instance()) {
            const Vector2 offset(0, 0);
            if (getUpgradeLevel() == 0) tutorial->checkAndShow(kTipWarehouse, 1, this, true, &offset, 0);
            tutorial->checkAndShow(kTipBuildWarehouse, 2, this, true, &offset, 0);
        }
        cPicture* goods = m_goods.get();
        if (!goods) return;
        if (isOscillating()) {
            // The heap swells and shrinks with the building.
            const Vector2& saved = getSavedSize();
            // The building's width against its width before the pulse gives one factor for both
            // sides of the heap: 120 against 100 is 1.2. A saved width of 0 gives 1 instead of a
            // division by zero.
            const Float factor = saved.x != 0 ? getSize().x / saved.x : 1.0f;
            // Taken only on the first frame of a pulse. Later the heap already has a scaled size,
            // and taking that would multiply the factor frame after frame.
            if (!m_heapPulsing) m_heapSize = goods->getSize();
            m_heapPulsing = true;
            goods->setScale(getScale());
            goods->setSize(Vector2(m_heapSize.x * factor, m_heapSize.y * factor));
        } else if (m_heapPulsing) {
            // First frame after the pulse: the heap gets back the exact size it had before.
            m_heapPulsing = false;
            goods->setSize(m_heapSize);
        }
    });
}

void cWarehouse::updateView(Bool _hide) {
    guard("void cWarehouse::updateView(Bool _hide)", [&] {
        cUpgradableBuilding::updateView(_hide);
        if (_hide) {
            if (cPicture* goods = m_goods.get()) goods->hide();
            return;
        }
        m_freeSpace = getCapacity() - getCargo().getSum(false);
        cTips<cBuyButton>* button = getUpgradeButton();
        // fillButtonRecords uses the button without a null check, so it may be called only behind
        // this condition.
        if (button && button->getVisible() && button->getParentVisible()) fillButtonRecords();
        // The records are filled before the button's tooltip is refreshed, or it would show the
        // former ones.
        updateTipData();
        if (button) button->updateTipData();
        // The state pictures stay as they are: on the level screen a level object without them
        // shows its disabled look and leaves the cursor's competition, which would grey a built
        // warehouse and take its tooltip away.
    });
}

// Needs an existing upgrade button; updateView makes sure of that.
void cWarehouse::fillButtonRecords() {
    guard("void cWarehouse::fillButtonRecords()", [&] {
        cTips<cBuyButton>* button = getUpgradeButton();
        sInfoTipData cargo, price;
        const Int state = getUnitState();
        if (state == 1 || state == 2) {
            cargo.text = cGameStrings::text("in_progress");
        } else {
            const std::vector<cUpgrade*>& levels = getLevels();
            const std::size_t next = static_cast<std::size_t>(getUpgradeLevel()) + 1;
            // Only the difference is shown: from a capacity of 40 to 60 it is 20. At the last
            // level there is no next record and the gain is 0.
            const Int gained =
                next < levels.size() && levels[next] ? levels[next]->getCapacity() - getLevelCapacity() : 0;
            cargo.text = u" ";
            // The first amount carries the gain in capacity here, not a stored quantity.
            cargo.amounts[0] = gained;
            cargo.men = -1;
            cargo.showWithPlus = true;
            fillStepPrice(price);
        }
        button->setInfoTipCargo(cargo);
        button->setInfoTipPrice(price);
    });
}

// ---- tooltip -----------------------------------------------------------------------------------

void cWarehouse::updateInfoTipCargo(sInfoTipData& _data) {
    guard("void cWarehouse::updateInfoTipCargo(sInfoTipData& _data)", [&] {
        cUpgradableBuilding::updateInfoTipCargo(_data);
        const Int state = getUnitState();
        // State 2 counts as the first building only at level 0. With state 1 on a built warehouse
        // both blocks run: this one clears the record and the next fills in the stored goods.
        if (state == 1 || (state == 2 && getUpgradeLevel() == 0)) {
            _data.clear();
            _data.men = 0;
            _data.text = cGameStrings::text("in_progress_of_building");
        }
        if (getUpgradeLevel() > 0) {
            _data.text = u" ";
            for (Int type = 0; type < sResourceCargo::COUNT; ++type)
                _data.amounts[static_cast<std::size_t>(type)] = getCargo()[type];
            _data.men = 0;
        }
    });
}

void cWarehouse::updateInfoTipPrice(sInfoTipData& _data) {
    guard("void cWarehouse::updateInfoTipPrice(sInfoTipData& _data)", [&] {
        cUpgradableBuilding::updateInfoTipPrice(_data);
        // Otherwise the text from the base class stays.
        if (getUpgradeLevel() > 0 && isPlayerConnected())
            _data.text = stringToWString(toString(getCargo().getSum(false)) + "/" + toString(getCapacity()));
    });
}

const cState* cWarehouse::findGoodsState(const String& _id) const {
    // The pointer leads into the map, so it must not be kept across loadXML, which clears the
    // looks.
    const auto it = m_goodsStates.find(_id);
    return it == m_goodsStates.end() ? nullptr : &it->second;
}

// ---- loading -----------------------------------------------------------------------------------

void cWarehouse::loadXML(iXML* _xml_doc) {
    guard("void cWarehouse::loadXML(iXML* _xml_doc)", [&] {
        cUpgradableBuilding::loadXML(_xml_doc);
        loadUpgrades(_xml_doc);
        cPicture* goods = m_goods.get();
        // Emptied first, so that a second load keeps no looks from the one before.
        m_goodsStates.clear();
        iXML* child = nullptr;
        if (_xml_doc->getChild("Goods", child) && child) {
            goods->loadXML(child);
            iXML* states = nullptr;
            if (child->getChild("States", states) && states) {
                const UInt count = states->getNodeCount();
                for (UInt k = 0; k < count; ++k) {
                    iXML* element = nullptr;
                    // An entry that can't be read is skipped and the others still load.
                    if (!states->get(k, element) || !element) continue;
                    cState state;
                    state.loadXML(element);
                    // Of two looks with the same id the later one stays.
                    m_goodsStates[wstringToString((*element)[u"id"])] = state;
                }
            }
        }
        // Loading can change the picture's visibility, so the heap is hidden again until the
        // stored goods are known.
        goods->hide();
        // An absent attribute leaves the number alone, so it is reset here; 0 steps keep the heap
        // hidden.
        m_cargoLevelsAmount = 0;
        fromString(m_cargoLevelsAmount, (*_xml_doc)[u"cargo_levels_amount"]);
    });
}

void cWarehouse::loadXmlState(iXML* _xml) {
    guard("void cWarehouse::loadXmlState(iXML* _xml)", [&] {
        cUpgradableBuilding::loadXmlState(_xml);
        // Comes after the base load, which sets the level that the capacity is read from.
        applyCapacity();
        // This only reports: loading goes on and the goods stay. Goods equal to the capacity pass.
        if (getCapacity() < getCargo().getSum(false))
            Platform::windows().messageBox("Error in Warehouse settings",
                "Warehouse capacity is less than amount of resources", Platform::eMessageBoxIcon::None);
    });
}

void cWarehouse::setInitState() {
    guard("void cWarehouse::setInitState()", [&] {
        cUpgradableBuilding::setInitState();
        // Free space and heap are derived from the goods and the capacity, so both are worked out
        // anew once the base class has set its initial state.
        m_freeSpace = getCapacity() - getCargo().getSum(false);
        updateGoodsVisualState();
    });
}

void cWarehouse::saveBinState(iArch& _arch) {
    // The free space and the heap's look are not written, as both follow from the goods and the
    // capacity.
    guard("void cWarehouse::saveBinState(iArch& _arch)", [&] { cUpgradableBuilding::saveBinState(_arch); });
}

void cWarehouse::loadBinState(iArch& _arch) {
    guard("void cWarehouse::loadBinState(iArch& _arch)", [&] { cUpgradableBuilding::loadBinState(_arch); });
}
