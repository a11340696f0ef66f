// A goal whose every step a test scripts, on the real goal base: type 0, heading for its source,
// independent unless told otherwise; whether a man takes it and whether a dispatch holds it back as
// its scripts say (nobody, never without them); its cancel marks it cancelled and runs its script,
// its final work runs its script; every call counted. Execute and the arrivals are the base's (an
// ended goal does nothing), so it travels through the level, its men, the goal list and the
// graveyard as any goal does.
#pragma once

#include "game/men/Goal.h"

#include <functional>

namespace TestSupport {

class cTestGoal : public cGoal {
public:
    cTestGoal() {
        setType(0);
        setHeadingForSource(true);
    }

    Bool assign(cMan* _man) override {
        ++m_assignCount;
        return m_assignScript ? m_assignScript(*this, _man) : false;
    }
    void cancel() override {
        setCancelled(true);
        ++m_cancelCount;
        if (m_cancelScript) m_cancelScript(*this);
    }
    Bool filter(Long _current_transaction) override {
        return m_filterScript ? m_filterScript(*this, _current_transaction) : false;
    }
    Bool isIndependent() override { return m_independent; }
    void doFinalWork() override {
        ++m_finalWorkCount;
        if (m_finalWorkScript) m_finalWorkScript(*this);
    }
    Bool mustBeArranged() override { return m_mustBeArranged; }
    void onSrc() override {
        ++m_srcCount;
        cGoal::onSrc();
    }
    void onDst() override {
        ++m_dstCount;
        cGoal::onDst();
    }

    void setAssignScript(std::function<Bool(cTestGoal&, cMan*)> _script) { m_assignScript = std::move(_script); }
    void setFilterScript(std::function<Bool(cTestGoal&, Long)> _script) { m_filterScript = std::move(_script); }
    void setCancelScript(std::function<void(cTestGoal&)> _script) { m_cancelScript = std::move(_script); }
    void setFinalWorkScript(std::function<void(cTestGoal&)> _script) { m_finalWorkScript = std::move(_script); }
    void setMustBeArranged(Bool _must) { m_mustBeArranged = _must; }
    void setIndependent(Bool _independent) { m_independent = _independent; }
    Int getAssignCount() const { return m_assignCount; }
    Int getCancelCount() const { return m_cancelCount; }
    Int getFinalWorkCount() const { return m_finalWorkCount; }
    Int getSrcCount() const { return m_srcCount; }
    Int getDstCount() const { return m_dstCount; }

    // The base's cancel and settling, for a script that wants the goal really ended.
    void cancelForReal() { cGoal::cancel(); }
    void endForReal() { end(); }

private:
    Int m_assignCount = 0;
    Int m_cancelCount = 0;
    Int m_finalWorkCount = 0;
    Int m_srcCount = 0;
    Int m_dstCount = 0;
    Bool m_mustBeArranged = false;
    Bool m_independent = true;
    std::function<Bool(cTestGoal&, cMan*)> m_assignScript;
    std::function<Bool(cTestGoal&, Long)> m_filterScript;
    std::function<void(cTestGoal&)> m_cancelScript;
    std::function<void(cTestGoal&)> m_finalWorkScript;
};

} // namespace TestSupport
