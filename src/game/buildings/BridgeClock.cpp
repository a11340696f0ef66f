// The level exit bridge's clock and medal flags: the time left for the flag still to be won, the
// flag carrier who brings the next lower flag when a limit passes, and the award conditions of a
// finished level.
#include "game/buildings/Bridge.h"

#include "engine/core/Guard.h"
#include "engine/core/Profile.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/TextLine.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/TacticMap.h"
#include "game/men/EnemyMan.h"
#include "game/men/tasks/EnemyBringsFlag.h"
#include "game/services/AwardManager.h"
#include "game/services/GameSounds.h"
#include "game/services/GameStrings.h"
#include "game/shell/StrategicMap.h"

#include <cmath>
#include <limits>

using namespace Engine;

namespace {

// The flags' looks and the game texts of their tooltips share these names.
constexpr const char* GOLDEN_FLAG = "golden_flag";
constexpr const char* SILVER_FLAG = "silver_flag";
constexpr const char* BLUE_FLAG = "blue_flag";

// The award records whose condition values a finished level sets, and the award of the last level.
constexpr Int kAllLevelsGoldRecord = 8;
constexpr Int kNoShopDealRecord = 9;
constexpr Int kNoPortDealRecord = 10;
constexpr Int kNoManBoughtRecord = 11;
constexpr Int kNoEnemySuccessRecord = 12;
constexpr Int kLastLevelAward = 7;
// The best mark every level must have for record 8: gold.
constexpr Int kAllLevelsMinMark = 2;

// A time in whole seconds, cut toward zero; what a damaged state may hold (not a number, beyond an
// Int) shows as 0 or the largest Int, never as an undefined conversion.
Int wholeSeconds(Float _seconds) {
    if (!(_seconds > 0)) return 0;
    if (_seconds >= static_cast<Float>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(_seconds);
}

// The text line shows that whole second, set only when the second differs from the one it shows.
void showSeconds(cTextLine* _line, Int& _shown, Int _seconds) {
    if (!_line || _shown == _seconds) return;
    _shown = _seconds;
    _line->setText(cBridge::getTime(_seconds));
}

// The flag's tooltip text (its second tooltip view) := the game text of the id.
void setFlagTip(cBridge::FLAG* _flag, const char* _id) {
    if (!_flag) return;
    const auto& views = _flag->getTipViews();
    if (views.size() < 2) return;
    if (auto* line = dynamic_cast<cTextLine*>(views[1].get())) line->setText(cGameStrings::text(_id));
}

void playNow(const char* _id) {
    if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately(_id);
}

void setBarValue(cProgressFloatExt* _bar, Float _value) {
    if (!_bar) return;
    _bar->m_currentValue = _value;
    _bar->progressChanged();
}

void showView(cView* _view, Bool _show) {
    if (!_view) return;
    if (_show)
        _view->show();
    else
        _view->hide();
}

} // namespace

// ---- the mark and the clock's text ---------------------------------------------------------------

Int cBridge::getMark(Bool _only_if_finished) { return _only_if_finished && !m_loaded ? 0 : m_mark; }

WString cBridge::getTime(Int _seconds) {
    // The minutes within the hour and the seconds within the minute, as a time of day shows them:
    // a time before 0 counts back from the full hour.
    Int withinHour = _seconds % 3600;
    if (withinHour < 0) withinHour += 3600;
    const Int minutes = withinHour / 60;
    const Int seconds = withinHour % 60;
    WString text(5, u':');
    text[0] = static_cast<char16_t>(u'0' + minutes / 10);
    text[1] = static_cast<char16_t>(u'0' + minutes % 10);
    text[3] = static_cast<char16_t>(u'0' + seconds / 10);
    text[4] = static_cast<char16_t>(u'0' + seconds % 10);
    return text;
}

// ---- the flags -----------------------------------------------------------------------------------

void cBridge::setupFlags() {
    guard("void cBridge::setupFlags()", [&] {
        const Float e = m_elapsedTime;
        const Float g = m_goldTime;
        const Float s = m_silverTime;
        cProgressFloatExt* bar = m_timeProgress.get();
        if (e < g || e < g + s) {
            const Bool gold = e < g;
            m_mark = gold ? 2 : 1;
            m_flagsSettled = false;
            const Float left = gold ? g - e : s - (e - g);
            if (bar) bar->m_maxValue = gold ? g : s;
            setBarValue(bar, left);
            showSeconds(m_clock.get(), m_clockSecond, wholeSeconds(left));
            changeFlagVisualState(gold ? GOLDEN_FLAG : SILVER_FLAG);
            setFlagTip(m_flag.get(), gold ? GOLDEN_FLAG : SILVER_FLAG);
            return;
        }
        // The bar and the clock stay as they are: the view hides them from now on.
        m_mark = 3;
        changeFlagVisualState(BLUE_FLAG);
        setFlagTip(m_flag.get(), BLUE_FLAG);
        m_flagsSettled = true;
    });
}

void cBridge::updateFlags() {
    guard("void cBridge::updateFlags()", [&] {
        const Float e = m_elapsedTime;
        const Float g = m_goldTime;
        const Float s = m_silverTime;
        if (e < g) {
            setBarValue(m_timeProgress.get(), g - e);
            showSeconds(m_clock.get(), m_clockSecond, wholeSeconds(g - e));
            return;
        }
        if (e < g + s && m_mark != 2) {
            setBarValue(m_timeProgress.get(), s - (e - g));
            showSeconds(m_clock.get(), m_clockSecond, wholeSeconds(s - (e - g)));
            return;
        }
        // A limit has passed: the mark drops now, the flag's look when the carrier brings the new
        // one. Until then the bar and the clock stand still.
        const Bool silver = e < g + s;
        m_mark = silver ? 1 : 3;
        // The tooltip names the flag of the new mark at once, the blue one as the silver one.
        setFlagTip(m_flag.get(), silver ? SILVER_FLAG : BLUE_FLAG);
        m_flagsSettled = true;
        sendFlagCarrier(silver ? cEnemyBringsFlag::SILVER : cEnemyBringsFlag::BLUE, false, true);
    });
}

void cBridge::runClock(Float _dt) {
    guard("void cBridge::runClock(Float _dt)", [&] {
        if (m_loaded) return;
        m_elapsedTime += _dt;
        showSeconds(m_dbgClock.get(), m_dbgClockSecond, wholeSeconds(m_elapsedTime));
        if (!m_flagsSettled) updateFlags();
        if (FLAG* flag = m_flag.get()) {
            flag->setAnimTime(flag->getAnimTime() + _dt);
            flag->markChanged();
        }
    });
}

void cBridge::onSilverFlagBrought() {
    guard("void cBridge::onSilverFlagBrought()", [&] {
        playNow("gold_missed");
        changeFlagVisualState(SILVER_FLAG);
        showView(m_flag.get(), true);
        // A caravan loaded meanwhile keeps its clock hidden and stopped.
        if (!m_loaded) {
            showView(m_timeProgress.get(), true);
            showView(m_clock.get(), true);
        }
        // The silver countdown goes on with the time that passed meanwhile.
        m_flagsSettled = false;
        sendFlagCarrier(cEnemyBringsFlag::GOLDEN, false, false);
    });
}

void cBridge::onBlueFlagBrought() {
    guard("void cBridge::onBlueFlagBrought()", [&] {
        playNow("silver_missed");
        showView(m_timeProgress.get(), false);
        showView(m_clock.get(), false);
        changeFlagVisualState(BLUE_FLAG);
        showView(m_flag.get(), true);
        // He takes the silver flag away quietly; the flags stay settled.
        sendFlagCarrier(cEnemyBringsFlag::SILVER, true, false);
    });
}

void cBridge::changeFlagVisualState(const String& _id) {
    guard("void cBridge::changeFlagVisualState(const String& _id)", [&] {
        FLAG* flag = m_flag.get();
        const cState* state = findVisualState(_id);
        if (!flag || !state || static_cast<const cState&>(*flag) == *state) return;
        static_cast<cControl&>(*flag) = *state;
        // The look's picture is the button's normal one too, so that hovering the flag keeps it.
        if (iResource* picture = const_cast<cState&>(*state).getPicture()) flag->setNormalTexture(picture);
        flag->setStatePicture(flag->getState());
        flag->markChanged();
    });
}

void cBridge::sendFlagCarrier(Int _mode, Bool _keep_quiet, Bool _towards_flag) {
    guard("void cBridge::sendFlagCarrier(Int _mode, Bool _keep_quiet, Bool _towards_flag)", [&] {
        // The far end in the frame of men and tasks, and the flag's point at the bridge's height.
        Vector2 farEnd = m_farEnd;
        if (cTacticMap* map = cTacticMap::instance()) {
            farEnd.x -= map->getViewOffset().x + map->getScrollOffset();
            farEnd.y -= map->getViewOffset().y;
        }
        const FLAG* flag = m_flag.get();
        const Vector2 flagPoint(flag ? flag->getPosition().x : getPosition().x, getPosition().y);
        cEnemyMan* carrier = m_flagCarrier.get();
        if (!carrier || cScavenger::isDiscarded(carrier)) {
            // Nobody can bring the flag: it arrives at once.
            if (!_towards_flag) return;
            if (_mode == cEnemyBringsFlag::SILVER)
                onSilverFlagBrought();
            else if (_mode == cEnemyBringsFlag::BLUE)
                onBlueFlagBrought();
            return;
        }
        carrier->show();
        const Vector2 from = _towards_flag ? farEnd : flagPoint;
        const Vector2 to = _towards_flag ? flagPoint : farEnd;
        carrier->setTask(new cEnemyBringsFlag(this, carrier, from, to, _mode, _keep_quiet));
    });
}

void cBridge::releaseFlagCarrier() {
    guard("void cBridge::releaseFlagCarrier()", [&] {
        cEnemyMan* carrier = m_flagCarrier.get();
        m_flagCarrier.reset();
        if (!carrier || cScavenger::isDiscarded(carrier)) return;
        // His walk ends here: no flag of it reaches the bridge.
        carrier->setTask(nullptr);
        carrier->destroyMe();
    });
}

// ---- the award conditions ------------------------------------------------------------------------

void cBridge::testAwardConditions() {
    guard("void cBridge::testAwardConditions()", [&] {
        cTacticMap* map = cTacticMap::instance();
        cAwardManager* awards = cAwardManager::instance();
        if (!map || !awards) return;
        const cTacticMap::STATISTICS& statistics = map->getStatistics();
        const auto stat = [&](Int _index) { return statistics[static_cast<std::size_t>(_index)]; };
        const auto setCondition = [&](Int _record) { awards->getAward(_record).data00 = 1; };
        const Float e = m_elapsedTime;
        if (stat(cTacticMap::STAT_SHOP_DEALS) == 0 && stat(cTacticMap::STAT_SHOPS) > 0) setCondition(kNoShopDealRecord);
        if (stat(cTacticMap::STAT_PORT_DEALS) == 0 && stat(cTacticMap::STAT_PORTS) > 0) setCondition(kNoPortDealRecord);
        if (stat(cTacticMap::STAT_MEN_BOUGHT) == 0 && e <= m_goldTime + m_silverTime &&
            stat(cTacticMap::STAT_MEN_CREATED) < stat(cTacticMap::STAT_MAX_MEN))
            setCondition(kNoManBoughtRecord);
        if (stat(cTacticMap::STAT_ENEMY_ATTACKS) == 0 && stat(cTacticMap::STAT_BUNKERS) > 0)
            setCondition(kNoEnemySuccessRecord);
        if (m_nextLevel != -1) return;
        awards->giveAward(kLastLevelAward);
        const auto current = profileValues.find("CurrentLevel");
        const Int levels = current != profileValues.end() ? current->second : 0;
        if (cStrategicMap::isAllLevelsOpened(kAllLevelsMinMark, levels) && e <= m_goldTime)
            setCondition(kAllLevelsGoldRecord);
    });
}
