// The awards of the game: sixteen records, each with an optional condition and two counters,
// reset for a fresh profile and given their counters' targets by "Awards/Awards.xml".
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/View.h"

#include <array>
#include <vector>

struct sAwardRecord;
// True when the record's award is due.
using fAwardCondition = Bool (*)(sAwardRecord*);

struct sAwardRecord {
    Int id = -1;
    fAwardCondition condition = nullptr;
    Int obtained = 0;
    Int shown = 0;
    Int data00 = 0;
    Int data01 = 0;
};

// Due when the first counter is 1.
Bool awardCondCounterIsOne(sAwardRecord* _award);
// Due when the second counter equals the first.
Bool awardCondValuesEqual(sAwardRecord* _award);

class cAwardManager : public Engine::cView, public Engine::cSingleton<cAwardManager> {
public:
    static constexpr Int AWARD_COUNT = 16;

    // A view without a parent; resets the table, which reads "Awards/Awards.xml".
    cAwardManager();
    ~cAwardManager() noexcept override = default;

    // The view attributes of the root, then the counters of each child of "Awards" in id order.
    void loadXML(Engine::iXML* _xml) override;
    // Every award not obtained and not shown, its counters 0 and its condition by id; then the
    // document's counters.
    void reset();

    Bool& getActive() { return m_active; }
    void setActive(Bool _active) { m_active = _active; }

    // The record of an award id 0 to 15.
    sAwardRecord& getAward(Int _id) { return m_awards.at(static_cast<std::size_t>(_id)); }

    // Gives an award at once. Recorded: the ids given, in order, an id outside 0 to 15 among them;
    // no record changes and nothing is shown.
    void giveAward(Int _id);
    // The ids given since the last reset, oldest first.
    const std::vector<Int>& getGivenAwards() const { return m_given; }

private:
    std::array<sAwardRecord, AWARD_COUNT> m_awards;
    std::vector<Int> m_given;
    Bool m_active = false;
};
