// The tutorial: 63 numbered tips whose texts and layout come from "Tutorial/Tutorial.xml", and the
// states of tips 0 to 60 that the profile save file keeps. Opens no tip yet: a test sets the control
// a tip points at, and the requests to show a tip are recorded.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/View.h"
#include "engine/ui/ViewHandle.h"

#include <array>
#include <vector>

namespace Engine {
class iArch;
}

// True when the tip's condition holds for the control it points at (which may be none).
using fTipCondition = Bool (*)(Engine::cView*);

// One tip: what the document gives it, its rules and its delay.
struct sTipData {
    Int index = -1;                        // the tip's number, once loaded
    WString text;                          // "Text"
    Engine::Vector2 center {0.0f, 0.0f};   // "Center": where a common tip is centred
    Float textMult = -1.0f;                // "TextMult"
    Float textInterlinear = -1.0f;         // "TextInterlinear"
    fTipCondition showCondition = nullptr;
    fTipCondition doneCondition = nullptr;
    Bool armed = false;      // its checks passed once; its delay is counting down
    Float timer = 0.0f;      // "Timer": seconds before it may be shown
    Float timeLeft = 0.0f;   // of that delay
    std::vector<Int> prerequisites;
    Int level = -1;   // the level index it belongs to; -1 any
};

class cTutorialManager : public Engine::cView, public Engine::cSingleton<cTutorialManager> {
public:
    static constexpr Int TIP_COUNT = 63;
    static constexpr Int STATE_COUNT = 61;
    static constexpr Int STATE_NEW = 0;
    static constexpr Int STATE_DONE = 2;
    // The tip that the last element of the document is loaded into, besides its own number.
    static constexpr Int LAST_TIP = 62;
    // The states' size in the save file: one 4-byte number per tip.
    static constexpr UInt STATE_BYTES = STATE_COUNT * 4;

    // A view without a parent; reads "Tutorial/Tutorial.xml" (a missing document is an error) and
    // starts with every tip new.
    cTutorialManager();
    ~cTutorialManager() noexcept override = default;

    // The view attributes of the root, the switch "enable" of section "Tutorial" of the constants
    // (unchanged when absent), then the tips of "Tips": element i as tip i for i up to 60, and the
    // last element as tip 62 as well.
    void loadXML(Engine::iXML* _xml) override;

    // The tutorial switch.
    Bool getEnable() const { return m_enable; }
    void setEnable(Bool _enable) { m_enable = _enable; }

    // True for a tip of 0 to 60 whose state is done; false for any other number.
    Bool isDone(Int _tip) const;
    // Done and disarmed; tips without a state are only disarmed.
    void setDone(Int _tip);
    // New and disarmed.
    void resetTip(Int _tip);
    // Its whole delay to run again.
    void resetTipTimer(Int _tip);
    // Every tip of 0 to 60 new with its whole delay, for a fresh profile.
    void clearTips();
    // The tip's "Timer" as loaded.
    Float getTipTimer(Int _tip) const { return tip(_tip).timer; }

    const sTipData& getTip(Int _tip) const { return tip(_tip); }
    Int getState(Int _tip) const { return m_states.at(static_cast<std::size_t>(_tip)); }

    // The 61 states as 4-byte numbers in tip order; the caller checks that the bytes are there.
    void save(Engine::iArch& _out);
    void load(Engine::iArch& _in);

    // True while no tip points at a control; otherwise only for that control.
    Bool canPressButton(const Engine::cView* _view) const {
        const Engine::cView* pointed = m_pointed.get();
        return !pointed || pointed == _view;
    }

    // Whether the open tip points at the view; none of the tips opens yet, so only the control set
    // by setPointedNowAt counts, while it lives (none: nothing is pointed at).
    Bool isPointedNowAt(const Engine::cView* _view) const {
        const Engine::cView* pointed = m_pointed.get();
        return pointed && pointed == _view;
    }
    void setPointedNowAt(Engine::cView* _view) { m_pointed = _view; }
    // The control the open tip points at, none when none.
    Engine::cView* getPointed() const { return m_pointed.get(); }
    // The tip shown now, -1 when none. As no tip opens yet, a test opens one: the tip and the
    // control it points at (which may be none); closing the tip ends it.
    Int getCurrentTipIndex() const { return m_currentTip; }
    void setCurrentTip(Int _tip, Engine::cView* _pointed) {
        m_currentTip = _tip;
        m_pointed = _pointed;
    }

    // A request to show a tip, as its caller made it.
    struct sShowRequest {
        Int tip = -1;
        Int kind = -1; // 0 common, 1 arrow, 2 action tip
        Engine::cViewHandle<Engine::cView> control;
        Bool inLevel = false;
        Bool hasOffset = false;
        Engine::Vector2 offset;
        Int flag = 0;
    };
    static constexpr std::size_t MAX_SHOW_REQUESTS = 256;
    // Records the request (the latest MAX_SHOW_REQUESTS are kept) and opens nothing: false.
    Bool checkAndShow(
        Int _tip, Int _kind, Engine::cView* _control, Bool _inLevel, const Engine::Vector2* _offset, Int _flag);
    // The kept requests, oldest first.
    const std::vector<sShowRequest>& getShowRequests() const;
    void clearShowRequests() {
        m_showRequests.clear();
        m_oldestRequest = 0;
    }
    // Closes the open tip: none is shown and no control is pointed at any more. Counted.
    void stopCurrentTip();
    Int getStopCount() const { return m_stopCount; }

private:
    static Bool hasState(Int _tip) { return _tip >= 0 && _tip < STATE_COUNT; }
    static Bool isTip(Int _tip) { return _tip >= 0 && _tip < TIP_COUNT; }
    const sTipData& tip(Int _tip) const { return m_tips.at(static_cast<std::size_t>(_tip)); }
    void loadTip(Int _tip, Engine::iXML* _element);

    Bool m_enable = true;
    std::array<sTipData, TIP_COUNT> m_tips;
    std::array<Int, STATE_COUNT> m_states {};
    Engine::cViewHandle<Engine::cView> m_pointed;
    Int m_currentTip = -1;
    // A ring once full: the newest request takes the oldest one's place, so that asking every
    // frame moves nothing. The oldest is at m_oldestRequest.
    std::vector<sShowRequest> m_showRequests;
    std::size_t m_oldestRequest = 0;
    mutable std::vector<sShowRequest> m_orderedRequests;
    Int m_stopCount = 0;
};
