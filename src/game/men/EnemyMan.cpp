// The enemy's man: his schedule, his own goal, his walks on his own paths, his action at the target
// and his way home to his bunker; his looks and his saved record.
#include "game/men/EnemyMan.h"

#include "engine/core/Arch.h"
#include "engine/core/Format.h"
#include "engine/core/Guard.h"
#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/core/iXML.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/Bunker.h"
#include "game/buildings/Idol.h"
#include "game/buildings/UpgradableBuilding.h"
#include "game/interface/PriceList.h"
#include "game/interface/effects/SimpleEffect.h"
#include "game/interface/effects/TimedEffect.h"
#include "game/level/ArrangementUnit.h"
#include "game/level/TacticMap.h"
#include "game/level/UpgradableUnit.h"
#include "game/level/Utils.h"
#include "game/men/DestroyBuildingGoal.h"
#include "game/men/DestroyRoadGoal.h"
#include "game/men/EnemyBuildFenceGoal.h"
#include "game/men/PrayGoal.h"
#include "game/men/StealResourcesGoal.h"
#include "game/men/tasks/EnemyPrayTask.h"
#include "game/men/tasks/EnemyWalkTask.h"
#include "game/services/TutorialManager.h"

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace Engine;

namespace {

// The first whitespace-separated word of an attribute.
String firstWord(const WString& _text) {
    // Extraction skips leading blanks and stops at the next one: "  a1 b2" gives "a1", and a blank
    // text gives an empty word.
    std::istringstream words(wstringToString(_text));
    String word;
    words >> word;
    return word;
}

Bool inTable(cTacticMap& _map, Int _point) {
    // The sign is tested before the cast, since -1 as an unsigned index would become a huge
    // number.
    return _point >= 0 && static_cast<std::size_t>(_point) < _map.getPoints().size();
}

} // namespace

// The road-cutting effect is created once, hidden, and kept for the man's life;
// setDestroyRoadVisualState shows it and hideEffects hides it again.
cEnemyMan::cEnemyMan() : cMan(cTacticMap::instance(), PROTOTYPE) {
    guard("cEnemyMan::cEnemyMan()", [&] {
        auto* effect = new cSimpleEffect(this, DESTROY_ROAD_EFFECT);
        effect->hide();
        m_destroyRoadEffect = effect;
    });
}

cEnemyMan::~cEnemyMan() noexcept = default;

// ---- level object --------------------------------------------------------------------------------

void cEnemyMan::process() {
    // Advances him by one frame: first his task, then the tutorial tips, the bomb countdown or
    // walking animation, and last the tool picture. The order matters, because the tool copies the
    // position and animation time worked out before it.
    guard("void cEnemyMan::process()", [&] {
        cFieldObject<cLevelObject>::process();
        // A held level holds his task too: no walk, cut, prayer or bomb countdown.
        if (levelPaused()) return;
        cTaskDealer::process();
        // The task's step may have ended in destroyMe, so a discarded man must not go on to the
        // goal, bomb and tool below.
        if (cScavenger::isDiscarded(this)) return;
        const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        if (cGoal* goal = getGlobalGoal()) {
            // -1 stands for no tip. Stealing and bombing show theirs as soon as the goal is held,
            // road cutting once the cutting task runs.
            Int tip = -1;
            if (goal->getType() == GT_STEAL_RESOURCES)
                tip = TIP_STEAL;
            else if (goal->getType() == GT_DESTROY_BUILDING)
                tip = TIP_DESTROY_BUILDING;
            else if (goal->getType() == GT_DESTROY_ROAD && isDestroyingRoad())
                tip = TIP_DESTROY_ROAD;
            if (tip >= 0)
                if (cTutorialManager* tutorial = cTutorialManager::instance()) {
                    const Vector2 offset(0, 0);
                    tutorial->checkAndShow(tip, 1, this, true, &offset, 0);
                }
        }
        // While planting, the animation runs at plain frame time so that it keeps pace with the
        // countdown. With a bomb time of 1.5 and frames of 0.5 the bomb is planted in the third
        // frame.
        if (m_planting) {
            m_bombTime -= dt;
            setAnimTime(getAnimTime() + dt);
            if (m_bombTime <= 0) {
                // Cleared before the call, so one planting leads to one bomb and the next frame
                // animates him as a walker again.
                m_planting = false;
                onBombPlanted();
            }
        } else {
            // The walking animation is scaled by the factor that getMovingSpeed adjusts, so a
            // slowed man also steps more slowly.
            setAnimTime(getAnimTime() + getWalkAnimationSpeed() * getAnimationFactor() * dt);
        }
        // The tool is a picture of its own and does not follow him by itself; a hidden one is left
        // where it is.
        if (cPicture* tool = getTool(); tool && tool->getVisible()) {
            tool->setYaw(getYaw());
            tool->setAnimTime(getAnimTime());
            tool->setPosition(getPosition());
        }
    });
}

void cEnemyMan::loadXML(iXML* _xml_doc) {
    guard("void cEnemyMan::loadXML(iXML* _xml_doc)", [&] {
        cMan::loadXML(_xml_doc);
        iXML& xml = *_xml_doc;
        const WString speed = xml[u"destroy_road_speed"];
        // NaN marks a missing attribute. It fails the finite test, so the present speed is kept
        // and the warning is written. A 0 or -2 is finite: it is stored, and the warning is
        // written too.
        Float value = std::nanf("");
        if (!speed.empty()) fromString(value, speed);
        if (std::isfinite(value)) m_destroyRoadSpeed = value;
        // Without a speed above 0 a road he cuts goes in one frame.
        if (!(std::isfinite(value) && value > 0))
            if (cLogManager* logs = logManager())
                logs->getLog("warning", false)
                    ->printf("%s",
                        format("{}: \"destroy_road_speed\" is \"{}\", not a speed above 0; a road he "
                               "cuts goes at once",
                            PROTOTYPE, wstringToString(speed))
                            .c_str());
        // The number of walk_and_pray_ looks that setWalkAndPrayVisualState draws from, numbered
        // from 0.
        fromString(m_walkAndPrayAnimAmount, xml[u"walk_and_pray_anim_amount"]);
    });
}

void cEnemyMan::setInitState() {
    guard("void cEnemyMan::setInitState()", [&] {
        cMan::setInitState();
        hide();
    });
}

void cEnemyMan::saveBinState(iArch& _arch) {
    guard("void cEnemyMan::saveBinState(iArch& _arch)", [&] {
        cMan::saveBinState(_arch);
        // The two flags go into the record as short values of 0 or 1. loadBinState must read the
        // same fields in the same order and types, or the values after a mismatch would be
        // shifted.
        short repeat = m_repeat ? 1 : 0;
        short done = m_workDone ? 1 : 0;
        _arch << m_id << m_depends << m_goalType << m_taskParameter << m_goalSrc << m_goalDst << m_startTime << m_delay
              << repeat << done;
    });
}

void cEnemyMan::loadBinState(iArch& _arch) {
    guard("void cEnemyMan::loadBinState(iArch& _arch)", [&] {
        cMan::loadBinState(_arch);
        short repeat = 0;
        short done = 0;
        // The saved start time is read to keep the record in step, then replaced: a start time of
        // 12 with a delay of 30 loads as 30.
        _arch << m_id << m_depends << m_goalType << m_taskParameter << m_goalSrc << m_goalDst << m_startTime << m_delay
              << repeat << done;
        // A loaded task waits its delay again.
        m_startTime = m_delay;
        m_repeat = repeat != 0;
        m_workDone = done != 0;
    });
}

// Overlays the schedule with the attributes that are present. An absent or empty one keeps the
// field's value, so a record with just a delay changes nothing else.
void cEnemyMan::loadXmlState(iXML* _xml) {
    guard("void cEnemyMan::loadXmlState(iXML* _xml)", [&] {
        if (!_xml) return;
        iXML& xml = *_xml;
        if (const WString text = xml[u"id"]; !text.empty()) m_id = firstWord(text);
        if (const WString text = xml[u"depends"]; !text.empty()) m_depends = firstWord(text);
        // Generic in the field's type, so the same emptiness test serves the differing types of
        // the schedule.
        const auto read = [&](const char16_t* _key, auto& _field) {
            if (const WString text = xml[_key]; !text.empty()) fromString(_field, text);
        };
        read(u"goal_type", m_goalType);
        read(u"task_parameter", m_taskParameter);
        read(u"goal_src", m_goalSrc);
        read(u"goal_dst", m_goalDst);
        read(u"start_time", m_startTime);
        read(u"delay", m_delay);
        // A text other than "0" switches repeating on; an absent one leaves it as it was.
        if (const WString text = xml[u"repeat"]; !text.empty()) m_repeat = text != u"0";
    });
}

void cEnemyMan::updateView(Bool _hide) {
    guard("void cEnemyMan::updateView(Bool _hide)", [&] {
        if (isCaptured())
            if (cPriceList* list = getStolenCargo()) list->hide();
        cMan::updateView(_hide);
        // cMan shows the list of what he carries; a captured man keeps it hidden.
        if (isCaptured())
            if (cPriceList* list = getStolenCargo()) list->hide();
        // The idol he carries is an object of its own, so hiding him must hide it as well.
        if (_hide && isCaptured())
            if (cIdol* idol = getCarriedIdol()) idol->hide();
    });
}

// ---- the mover -----------------------------------------------------------------------------------

Float cEnemyMan::getMovingSpeed(Int _src, Int _dst) {
    return guard("Float cEnemyMan::getMovingSpeed(Int _src, Int _dst)", [&]() -> Float {
        // The base speed is worked out first and then reduced for a captured man: 40 with a cargo
        // factor of 0.5 gives 20. The animation factor takes the same multiplication, which keeps
        // his steps matched to the ground covered.
        Float speed = cMan::getMovingSpeed(_src, _dst);
        if (isCaptured()) {
            speed *= getSpeedWithCargo();
            setAnimationFactor(getAnimationFactor() * getSpeedWithCargo());
        }
        return speed;
    });
}

// ---- the man -------------------------------------------------------------------------------------

Bool cEnemyMan::walkTo(Int _dest_point, Bool _is_src) {
    // Looks for a path twice, with one search option switched off the second time, and starts the
    // walk on the first path found. On failure it returns before touching his task, so the caller
    // must decide what he does instead: returnToBunker, for one, completes his task on the spot.
    return guard("Bool cEnemyMan::walkTo(Int _dest_point, Bool _is_src)", [&]() -> Bool {
        cTacticMap* map = liveMap();
        if (!map || !inTable(*map, getCurrentPoint()) || !inTable(*map, _dest_point)) return false;
        cTacticMap::PATH_HOLDER path;
        // Clearing after a failed search leaves an empty path as the single sign of failure for
        // the tests below.
        if (!map->getBestPathByRoads(this, getCurrentPoint(), _dest_point, path, false, true, false)) path.clear();
        if (path.empty()) {
            if (!map->getBestPathByRoads(this, getCurrentPoint(), _dest_point, path, false, false, false)) path.clear();
            // Without a bunker there is no icon to show; his way home then destroys him.
            if (cBunker* bunker = getBunker()) bunker->showAttackIcon(this, false);
        }
        if (path.empty()) return false;
        walkByPath(path, _is_src);
        return true;
    });
}

Bool cEnemyMan::isWalking() {
    const cTask* task = getTask();
    return task && task->getType() == WALK_TASK;
}

void cEnemyMan::hideEffects() {
    guard("void cEnemyMan::hideEffects()", [&] {
        cMan::hideEffects();
        if (cSimpleEffect* effect = m_destroyRoadEffect.get()) effect->hide();
    });
}

void cEnemyMan::setWalkVisualState() {
    guard("void cEnemyMan::setWalkVisualState()", [&] {
        cGoal* goal = getGlobalGoal();
        // The look follows the scheduled type and not the goal's, because createGoal attaches the
        // goal after its walk has begun. A missing goal therefore counts as the way out, and a
        // bomber carries his bomb; on the way home he walks without it. A thief keeps his look
        // both ways.
        const Int type = m_goalType;
        if (type == STEAL_RESOURCES) {
            setStealResourcesVisualState();
        } else if (type == DESTROY_BUILDING && !(goal && goal->isHeadingForSource())) {
            setWalkWithBombVisualState();
        } else {
            cMan::setWalkVisualState();
        }
    });
}

void cEnemyMan::destroyMe() {
    guard("void cEnemyMan::destroyMe()", [&] {
        // An idol he prays at counts him no longer.
        removeFromIdol();
        // Waiting lets his goal go. The idol has to be told before this, since removeFromIdol
        // finds it through that goal.
        waitTask(true);
        m_carriedIdol.reset();
        if (cTacticMap* map = cTacticMap::instance()) {
            cTacticMap::MEN_LIST& enemies = map->getEnemies();
            // The map's list is matched by the man behind the handle, so he is no longer among the
            // enemies when the base destroys him.
            std::erase_if(enemies, [&](const cViewHandle<cMan>& _man) { return _man.get() == this; });
            // What he carries leaves the level with him.
            for (Int type = 0; type < sResourceCargo::COUNT; ++type)
                if (getCargo()[type] > 0) map->bookTakenGoods(type, getCargo()[type]);
        }
        // Emptied after the loop has booked the goods: 3 items of a type are booked as 3, and the
        // base's destroyMe then finds him with empty hands.
        setCargo(0, 0, 0, 0, 0);
        cMan::destroyMe();
    });
}

String cEnemyMan::getCargoId() {
    // The bag stands for a load of whatever type; the sum decides, not the kind of goods.
    return guard("String cEnemyMan::getCargoId()",
        [&]() -> String { return getCargo().getSum(true) != 0 ? String("bag") : String(NO_CARGO); });
}

// ---- the enemy -----------------------------------------------------------------------------------

Bool cEnemyMan::createGoal() {
    return guard("Bool cEnemyMan::createGoal()", [&]() -> Bool {
        // The goal he held ends first: it goes to the graveyard once.
        if (getGlobalGoal()) deleteGlobalGoal();
        cGoal* goal = nullptr;
        // Builds the goal from the schedule. The building, stealing and praying goals use the
        // target point alone; the task parameter goes to the thief here, while a bomber's is read
        // later in onBombPlanted. An unknown type answers false, with the earlier goal already
        // gone.
        switch (m_goalType) {
            case DESTROY_ROAD: goal = new cDestroyRoadGoal(m_goalSrc, m_goalDst); break;
            case DESTROY_BUILDING: goal = new cDestroyBuildingGoal(m_goalDst); break;
            case STEAL_RESOURCES: goal = new cStealResourcesGoal(m_goalDst, m_taskParameter); break;
            case BUILD_FENCE: goal = new cEnemyBuildFenceGoal(m_goalSrc, m_goalDst); break;
            case PRAY: goal = new cPrayGoal(m_goalDst); break;
            default: return false;
        }
        Bool taken = false;
        // Until setGlobalGoal the new goal belongs to this method, so a throwing assign has to
        // delete it before the error travels on.
        try {
            taken = goal->assign(this);
        } catch (...) {
            delete goal;
            throw;
        }
        // A refused goal is deleted here and he is left without one.
        if (!taken) {
            delete goal;
            return false;
        }
        setGlobalGoal(goal);
        return true;
    });
}

cEnemyMan* cEnemyMan::duplicateTask() {
    // Makes a new man with the same schedule. Bunker, cargo, goal and the work-done flag are not
    // copied, so the copy has to be given its bunker separately.
    return guard("cEnemyMan* cEnemyMan::duplicateTask()", [&]() -> cEnemyMan* {
        auto* copy = dynamic_cast<cEnemyMan*>(cLevelObject::create(TYPE, cTacticMap::instance()));
        // A null result and an object of another class both end here, so the copying below can
        // rely on an enemy man.
        if (!copy) throw String("cEnemyMan::duplicateTask(): the factory made no enemy man");
        copy->m_id = m_id;
        copy->m_depends = m_depends;
        copy->m_goalType = m_goalType;
        copy->m_taskParameter = m_taskParameter;
        copy->m_goalSrc = m_goalSrc;
        copy->m_goalDst = m_goalDst;
        copy->m_startTime = m_startTime;
        copy->m_delay = m_delay;
        copy->m_repeat = m_repeat;
        return copy;
    });
}

void cEnemyMan::walkByPath(const std::vector<Int>& _path, Bool _is_src) {
    guard("void cEnemyMan::walkByPath(const std::vector<Int>& _path, Bool _is_src)", [&] {
        cTacticMap* map = liveMap();
        // A path of two equal points, such as 5, 5, keeps him where he is, and he keeps his place
        // in the arrangement there. With 5, 8 he leaves, and his place must be freed.
        if (map && (_path.size() != 2 || _path[0] != _path[1]))
            if (cArrangementUnit* unit = map->getArrangementUnit(getCurrentPoint())) unit->remove(this);
        auto* walk = new cEnemyWalkTask(this, 0, _is_src);
        // The path is filled in before the walk becomes his task, so the task is never current
        // without one.
        walk->setPath(_path);
        setTask(walk);
        updateView(false);
    });
}

void cEnemyMan::returnToBunker() {
    guard("void cEnemyMan::returnToBunker()", [&] {
        cBunker* bunker = getBunker();
        if (!bunker) {
            destroyMe();
            return;
        }
        // Turned homewards before the walk starts, because setWalkVisualState reads this direction
        // to decide whether a bomber still shows his bomb.
        if (cGoal* goal = getGlobalGoal()) goal->setHeadingForSource(true);
        // With no way home he does not stay stranded: the bunker completes his task at once, as if
        // he had arrived.
        if (!walkTo(bunker->getUnderPointIndex(), true)) {
            bunker->completeTask(this);
            if (cTacticMap* map = liveMap()) map->updateView(false);
        }
    });
}

void cEnemyMan::pray(cIdol* _idol) {
    guard("void cEnemyMan::pray(cIdol* _idol)", [&] {
        if (cBunker* bunker = getBunker()) bunker->stopEnemySound();
        setPrayVisualState();
        setTask(new cEnemyPrayTask(this, _idol));
    });
}

void cEnemyMan::removeFromIdol() {
    // The idol is reached through the target point of his praying goal. Without such a goal, or
    // with no idol left at that point, nothing happens, so destroyMe can call this for an enemy
    // with other work.
    guard("void cEnemyMan::removeFromIdol()", [&] {
        cGoal* goal = getGlobalGoal();
        if (!goal || goal->getType() != GT_PRAY) return;
        auto* idol = dynamic_cast<cIdol*>(goal->getLevelObject(goal->getDstPoint()));
        if (!idol) return;
        idol->removeMan(this);
        idol->updateView(false);
    });
}

void cEnemyMan::destroyMeWithEffect() {
    guard("void cEnemyMan::destroyMeWithEffect()", [&] {
        removeFromIdol();
        if (cIdol* idol = getCarriedIdol()) {
            // The handle is dropped before the idol is destroyed, so he no longer refers to it
            // during that call.
            m_carriedIdol.reset();
            idol->destroyInBunker();
        }
        // Copied while he still stands there; the effect needs the spot after he has been
        // destroyed.
        const Vector2 at = getPosition();
        setTask(nullptr);
        destroyMe();
        if (cTacticMap* map = cTacticMap::instance()) {
            // The effect belongs to the map and not to him, so it can play on after he is gone.
            auto* effect = new cTimedEffect(map, KILL_EFFECT);
            effect->setPosition(at);
            effect->show();
        }
    });
}

Bool cEnemyMan::isGoingToSource() {
    cGoal* goal = getGlobalGoal();
    // A man without a goal counts as going home.
    return !goal || goal->isHeadingForSource();
}

Bool cEnemyMan::isDestroyingRoad() {
    const cTask* task = getTask();
    return task && task->getType() == DESTROY_ROAD_TASK;
}

Bool cEnemyMan::canPushOff() { return !m_caught && !isDestroyingRoad(); }

void cEnemyMan::onBombPlanted() {
    guard("void cEnemyMan::onBombPlanted()", [&] {
        m_workDone = true;
        // The place of the bomb is where he stands now, so it is noted before the way home begins.
        const Vector2 at = getPosition();
        cTacticMap* map = liveMap();
        // Held by a handle across returnToBunker, so a building that vanishes meanwhile reads as
        // null and gets no bomb. A target that is no upgradable building, or lies outside the
        // point table, is null from the start.
        cViewHandle<cUpgradableBuilding> target(map && inTable(*map, m_goalDst)
                ? dynamic_cast<cUpgradableBuilding*>(map->getLevelObject(m_goalDst))
                : nullptr);
        returnToBunker();
        if (cUpgradableBuilding* building = target.get()) building->plantBomb(at, static_cast<Float>(m_taskParameter));
    });
}

void cEnemyMan::stopPraySound() {
    guard("void cEnemyMan::stopPraySound()", [&] {
        // The cast yields null for another task and for none, so the call is harmless while he is
        // not praying.
        if (auto* prayer = dynamic_cast<cEnemyPrayTask*>(getTask())) prayer->stopSound();
    });
}

// ---- his looks -----------------------------------------------------------------------------------

void cEnemyMan::setDestroyRoadVisualState() {
    guard("void cEnemyMan::setDestroyRoadVisualState()", [&] {
        setManWithToolVisualState("destroy_road");
        if (cSimpleEffect* effect = m_destroyRoadEffect.get()) effect->show();
    });
}

void cEnemyMan::setBuildFenceVisualState() { setManWithToolVisualState("build_fence"); }

void cEnemyMan::setStealResourcesVisualState() { setManWithToolVisualState("steal_res"); }

void cEnemyMan::setWalkWithBombVisualState() { setManWithToolVisualState("walk_with_bomb"); }

void cEnemyMan::setPlantBombVisualState() {
    guard("void cEnemyMan::setPlantBombVisualState()", [&] {
        setManWithToolVisualState("plant_bomb");
        // Taken after the look has changed, so it is the length of the planting animation; read
        // earlier, it would be that of the look before. process counts it down once the flag below
        // is set.
        m_bombTime = getAnimLength();
        m_planting = true;
    });
}

void cEnemyMan::setPrayVisualState() {
    guard("void cEnemyMan::setPrayVisualState()", [&] {
        const cState* state = findVisualState("pray_idol");
        // A man already in this look is left alone, so repeated calls do not make his animation
        // jump.
        if (!state || static_cast<const cState&>(*this) == *state) return;
        changeVisualState(*state);
        // Starts at a random moment of the animation, so men praying together do not move in step.
        // With a length of 2 and a draw of half RANDOM_MAX he starts at 1.
        setAnimTime(static_cast<Float>(randomInt()) * getAnimLength() / static_cast<Float>(RANDOM_MAX));
        if (cPicture* tool = getTool()) tool->hide();
    });
}

void cEnemyMan::setWalkAndPrayVisualState(Int _n) {
    guard("void cEnemyMan::setWalkAndPrayVisualState(Int _n)", [&] {
        // Scales a draw to a look number and cuts off the fraction: with 4 looks, 16384 gives 2
        // and 32767 gives 3, so the amount itself is not reached by draws up to 32767.
        const auto pick = [&] {
            return static_cast<Int>(
                static_cast<Float>(randomInt()) / 32768.0f * static_cast<Float>(m_walkAndPrayAnimAmount));
        };
        // -1 asks for a random look; another number is taken as given and not drawn again.
        const Bool random = _n == -1;
        Int n = random ? pick() : _n;
        const cState* state = findVisualState("walk_and_pray_" + std::to_string(n));
        // A draw that hits his present look is repeated once. If the second hits it too, the test
        // below leaves him as he is.
        if (random && state && static_cast<const cState&>(*this) == *state) {
            n = pick();
            state = findVisualState("walk_and_pray_" + std::to_string(n));
        }
        if (!state || static_cast<const cState&>(*this) == *state) return;
        changeVisualState(*state);
        if (cPicture* tool = getTool()) tool->hide();
    });
}

void cEnemyMan::setWalkWithFlagVisualState(Int _flag) {
    guard("void cEnemyMan::setWalkWithFlagVisualState(Int _flag)", [&] {
        static const char* const FLAGS[] = {nullptr, "silver_flag", "golden_flag", "blue_flag"};
        // Checked before his look is touched, because the number indexes the table: 0 means no
        // flag and 2 gives "golden_flag".
        if (_flag < 0 || _flag > 3) throw String("Visual state for enemy flag is undefined!");
        switchVisualState("run_with_flag");
        cPicture* tool = getTool();
        if (_flag == 0) {
            if (tool) tool->hide();
            return;
        }
        if (!switchToolState(FLAGS[_flag])) return;
        // Man and flag both restart at 0, so the two animations run together.
        setAnimTime(0);
        tool->setAnimTime(0);
    });
}

// ---- further state -------------------------------------------------------------------------------

cBunker* cEnemyMan::getBunker() const { return m_bunker.get(); }
// Null is a meaningful value: returnToBunker then destroys him instead of sending him home.
void cEnemyMan::setBunker(cBunker* _bunker) { m_bunker = _bunker; }
cIdol* cEnemyMan::getCarriedIdol() const { return m_carriedIdol.get(); }
void cEnemyMan::setCarriedIdol(cIdol* _idol) { m_carriedIdol = _idol; }
cSimpleEffect* cEnemyMan::getDestroyRoadEffect() const { return m_destroyRoadEffect.get(); }
