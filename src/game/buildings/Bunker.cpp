// The enemy's bunker: its task men, their sending and its saved state.
#include "game/buildings/Bunker.h"

#include "engine/core/Arch.h"
#include "engine/core/Guard.h"
#include "engine/sound/Channel.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/men/EnemyMan.h"

#include <stdexcept>

using namespace Engine;

cBunker::cBunker(cView* _parent) : cBuilding(_parent) {}

cBunker::~cBunker() noexcept = default;

void cBunker::loadXmlState(iXML* _xml) {
    guard("void cBunker::loadXmlState(iXML* _xml)", [&] { cBuilding::loadXmlState(_xml); });
}

void cBunker::setInitState() {
    guard("void cBunker::setInitState()", [&] {
        cBuilding::setInitState();
        m_clock = 0;
        m_sent.clear();
    });
}

void cBunker::process() {
    guard("void cBunker::process()", [&] { cBuilding::process(); });
}

void cBunker::saveBinState(iArch& _arch) {
    guard("void cBunker::saveBinState(iArch& _arch)", [&] {
        cBuilding::saveBinState(_arch);
        transferOwn(_arch);
    });
}

void cBunker::loadBinState(iArch& _arch) {
    guard("void cBunker::loadBinState(iArch& _arch)", [&] {
        cBuilding::loadBinState(_arch);
        transferOwn(_arch);
    });
}

void cBunker::transferOwn(iArch& _arch) {
    // Written unsigned, read back as an Int.
    Int taskMen = 0;
    _arch << taskMen;
    checkNoRecords(taskMen, "task men of the bunker");
    short destroyed = m_destroyed ? 1 : 0;
    _arch << destroyed;
    m_destroyed = destroyed != 0;
}

void cBunker::activateTask(cEnemyMan* _task) {
    guard("void cBunker::activateTask(cEnemyMan* _task)", [&] {
        (void)_task;
        throw std::logic_error("cBunker::activateTask: not built yet");
    });
}

void cBunker::completeTask(cEnemyMan* _copy) {
    guard("void cBunker::completeTask(cEnemyMan* _copy)", [&] {
        (void)_copy;
        throw std::logic_error("cBunker::completeTask: not built yet");
    });
}

void cBunker::showAttackIcon(cEnemyMan* _task, Bool _show) {
    (void)_task;
    ++m_attackIconCalls;
    m_lastAttackIconShow = _show;
}

void cBunker::startEnemySound() {}

void cBunker::stopEnemySound() {}

void cBunker::destroyMe() {
    guard("void cBunker::destroyMe()", [&] { cBuilding::destroyMe(); });
}

cEnemyMan* cBunker::getTask(const String& _id) const {
    auto it = m_tasks.find(_id);
    return it == m_tasks.end() ? nullptr : it->second.get();
}

cEnemyMan* cBunker::createTaskMan() { throw std::logic_error("cBunker::createTaskMan: not built yet"); }

void cBunker::addTask(cEnemyMan* _man) { m_tasks[String()] = _man; }

void cBunker::clearTasks() { m_tasks.clear(); }
