// The enemy's bunker: its task men, their sending, the running sound and its saved state.
#include "game/buildings/Bunker.h"

#include "engine/core/Arch.h"
#include "engine/core/BufferReader.h"
#include "engine/core/Guard.h"
#include "engine/core/Timer.h"
#include "engine/core/XML.h"
#include "engine/sound/Channel.h"
#include "game/buildings/Idol.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/TacticMap.h"
#include "game/men/EnemyMan.h"
#include "game/services/GameSounds.h"

#include <algorithm>
#include <vector>

using namespace Engine;

namespace {

// The fewest bytes of a task man's record: the enemy's own fields with an empty id and depends.
constexpr unsigned long long kMinTaskBytes = 40;

// Some man of the level's enemies list walks.
Bool anyEnemyWalking() {
    cTacticMap* map = cTacticMap::instance();
    if (!map) return false;
    for (const cViewHandle<cMan>& man : map->getEnemies())
        if (man && man->isWalking()) return true;
    return false;
}

} // namespace

cBunker::cBunker(cView* _parent) : cBuilding(_parent) {}

cBunker::~cBunker() noexcept {
    try {
        clearTasks();
    } catch (...) {
        // A man who cannot be taken off during the teardown goes with the level screen.
    }
}

void cBunker::onLevelClear() {
    guard("void cBunker::onLevelClear()", [&] {
        cBuilding::onLevelClear();
        clearTasks();
    });
}

void cBunker::loadXmlState(iXML* _xml) {
    guard("void cBunker::loadXmlState(iXML* _xml)", [&] {
        cBuilding::loadXmlState(_xml);
        clearTasks();
        iXML* list = nullptr;
        if (_xml->getChild("Tasks", list) && list) {
            const UInt count = list->getChildCount();
            for (UInt k = 0; k < count; ++k) {
                iXML* element = nullptr;
                if (!list->get(k, element) || !element) continue;
                cEnemyMan* man = createTaskMan();
                man->loadXmlState(element);
                addTask(man);
            }
        }
        setInitState();
    });
}

void cBunker::setInitState() {
    guard("void cBunker::setInitState()", [&] {
        cBuilding::setInitState();
        m_clock = 0;
        m_sent.clear();
        // A task done that does not repeat is not sent again.
        for (const auto& [id, man] : m_tasks)
            if (man && man->getWorkDone() && !man->getRepeat()) m_sent.insert(id);
    });
}

void cBunker::process() {
    guard("void cBunker::process()", [&] {
        cBuilding::process();
        cTacticMap* map = cTacticMap::instance();
        if (!map || map->isPaused() || m_destroyed) return;
        // Each task man once, when the clock has reached his start time; sending may change the
        // enemies list, never the tasks.
        std::vector<cEnemyMan*> due;
        for (const auto& [id, man] : m_tasks)
            if (man && !m_sent.count(id) && man->getStartTime() <= m_clock) {
                m_sent.insert(id);
                due.push_back(man.get());
            }
        for (cEnemyMan* man : due) activateTask(man);
        cTimer* timer = cTimer::instance();
        m_clock += timer ? timer->getFrameTime() : 0.0f;
    });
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
    if (_arch.isStoring()) {
        std::vector<cEnemyMan*> men;
        for (const auto& [id, man] : m_tasks)
            if (man) men.push_back(man.get());
        UInt count = static_cast<UInt>(men.size());
        _arch << count;
        for (cEnemyMan* man : men) man->saveBinState(_arch);
    } else {
        // Written unsigned, read back as an Int.
        Int count = 0;
        _arch << count;
        // Every record takes at least its own fields' bytes: a count the bytes left cannot hold is
        // refused before any man is made.
        const unsigned long long left = _arch.bytesLeft();
        if (count < 0 || static_cast<unsigned long long>(count) * kMinTaskBytes > left)
            throw String("Damaged archive: bunker task count ") + std::to_string(count) + " exceeds the " +
                std::to_string(left) + " bytes left.";
        clearTasks();
        for (Int k = 0; k < count; ++k) {
            cEnemyMan* man = createTaskMan();
            try {
                man->loadBinState(_arch);
                if (const auto* buffer = dynamic_cast<const cBufferReader*>(&_arch); buffer && buffer->isShortRead())
                    throw String("Damaged archive: a task man of the bunker is cut short.");
            } catch (...) {
                man->destroyMe();
                throw;
            }
            addTask(man);
        }
    }
    short destroyed = m_destroyed ? 1 : 0;
    _arch << destroyed;
    m_destroyed = destroyed != 0;
}

void cBunker::activateTask(cEnemyMan* _task) {
    guard("void cBunker::activateTask(cEnemyMan* _task)", [&] {
        if (!_task) return;
        cEnemyMan* copy = _task->duplicateTask();
        copy->setBunker(this);
        copy->setCurrentPoint(getUnderPointIndex());
        if (cTacticMap* map = cTacticMap::instance()) map->getEnemies().push_back(copy);
        copy->setInitState();
        if (copy->createGoal()) {
            copy->show();
            startEnemySound();
        } else {
            copy->destroyMe();
        }
    });
}

void cBunker::completeTask(cEnemyMan* _copy) {
    guard("void cBunker::completeTask(cEnemyMan* _copy)", [&] {
        if (!_copy) return;
        if (cEnemyMan* task = getTask(_copy->getId())) task->setWorkDone(_copy->getWorkDone());
        if (cIdol* idol = _copy->getCarriedIdol()) {
            _copy->setCarriedIdol(nullptr);
            idol->destroyInBunker();
        }
        _copy->destroyMe();
        stopEnemySound();
    });
}

void cBunker::showAttackIcon(cEnemyMan* _task, Bool _show) {
    (void)_task;
    ++m_attackIconCalls;
    m_lastAttackIconShow = _show;
}

void cBunker::startEnemySound() {
    guard("void cBunker::startEnemySound()", [&] {
        if (m_runSound || !anyEnemyWalking()) return;
        if (cGameSounds* sounds = cGameSounds::instance()) m_runSound.reset(sounds->play("enemy_run"));
    });
}

void cBunker::stopEnemySound() {
    guard("void cBunker::stopEnemySound()", [&] {
        if (m_runSound && !anyEnemyWalking()) m_runSound.reset();
    });
}

void cBunker::destroyMe() {
    guard("void cBunker::destroyMe()", [&] {
        // A copy of the list: each death takes the man out of it.
        std::vector<cViewHandle<cMan>> enemies;
        if (cTacticMap* map = cTacticMap::instance()) enemies = map->getEnemies();
        for (const cViewHandle<cMan>& handle : enemies) {
            auto* enemy = dynamic_cast<cEnemyMan*>(handle.get());
            if (enemy && enemy->getBunker() == this) enemy->destroyMeWithEffect();
        }
        clearTasks();
        m_runSound.reset();
        cBuilding::destroyMe();
        if (cTacticMap* map = cTacticMap::instance()) map->updateView(false);
    });
}

cEnemyMan* cBunker::getTask(const String& _id) const {
    auto it = m_tasks.find(_id);
    return it == m_tasks.end() ? nullptr : it->second.get();
}

cEnemyMan* cBunker::createTaskMan() {
    auto* man = dynamic_cast<cEnemyMan*>(cLevelObject::create(cEnemyMan::TYPE, this));
    if (!man) throw String("The bunker's task man is not an enemy man.");
    return man;
}

void cBunker::addTask(cEnemyMan* _man) {
    _man->setBunker(this);
    _man->setCurrentPoint(getUnderPointIndex());
    _man->setInitState();
    // Ids of one bunker are distinct; should one come again, the later man replaces the earlier.
    auto it = m_tasks.find(_man->getId());
    if (it != m_tasks.end() && it->second && it->second.get() != _man) it->second->destroyMe();
    m_tasks[_man->getId()] = _man;
}

void cBunker::clearTasks() {
    TASKS tasks;
    tasks.swap(m_tasks);
    for (auto& [id, man] : tasks)
        if (man) man->destroyMe();
    m_sent.clear();
}
