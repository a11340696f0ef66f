// A goal for the level benchmarks, on the real goal base: whether a man takes it is as its script
// says (nobody without one); it is never held back and heads for its source unless told otherwise.
#pragma once

#include "game/men/Goal.h"

#include <functional>

namespace Bench {

class cScriptedGoal : public cGoal {
public:
    cScriptedGoal() { setHeadingForSource(true); }

    Bool assign(cMan* _man) override { return m_assignScript ? m_assignScript(*this, _man) : false; }
    Bool filter(Long _current_transaction) override {
        (void)_current_transaction;
        return false;
    }

    void setAssignScript(std::function<Bool(cGoal&, cMan*)> _script) { m_assignScript = std::move(_script); }

private:
    std::function<Bool(cGoal&, cMan*)> m_assignScript;
};

} // namespace Bench
