// The walk along an arc of the path.
#include "game/men/tasks/ManWalkTask.h"

#include "engine/core/Guard.h"
#include "game/level/TacticMap.h"
#include "game/men/Man.h"

cManWalkTask::cManWalkTask(cMan* _man, Int _index, Bool _is_src)
    : cMoveTask(_man, _index, _is_src), m_man(_man), m_tacticMap(cTacticMap::instance()) {
    m_type = TASK_FRIEND_WALK;
}

cManWalkTask::~cManWalkTask() noexcept = default;

void cManWalkTask::onStart() {
    if (m_index < 0 || m_index + 1 >= static_cast<Int>(m_path.size())) {
        m_finished = true;
        return;
    }
    m_startPoint = m_path[static_cast<size_t>(m_index)];
    m_endPoint = m_path[static_cast<size_t>(m_index) + 1];
}

void cManWalkTask::onEnd() {
    Engine::guard("void cManWalkTask::onEnd()", [&] {
        if (!m_man) return;
        m_man->setWaitState();
        m_man->makeDecision();
    });
}

void cManWalkTask::jump(const Engine::Vector2& _cursor) { m_jumps.push_back(_cursor); }

void cManWalkTask::startPassBy(const Engine::Vector2& _centre) {
    m_passByCentres.push_back(_centre);
    m_passingBy = true;
}

void cManWalkTask::startPushOff(Float _time) {
    m_pushOffs.push_back(_time);
    m_pushedOff = true;
}
