// The enemy's man.
#include "game/men/EnemyMan.h"

#include "engine/core/Guard.h"
#include "game/buildings/Bunker.h"
#include "game/buildings/Idol.h"
#include "game/interface/effects/SimpleEffect.h"
#include "game/level/TacticMap.h"

#include <stdexcept>

using namespace Engine;

namespace {
[[noreturn]] void notBuilt(const char* _what) { throw std::logic_error(std::string(_what) + ": not built yet"); }
} // namespace

cEnemyMan::cEnemyMan() : cMan(cTacticMap::instance(), PROTOTYPE) {}
cEnemyMan::~cEnemyMan() noexcept = default;

void cEnemyMan::process() { cMan::process(); }
void cEnemyMan::loadXML(iXML* _xml_doc) { cMan::loadXML(_xml_doc); }
void cEnemyMan::setInitState() { cMan::setInitState(); }
void cEnemyMan::saveBinState(iArch& _arch) { cMan::saveBinState(_arch); }
void cEnemyMan::loadBinState(iArch& _arch) { cMan::loadBinState(_arch); }
void cEnemyMan::loadXmlState(iXML* _xml) { (void)_xml; notBuilt("cEnemyMan::loadXmlState"); }
void cEnemyMan::updateView(Bool _hide) { cMan::updateView(_hide); }
Float cEnemyMan::getMovingSpeed(Int _src, Int _dst) { return cMan::getMovingSpeed(_src, _dst); }
Bool cEnemyMan::walkTo(Int _dest_point, Bool _is_src) { return cMan::walkTo(_dest_point, _is_src); }

Bool cEnemyMan::isWalking() {
    const cTask* task = getTask();
    return task && task->getType() == WALK_TASK;
}

void cEnemyMan::hideEffects() { cMan::hideEffects(); }
void cEnemyMan::setWalkVisualState() { cMan::setWalkVisualState(); }
void cEnemyMan::destroyMe() { cMan::destroyMe(); }
String cEnemyMan::getCargoId() { return cMan::getCargoId(); }
Bool cEnemyMan::createGoal() { notBuilt("cEnemyMan::createGoal"); }
cEnemyMan* cEnemyMan::duplicateTask() { notBuilt("cEnemyMan::duplicateTask"); }
void cEnemyMan::walkByPath(const std::vector<Int>& _path, Bool _is_src) {
    (void)_path;
    (void)_is_src;
    notBuilt("cEnemyMan::walkByPath");
}
void cEnemyMan::returnToBunker() {}
void cEnemyMan::pray(cIdol* _idol) {
    (void)_idol;
    notBuilt("cEnemyMan::pray");
}
void cEnemyMan::removeFromIdol() {}
void cEnemyMan::destroyMeWithEffect() { destroyMe(); }
Bool cEnemyMan::isGoingToSource() { return true; }

Bool cEnemyMan::isDestroyingRoad() {
    const cTask* task = getTask();
    return task && task->getType() == DESTROY_ROAD_TASK;
}

Bool cEnemyMan::canPushOff() { return !m_caught && !isDestroyingRoad(); }
void cEnemyMan::onBombPlanted() { notBuilt("cEnemyMan::onBombPlanted"); }
void cEnemyMan::stopPraySound() {}
void cEnemyMan::setDestroyRoadVisualState() {}
void cEnemyMan::setBuildFenceVisualState() {}
void cEnemyMan::setStealResourcesVisualState() {}
void cEnemyMan::setWalkWithBombVisualState() {}
void cEnemyMan::setPlantBombVisualState() {}
void cEnemyMan::setPrayVisualState() {}
void cEnemyMan::setWalkAndPrayVisualState(Int _n) { (void)_n; }
void cEnemyMan::setWalkWithFlagVisualState(Int _flag) { (void)_flag; }
cBunker* cEnemyMan::getBunker() const { return m_bunker.get(); }
void cEnemyMan::setBunker(cBunker* _bunker) { m_bunker = _bunker; }
cIdol* cEnemyMan::getCarriedIdol() const { return m_carriedIdol.get(); }
void cEnemyMan::setCarriedIdol(cIdol* _idol) { m_carriedIdol = _idol; }
cSimpleEffect* cEnemyMan::getDestroyRoadEffect() const { return m_destroyRoadEffect.get(); }
