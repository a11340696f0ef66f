// cManWalkTask: walks a man along one arc of his path, the chain of walks following the whole path;
// here, until the walks exist, it keeps what the level reads of a walk: the arc's "from" and "to"
// points, the path and the position in it, whether the man still turns towards the arc, passes
// another by, is pushed off or prays. The pass-by and push-off are recorded. cEnemyWalkTask is the
// enemy's walk (task type 2).
#pragma once

#include "engine/math/Vector2.h"
#include "game/men/TaskDealer.h"

#include <vector>

class cMan;

class cManWalkTask : public cTaskDealer::cTask {
public:
    using PATH_HOLDER = std::vector<Int>;

    // Task type 1; the creator copies the path in right after. The arc is the path's entries at
    // the index and after it, once the task starts.
    cManWalkTask(cMan* _man, Int _index, Bool _is_src);

    // The arc is taken from the path (nothing to walk at its last entry: the task finishes).
    void onStart() override;
    // Not finished while the walk is not built, unless there was nothing to walk.
    Bool onProcess() override { return m_finished; }

    cMan* getMan() const { return m_man; }
    PATH_HOLDER& getPath() { return m_path; }
    void setPath(const PATH_HOLDER& _path) { m_path = _path; }
    Int& getIndex() { return m_index; }
    void setIndex(const Int& _index) { m_index = _index; }
    Bool getIsSrc() const { return m_isSrc; }

    virtual Int& getSrcPoint() { return m_srcPoint; }
    virtual void setSrcPoint(const Int& _point) { m_srcPoint = _point; }
    virtual Int& getDstPoint() { return m_dstPoint; }
    virtual void setDstPoint(const Int& _point) { m_dstPoint = _point; }
    virtual Bool& isPassingBy() { return m_passingBy; }
    virtual void setPassingBy(const Bool& _passing) { m_passingBy = _passing; }
    virtual Bool& isPushedOff() { return m_pushedOff; }
    virtual void setPushedOff(const Bool& _pushed) { m_pushedOff = _pushed; }
    virtual Bool& isPraying() { return m_praying; }
    virtual void setPraying(const Bool& _praying) { m_praying = _praying; }
    // True while the man still turns towards the arc.
    virtual Bool& isCircling() { return m_circling; }
    virtual void setCircling(const Bool& _circling) { m_circling = _circling; }

    // The man side-steps around the centre: recorded, and the pass-by flag set.
    void startPassBy(const Engine::Vector2& _centre);
    const std::vector<Engine::Vector2>& getPassByCentres() const { return m_passByCentres; }
    // The man is knocked down for that time: recorded, and the push-off flag set.
    void startPushOff(Float _time);
    const std::vector<Float>& getPushOffs() const { return m_pushOffs; }

protected:
    cMan* m_man;

private:
    PATH_HOLDER m_path;
    Int m_index;
    Bool m_isSrc;
    Int m_srcPoint = -1;
    Int m_dstPoint = -1;
    Bool m_passingBy = false;
    Bool m_pushedOff = false;
    Bool m_praying = false;
    Bool m_circling = false;
    Bool m_finished = false;
    std::vector<Engine::Vector2> m_passByCentres;
    std::vector<Float> m_pushOffs;
};

class cEnemyWalkTask : public cManWalkTask {
public:
    // Task type 2.
    cEnemyWalkTask(cMan* _man, Int _index, Bool _is_src);
};
