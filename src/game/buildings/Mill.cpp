// The mill: its level records, its loading, and the mining run from the click to the last unit.
#include "game/buildings/Mill.h"

#include "engine/core/Guard.h"
#include "engine/core/LogManager.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/core/iXML.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "game/interface/ScaleOscillator.h"
#include "game/interface/Tips.h"
#include "game/interface/UpgradeButton.h"
#include "game/interface/effects/FlyingNumber.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/men/Goal.h"
#include "game/men/Man.h"
#include "game/men/MineGoal.h"
#include "game/men/tasks/MoveInsideMill.h"
#include "game/services/ClickBinding.h"
#include "game/services/GameSounds.h"
#include "game/services/TutorialManager.h"

#include <algorithm>

using namespace Engine;

namespace {

// Runs the mill from a click to the release of its crew. A click adds one mining goal per level;
// arriving men are sent to their places by incMiningMen and counted by manWantsToStartWorking, and
// the last one needed starts the run. From then on process measures the time, makes one unit per
// man and ends the run early when the store is full or the player is disconnected. The order flag
// m_miningState, the running flag m_mining and the count m_menInside tie these steps together, and
// clearTask resets all three.
constexpr Float kDegreesToRadians = 0.017453292f;

// A hidden picture under the mill read from the prototype's child of that name, when it has one.
cPicture* newCrewPicture(cMill* _mill, iXML* _xml_doc, const char* _child) {
    auto* picture = new cPicture(_mill);
    iXML* element = nullptr;
    if (_xml_doc->getChild(_child, element) && element) picture->loadXML(element);
    // Hidden after loading, so the element's own settings cannot leave it visible;
    // setMiningVisualState shows it when a man takes the place.
    picture->hide();
    return picture;
}

// The pictures of a list that are still alive, discarded.
void discardPictures(std::vector<cViewHandle<cPicture>>& _pictures) {
    for (cViewHandle<cPicture>& handle : _pictures)
        if (cPicture* picture = handle.get()) {
            picture->hide();
            discard(picture, ENGINE_WHERE);
        }
    // Drops the handles of pictures that had already gone as well, so a reload fills the list from
    // index 0.
    _pictures.clear();
}

// The picture takes the named state (only when it differs, so that its animation is not
// restarted), starts its animation and shows.
void showInState(cPicture* _picture, const cState& _state) {
    if (!_picture) return;
    // Both casts go to base classes, so only the state is compared and replaced, not the whole
    // picture.
    if (static_cast<const cState&>(*_picture) != _state) static_cast<cControl&>(*_picture) = _state;
    _picture->setAnimTime(0);
    _picture->show();
}

std::vector<cPicture*> alive(const std::vector<cViewHandle<cPicture>>& _handles) {
    // Dead pictures are left out, so an index in the result need not be the man's place. Code that
    // needs the place, such as setMiningVisualState, indexes the handle lists instead.
    std::vector<cPicture*> pictures;
    for (const cViewHandle<cPicture>& handle : _handles)
        if (cPicture* picture = handle.get()) pictures.push_back(picture);
    return pictures;
}

} // namespace

// ---- the level record ----------------------------------------------------------------------------

void cMill::cMillUpgrade::loadXML(iXML* _xml_doc) {
    guard("void cMill::cMillUpgrade::loadXML(iXML* _xml_doc)", [&] {
        cUpgrade::loadXML(_xml_doc);
        fromString(m_miningTime, (*_xml_doc)[u"MiningTime"]);
    });
}

// ---- construction and loading --------------------------------------------------------------------

cMill::cMill(cView* _parent) : cUpgradableBuilding(_parent) {
    guard("cMill::cMill(cView* _parent)", [&] { bindClickHandler(&cMill::onMiningClick, this); });
}

cMill::~cMill() noexcept = default;

void cMill::loadXML(iXML* _xml_doc) {
    guard("void cMill::loadXML(iXML* _xml_doc)", [&] {
        // 1. The building's keys; the mining tick row reads the same element.
        cUpgradableBuilding::loadXML(_xml_doc);
        cTicksHolder::loadXML(_xml_doc);
        setTicksParent(this);
        // 2. The level records.
        loadUpgrades(_xml_doc);
        // 3. The unload button.
        if (cUnloadButton* old = m_unloadButton.get()) {
            // A repeated load replaces the button, so the earlier one is hidden and discarded
            // while its handle still leads to it.
            old->hide();
            discard(old, ENGINE_WHERE);
        }
        cUnloadButton* button = createUnloadButton();
        m_unloadButton = button;
        iXML* element = nullptr;
        if (button) {
            if (_xml_doc->getChild("UnloadButton", element) && element) button->loadXML(element);
            button->hide();
        }
        // 4. The unload ticks.
        if (_xml_doc->getChild("UnloadTick", element) && element) m_unloadTicks.loadXML(element);
        m_unloadTicks.setTicksParent(this);
        // 5. One man and one tool picture per level above 0.
        discardPictures(m_miningMen);
        discardPictures(m_miningTools);
        // Depends on the level records loaded above. Level 0 is the mill not yet built, so six
        // records, levels 0 to 5, give five places. The test for an empty list keeps the unsigned
        // size() - 1 from wrapping to a huge count.
        const std::size_t places = getLevels().empty() ? 0 : getLevels().size() - 1;
        for (std::size_t k = 0; k < places; ++k) {
            m_miningMen.emplace_back(newCrewPicture(this, _xml_doc, "MiningManProto"));
            m_miningTools.emplace_back(newCrewPicture(this, _xml_doc, "MiningManTool"));
        }
        // 6. The loading bay.
        Float degrees = 0;
        fromString(degrees, (*_xml_doc)[u"loading_bay_angle"]);
        // Kept in radians: an angle of 90 in the XML becomes about 1.5708.
        m_loadingBayAngle = degrees * kDegreesToRadians;
        // 7. The crew's places.
        m_menOffsets.clear();
        // Cleared with the offsets, so a place still missing from the new table is logged once
        // more.
        m_loggedMissingOffsets.clear();
        iXML* offsets = nullptr;
        if (_xml_doc->getChild("MenOffsets", offsets) && offsets) {
            iXML* entry = nullptr;
            // The loop ends at the first index the element does not supply; an empty entry before
            // that is skipped without ending it.
            for (UInt k = 0; offsets->get(k, entry); ++k) {
                if (!entry) continue;
                Vector2 offset;
                fromString(offset, (*entry)[u"offset"]);
                String id;
                fromString(id, (*entry)[u"id"]);
                // The id must match getMiningVisualStateId, for example "upgrade_2_man_1", or
                // incMiningMen will not find the place. When an id occurs twice, the later entry
                // wins.
                m_menOffsets[id] = offset;
            }
        }
    });
}

void cMill::loadXmlState(iXML* _xml) {
    guard("void cMill::loadXmlState(iXML* _xml)", [&] {
        cUpgradableBuilding::loadXmlState(_xml);
        // Must follow the base call, because the capacity is taken from the step that is current
        // once the saved state is back.
        setCapacity(getMillCapacity());
    });
}

void cMill::setInitState() {
    guard("void cMill::setInitState()", [&] {
        cUpgradableBuilding::setInitState();
        bindClickHandler(&cMill::onMiningClick, this);
        // Bound here and not in loadXML, so a button replaced by a reload has no unload handler
        // until the initial state is set again.
        if (cUnloadButton* button = m_unloadButton.get()) bindClickHandler(&cMill::onUnloadClick, button);
        setUnloadButtonVisualState();
        m_pendingUnloadGoals = 0;
        loadUpgradeMask();
    });
}

// ---- the mining run -------------------------------------------------------------------------------

cMill::cMillUpgrade* cMill::getMillStep() const { return dynamic_cast<cMillUpgrade*>(getCurrentStep()); }

Float cMill::getMiningTime() const {
    const cMillUpgrade* step = getMillStep();
    // A missing step, or one that is not a mill record, gives a time of 0.
    return step ? step->getMiningTime() : 0.0f;
}

Int cMill::getMillCapacity() const {
    cUpgrade* step = getCurrentStep();
    return step ? step->getCapacity() : 0;
}

Int cMill::getProductAmount() {
    const Int type = getProductType();
    // The type is checked before it is used as an index into the cargo; an invalid one counts as
    // an empty store.
    return cCargoStorage::isResourceType(type) ? getCargo()[type] : 0;
}

// Strictly less: with a capacity of 10, an amount of 9 leaves room and 10 is full. A capacity of 0
// never has room.
Bool cMill::hasFreeSpace() { return getProductAmount() < getMillCapacity(); }

void cMill::onMiningClick(cView* _view) {
    guard("void cMill::onMiningClick(cView* _view)", [&] {
        if (auto* mill = dynamic_cast<cMill*>(_view)) mill->mineClicked();
    });
}

void cMill::mineClicked() {
    guard("void cMill::mineClicked()", [&] {
        if (!isPlayerConnected()) return;
        if (getUpgradeLevel() == 0) {
            // Not built: the build order, when no step runs. A click on a mill being built orders
            // nothing and gives no hint: it has no store and no unload button yet.
            if (getUnitState() == 0) buildingClicked();
            return;
        }
        // The goals are created last in the condition because that call has an effect: with a run
        // ordered or a step under way it is not reached. If it fails, the state stays 0 and the
        // next click tries again.
        if (m_miningState == 0 && getUnitState() == 0 && createMiningGoal()) {
            m_miningState = 1;
            // Paired with the deleteTick in clearTask.
            addTick();
            updateView(false);
        }
        if (hasFreeSpace()) return;
        // The store is full: the unload button is the way on.
        cUnloadButton* button = m_unloadButton.get();
        if (button) {
            // A value of 0 or more means endUnloadHint has shortened the pulse and process has not
            // restored it yet. It is put back before the new pulse starts, which would otherwise
            // run with the cut time.
            if (m_savedPulseTime >= 0) {
                button->setOscScaleTime(m_savedPulseTime);
                m_savedPulseTime = -1;
            }
            button->startOscillator();
        }
        m_unloadHint = true;
        // The hint lasts half a pulse period, so 2 seconds give 1. Without a button it is 0 and
        // ends at the next unpaused process.
        m_unloadHintTime = button ? button->getOscScalePeriod() * 0.5f : 0.0f;
        if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately("wrong_action");
        if (cTutorialManager* tutorial = cTutorialManager::instance()) {
            const Vector2 at(getPosition().x - TIP_UNLOAD_DX, getPosition().y);
            tutorial->checkAndShow(TIP_UNLOAD, 2, button, true, &at, 0);
        }
    });
}

Bool cMill::createMiningGoal() {
    return guard("Bool cMill::createMiningGoal()", [&] {
        cTacticMap* map = cTacticMap::instance();
        cGoalsList* goals = map ? map->getGoalsList() : nullptr;
        if (!goals) return false;
        // One id is shared by all goals of the order: at level 3, three goals carry the same
        // transaction.
        const Long transaction = cGoalsList::newTransaction();
        for (Int k = 0; k < getUpgradeLevel(); ++k) {
            auto* goal = new cMineGoal(getUnderPointIndex(), getProductType());
            goal->setTransaction(transaction);
            goals->addGoal(goal);
        }
        return true;
    });
}

String cMill::getMiningVisualStateId(Int _number) {
    // Level 2 and man 1 give "upgrade_2_man_1". The same id names his offset and his picture's
    // state, and with "_tool" added the state of his tool.
    return "upgrade_" + toString(getUpgradeLevel()) + "_man_" + toString(_number);
}

void cMill::incMiningMen(cMan* _man) {
    guard("void cMill::incMiningMen(cMan* _man)", [&] {
        if (!_man) return;
        // The count serves as this man's number, so he has to be in the unit's list already. At
        // level 2 the numbers 1 and 2 get a place, and a third man is sent away below.
        const Int count = getMenInside(GT_MINE);
        if (count <= getUpgradeLevel()) {
            const String id = getMiningVisualStateId(count);
            Vector2 to = getPosition();
            const auto place = m_menOffsets.find(id);
            if (place != m_menOffsets.end()) {
                to.x += place->second.x;
                to.y += place->second.y;
            } else if (m_loggedMissingOffsets.insert(id).second) {
                // Without his place he works at the mill's own position, so the run still starts.
                if (cLogManager* logs = logManager())
                    logs->getLog("error", false)
                        ->printf("cMill::incMiningMen(): \"MenOffsets\" has no \"%s\"; the man works at the mill's "
                                 "position",
                            id.c_str());
            }
            _man->setTask(new cMoveInsideMill(this, _man, _man->getPosition(), to, false));
            return;
        }
        cTacticMap* map = cTacticMap::instance();
        if (map) map->trace("cMill::incMiningMen(): man {} is unnecessary", _man);
        removeMan(_man);
        // He leaves empty-handed: what he carried is booked as dropped.
        const sResourceCargo carried = _man->getCargo();
        // The cargo was copied first, since the booking below still needs the amounts cleared
        // here.
        _man->setCargo(0, 0, 0, 0, 0);
        if (map)
            for (Int type = 0; type < sResourceCargo::COUNT; ++type)
                if (carried[type] > 0) map->bookDroppedGoods(type, carried[type]);
        _man->waitTask(true);
    });
}

void cMill::manWantsToStartWorking() {
    guard("void cMill::manWantsToStartWorking()", [&] {
        // Counted before the pictures are set, so the new man's picture appears too. The start
        // test below is an equality, so it passes on the arrival that completes the crew.
        ++m_menInside;
        setMiningVisualState();
        // Only an ordered run starts: men inside a mill without one do not mine.
        if (m_miningState == 1 && m_menInside == getNeededMen(GT_MINE)) startMining();
    });
}

void cMill::startMining() {
    guard("void cMill::startMining()", [&] {
        setMiningInProgress();
        m_mining = true;
        m_elapsed = 0;
        m_unitsMade = 0;
        const Float time = getMiningTime();
        showProgress(0, time);
        // The units are spread evenly over the run: 30 seconds and 3 men give one every 10
        // seconds, at 10, 20 and 30. The test avoids a division by zero without men.
        m_interval = m_menInside > 0 ? time / static_cast<Float>(m_menInside) : time;
        m_nextUnit = m_interval;
        startMiningSound();
        updateView(false);
    });
}

void cMill::process() {
    guard("void cMill::process()", [&] {
        cUpgradableBuilding::process();
        // A pause stops the mining time and the hint alike, but the base class has already been
        // processed.
        if (cTacticMap* map = cTacticMap::instance(); map && map->isPaused()) return;
        cTimer* timer = cTimer::instance();
        const Float dt = timer ? timer->getFrameTime() : 0.0f;
        if (m_mining) {
            // The run is dropped as soon as the player is disconnected; units already stored stay,
            // and the next one is not made.
            if (!isPlayerConnected()) {
                finishMining();
            } else {
                m_elapsed += dt;
                setAnimTime(getAnimTime() + dt);
                setProgress(m_elapsed);
                // The crew's pictures move in step with the mill.
                const std::size_t crew = static_cast<std::size_t>(std::max(m_menInside, 0));
                for (std::size_t k = 0; k < crew && k < m_miningMen.size(); ++k)
                    if (cPicture* man = m_miningMen[k].get()) man->setAnimTime(getAnimTime());
                for (std::size_t k = 0; k < crew && k < m_miningTools.size(); ++k)
                    if (cPicture* tool = m_miningTools[k].get()) tool->setAnimTime(getAnimTime());
                // At most one unit is made per pass. If a long frame brings the time to 25 with an
                // interval of 10, the first unit comes now and the second in the next pass.
                if (m_elapsed >= m_nextUnit) {
                    // Room is tested only when a unit is due, so a run that fills the store holds
                    // its crew until the next due time and then ends.
                    if (!hasFreeSpace()) {
                        finishMining();
                    } else {
                        produceUnit();
                        // The run yields one unit per man: its end is counted, not read off the
                        // summed time stamps, which can fall just short of the mining time.
                        if (m_unitsMade >= m_menInside) finishMining();
                    }
                }
            }
        }
        if (m_unloadHint) {
            m_unloadHintTime -= dt;
            if (m_unloadHintTime <= 0) endUnloadHint();
        }
        // The cut pulse is over: the button's pulse time comes back for the next hint.
        if (cUnloadButton* button = m_unloadButton.get(); button && m_savedPulseTime >= 0 && !button->isOscillating()) {
            button->setOscScaleTime(m_savedPulseTime);
            m_savedPulseTime = -1;
        }
    });
}

void cMill::produceUnit() {
    guard("void cMill::produceUnit()", [&] {
        const Int type = getProductType();
        // Only what the store accepted is booked below, while m_unitsMade rises regardless, so the
        // run still reaches its end.
        const Int added = addResourceItems(type, 1);
        ++m_unitsMade;
        // Multiplied from the start of the run and not added to the last time, so rounding does
        // not build up: after the first unit at 10 seconds the next is due at 10 * 2 = 20.
        m_nextUnit = m_interval * static_cast<Float>(m_unitsMade + 1);
        cTacticMap* map = cTacticMap::instance();
        if (map && added > 0) map->bookGainedGoods(type, added);
        if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately("new_resource");
        setUnloadButtonVisualState();
        if (cUnloadButton* button = m_unloadButton.get()) {
            // The tip position is an offset from the button, so the two are added to place the
            // number.
            const Vector2 at(button->getPosition().x + button->getTipPosition().x,
                button->getPosition().y + button->getTipPosition().y);
            new cFlyingNumber(this, at, 1, type, false);
        }
        if (map) map->updateGlobalResources(true);
    });
}

void cMill::endUnloadHint() {
    m_unloadHint = false;
    m_unloadHintTime = 0;
    cUnloadButton* button = m_unloadButton.get();
    // Without a pulse there is nothing to cut, and the saved time must stay unset, or process
    // would restore a value that was never changed.
    if (!button || !button->isOscillating()) return;
    // There is no stop: the pulse is cut at its next step, which gives the saved size back.
    if (m_savedPulseTime < 0) m_savedPulseTime = button->getOscScaleTime();
    // Setting the total to the time already elapsed makes the pulse due to end. The real time was
    // saved only if none was held, so a second cut cannot save the shortened one in its place.
    button->setOscScaleTime(button->getOscElapsed());
}

void cMill::finishMining() {
    guard("void cMill::finishMining()", [&] {
        // The men go first, while m_menInside and the run's flags still stand; clearTask then
        // resets these, and the check at the end throws if a miner is still listed.
        releaseWorkers();
        clearTask();
        updateView(false);
        if (getMenInside(GT_MINE) > 0) throw "cMill::finishMining(): set of working men is not cleared";
    });
}

void cMill::releaseWorkers() {
    guard("void cMill::releaseWorkers()", [&] {
        // The crew as it stands: the men leave the unit's list before they are let go.
        const std::vector<cMan*> crew = cUpgradableUnit::getMen();
        // Handles and not bare pointers, because letting one man go may destroy another; one that
        // is gone reads as null and is skipped.
        std::vector<cViewHandle<cMan>> handles(crew.begin(), crew.end());
        removeWithGoal(GT_MINE);
        for (const cViewHandle<cMan>& handle : handles) {
            cMan* man = handle.get();
            // The copied list holds all men of the unit, so those here for another goal, such as a
            // delivery, are passed over and keep their task.
            if (!man || !man->getGlobalGoal() || man->getGlobalGoal()->getType() != GT_MINE) continue;
            man->show();
            man->waitTask(true);
        }
    });
}

void cMill::clearTask() {
    guard("void cMill::clearTask()", [&] {
        // Back to 0, which lets mineClicked order the next run.
        m_miningState = 0;
        m_mining = false;
        hideProgress();
        deleteTick();
        setUnloadButtonVisualState();
        // Zeroed before the pictures are set, so that setMiningVisualState finds every place empty
        // and hides man and tool.
        m_menInside = 0;
        setMiningVisualState();
        removeWithGoal(GT_MINE);
    });
}

void cMill::setMiningVisualState() {
    guard("void cMill::setMiningVisualState()", [&] {
        setAnimTime(0);
        // The shorter list sets the limit, so one index is valid in both.
        const std::size_t places = std::min(m_miningMen.size(), m_miningTools.size());
        for (std::size_t i = 0; i < places; ++i) {
            cPicture* man = m_miningMen[i].get();
            cPicture* tool = m_miningTools[i].get();
            // Places fill from the front: with two men inside, indexes 0 and 1 show and the rest
            // are hidden.
            if (static_cast<Int>(i) >= m_menInside) {
                if (man) man->hide();
                if (tool) tool->hide();
                continue;
            }
            // Men are numbered from 1 and pictures from 0, so index 0 takes the state ending in
            // "_man_1".
            const String id = getMiningVisualStateId(static_cast<Int>(i) + 1);
            if (const cState* state = findVisualState(id)) showInState(man, *state);
            if (const cState* state = findVisualState(id + "_tool"))
                showInState(tool, *state);
            else if (tool)
                tool->hide();
        }
    });
}

void cMill::hideChildren() {
    guard("void cMill::hideChildren()", [&] {
        // Hides the pictures only; m_menInside is untouched, so the next setMiningVisualState
        // shows the crew again.
        for (cPicture* man : alive(m_miningMen)) man->hide();
        for (cPicture* tool : alive(m_miningTools)) tool->hide();
    });
}

cMill::cUnloadButton* cMill::getUnloadButton() const { return m_unloadButton.get(); }

// Returns a fresh list on each call, without the pictures that are gone; the pointers are not
// tracked as the handles are, so they should not be kept.
std::vector<cPicture*> cMill::getMiningMen() const { return alive(m_miningMen); }

std::vector<cPicture*> cMill::getMiningTools() const { return alive(m_miningTools); }
