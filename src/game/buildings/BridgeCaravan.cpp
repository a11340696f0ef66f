// The level exit bridge's caravan: its two loading steps, the frame with the closing and the
// crossing, the tutorial's asks and the way on to the next level.
//
// Index: the frame; the loading steps; the departure; the clicks and the way out.
#include "game/buildings/Bridge.h"

#include "engine/core/Guard.h"
#include "engine/core/Profile.h"
#include "engine/core/Timer.h"
#include "engine/ui/Picture.h"
#include "engine/ui/TextLine.h"
#include "engine/ui/UI.h"
#include "game/buildings/Upgrade.h"
#include "game/interface/effects/AwardEffect.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/services/ClickBinding.h"
#include "game/services/GameSounds.h"
#include "game/services/TutorialManager.h"

#include <cmath>

using namespace Engine;

namespace {

// The tutorial tips the bridge offers.
constexpr Int kTipUnconnected = 31;
constexpr Int kTipUnconnectedAgain = 19;
// Asked every frame at the gates, in this order, until one shows.
constexpr Int kGateTips[] = {0, 1, 2};
constexpr Int kTipBridge = 4;
constexpr Int kTipCaravanReady = 5;
constexpr Int kTipCaravanWaits = 6;

// The award bursts of the crossing by the mark: one for silver, three for gold.
constexpr Int kMarkSilver = 1;
constexpr Int kMarkGold = 2;
constexpr Int kSilverBursts = 1;
constexpr Int kGoldBursts = 3;
// A burst is due at the start of each quarter of the crossing.
constexpr Float kBurstQuarter = 0.25f;
// The closed caravan holds the last frame of its closing animation.
constexpr Float kLastFrame = 0.01f;

void playNow(const char* _id) {
    if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately(_id);
}

// Offers the tip at the target; whether it is shown.
Bool offerTip(Int _tip, Int _mode, cView* _target, const Vector2& _at) {
    cTutorialManager* tutorial = cTutorialManager::instance();
    return tutorial && tutorial->checkAndShow(_tip, _mode, _target, true, &_at, 0);
}

Int currentLevel() {
    const auto it = profileValues.find("CurrentLevel");
    return it == profileValues.end() ? 0 : it->second;
}

} // namespace

// ---- the frame ---------------------------------------------------------------------------------------

void cBridge::process() {
    guard("void cBridge::process()", [&] {
        cUpgradableBuilding::process();
        // A paused level stands still: the clock, the closing and the crossing wait with it.
        cTacticMap* map = cTacticMap::instance();
        if (map && map->isPaused()) return;
        // The goods picture is stepped here when the process pass leaves it out, never twice.
        if (cPicture* goods = getGoods(); goods && !UI::getProcess().count(goods->getSerial())) goods->process();
        cTimer* timer = cTimer::instance();
        const Float dt = timer ? timer->getRealFrameTime() : 0.0f;
        testTutorialConditions();
        if (!m_loaded) runClock(dt);
        CARAVAN* caravan = getCaravan();
        if (m_closing) {
            // The closing plays on the game's time, the crossing on the real one.
            const Float ds = timer ? timer->getFrameTime() : 0.0f;
            if (caravan) caravan->setAnimTime(caravan->getAnimTime() + ds);
            m_closingTimeLeft -= ds;
            if (m_closingTimeLeft <= 0) {
                m_closing = false;
                if (caravan) caravan->setAnimTime(caravan->getAnimLength() - kLastFrame);
            }
        }
        if (!m_crossing) return;
        if (caravan) caravan->setAnimTime(caravan->getAnimTime() + dt);
        if (m_crossingTimeLeft > 0) {
            if (m_awardEffectsLeft != 0 && caravan) {
                // A burst at the start of each quarter, in the first frame that reaches it; a frame
                // that passes a whole quarter by leaves that burst and the later ones out.
                const Float elapsed = m_crossingTime - m_crossingTimeLeft;
                const Float quarter = m_crossingTime * kBurstQuarter;
                const Float shown = static_cast<Float>(m_awardEffectsShown);
                if (shown * quarter <= elapsed && elapsed < (shown + 1) * quarter) {
                    new cAwardEffect(nullptr, caravan->getPosition());
                    --m_awardEffectsLeft;
                    ++m_awardEffectsShown;
                }
            }
            if (caravan) {
                const Vector2& at = caravan->getPosition();
                caravan->setPosition(Vector2(at.x + m_caravanVelocity.x * dt, at.y + m_caravanVelocity.y * dt));
            }
        } else {
            m_crossing = false;
            onCaravanLeft();
        }
        m_crossingTimeLeft -= dt;
    });
}

void cBridge::testTutorialConditions() {
    guard("void cBridge::testTutorialConditions()", [&] {
        if (!cTutorialManager::instance()) return;
        TILE* gates = getGates();
        TILE* farPiece = getFarPiece();
        if (gates && farPiece) {
            const Vector2& a = gates->getPosition();
            const Vector2& b = farPiece->getPosition();
            const Vector2 middle((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
            for (const Int tip : kGateTips)
                if (offerTip(tip, 1, gates, middle)) return;
        }
        const Vector2 none(0, 0);
        if (offerTip(kTipBridge, 2, this, none)) return;
        CARAVAN* caravan = getCaravan();
        if (caravan && caravan->getUsable() && offerTip(kTipCaravanReady, 2, this, none)) return;
        offerTip(kTipCaravanWaits, 2, this, none);
    });
}

// ---- the loading steps ---------------------------------------------------------------------------------

Bool cBridge::createUpgradeGoals() {
    return guard("Bool cBridge::createUpgradeGoals()", [&] {
        cTacticMap* map = cTacticMap::instance();
        cUpgrade* step = getCurrentStep();
        if (!map || !step) return false;
        if (map->getMenAmount() < getNeededMen(GOAL_TYPE))
            throw "cBridge::createUpgradeGoals - there are not enough men to start upgrade";
        // Goods delivered for this step before (a restored level) stay and count toward it once.
        updateUpgradeCargoCapacity();
        std::vector<cBuilding*> providers;
        map->getSortedResourceProviders(providers, getUnderPointIndex());
        // Counted before anything is taken: a step the level cannot pay is not begun at all.
        if (!canCoverStep(providers)) {
            signalLack();
            return false;
        }
        const Long transaction = cGoalsList::newTransaction();
        const Bool posted = createDeliveryGoals(providers, transaction);
        showCost(step->getPrice());
        if (posted) {
            setUnitState(1);
            cUpgradableUnit::createUpgradeGoals();
            if (cPicture* tick = getUpgradeTick()) tick->show();
        } else {
            setUpgradingState();
        }
        return true;
    });
}

void cBridge::addUpgradeResources(Int _type, Int _amount) {
    guard("void cBridge::addUpgradeResources(Int _type, Int _amount)", [&] {
        cUpgradableUnit::addUpgradeResources(_type, _amount);
        if (getUpgradeLevel() != LEVEL_EMPTY) return;
        updateGoodsVisualState();
        playNow("new_resource");
    });
}

void cBridge::setUpgradingState() {
    guard("void cBridge::setUpgradingState()", [&] {
        // The caravan is loaded at once: no men work on it and no time passes.
        setUnitState(2);
        upgrade();
    });
}

cGoal* cBridge::getNewDeliveryGoal() {
    return guard("cGoal* cBridge::getNewDeliveryGoal()", [&] {
        cGoal* goal = cUpgradableUnit::getNewDeliveryGoal();
        if (cTacticMap* map = cTacticMap::instance()) map->trace("cBridge::getNewDeliveryGoal(): a new delivery goal");
        return goal;
    });
}

void cBridge::upgrade() {
    guard("void cBridge::upgrade()", [&] {
        setUpgradeLevel(getUpgradeLevel() + 1);
        // The step itself is the work done: its goods are used up, not dropped.
        setWorkCounter(getWorkCounter() + 1);
        finishUpgrade();
        loadUpgradeMask();
        if (getUpgradeLevel() == LEVEL_CLOSED) {
            unhovered();
            playNow("caravan_load");
            if (CARAVAN* caravan = getCaravan()) {
                caravan->show();
                caravan->enable();
            }
            if (TILE* gates = getGates()) gates->disable();
            m_closing = true;
            setClosingVisualState();
            bindClickHandler(&cBridge::onLoadCaravan, this);
        } else if (getUpgradeLevel() == LEVEL_LOADED) {
            onLoaded();
            unhovered();
            testAwardConditions();
        }
    });
}

void cBridge::finishUpgrade() {
    guard("void cBridge::finishUpgrade()", [&] {
        cUpgradableUnit::finishUpgrade();
        // The closing animation keeps its own look until it ends.
        if (!m_closing) updateVisualState();
        setReady(true);
        if (cPicture* tick = getUpgradeTick()) tick->hide();
        Bool active = isUpgradeAllowed() && getUnitState() == 0;
        if (getUpgradeLevel() == LEVEL_CLOSED) active = active && !hasMandatoryUpgrades();
        if (CARAVAN* caravan = getCaravan()) {
            caravan->setUsable(active);
            caravan->setStatePicture(caravan->getState());
        }
    });
}

Bool cBridge::hasMandatoryUpgrades() {
    return guard("Bool cBridge::hasMandatoryUpgrades()", [&] {
        cTacticMap* map = cTacticMap::instance();
        if (!map) return false;
        if (!map->getPlanMap().empty()) return true;
        // The level that leads on to level 12 asks for product 32 besides.
        return currentLevel() == SPECIAL_CURRENT_LEVEL && m_nextLevel == SPECIAL_NEXT_LEVEL &&
            map->getProduct(SPECIAL_PRODUCT) < 1;
    });
}

// ---- the departure -------------------------------------------------------------------------------------

void cBridge::onLoaded() {
    guard("void cBridge::onLoaded()", [&] {
        m_loaded = true;
        if (cProgressFloatExt* bar = getTimeProgress()) bar->hide();
        if (cTextLine* clock = getClock()) clock->hide();
        setUseStatePictures(false);
        if (CARAVAN* caravan = getCaravan()) caravan->setUsable(true);
        const Int mark = getMark(false);
        if (mark == kMarkSilver)
            playNow("silver_fanfar");
        else if (mark == kMarkGold)
            playNow("gold_fanfar");
        startCaravan();
    });
}

void cBridge::startCaravan() {
    guard("void cBridge::startCaravan()", [&] {
        CARAVAN* caravan = getCaravan();
        cTileButton* farPiece = m_tiles.empty() ? nullptr : m_tiles.back().get();
        Vector2 d(0, 0);
        if (caravan && farPiece)
            d = Vector2(farPiece->getPosition().x - caravan->getPosition().x,
                farPiece->getPosition().y - caravan->getPosition().y);
        // A crossing without a way or a speed to drive it ends at once instead of never.
        Float time = std::sqrt(d.x * d.x + d.y * d.y) / m_speed;
        if (!std::isfinite(time) || !(time > 0)) time = 0;
        m_crossingTime = time;
        m_crossingTimeLeft = time;
        m_caravanVelocity = time > 0 ? Vector2(d.x / time, d.y / time) : Vector2(0, 0);
        m_awardEffectsShown = 0;
        const Int mark = getMark(false);
        m_awardEffectsLeft = mark == kMarkGold ? kGoldBursts : mark == kMarkSilver ? kSilverBursts : 0;
        m_crossing = true;
        enableBridge();
        if (caravan) {
            caravan->setUsable(false);
            caravan->setStatePicture(caravan->getState());
        }
        updateVisualState();
    });
}

void cBridge::onCaravanLeft() {
    guard("void cBridge::onCaravanLeft()", [&] {
        if (CARAVAN* caravan = getCaravan()) {
            caravan->hide();
            caravan->disable();
            caravan->setUsable(false);
            caravan->setStatePicture(caravan->getState());
        }
        unhovered();
    });
}

// ---- the clicks and the way out ------------------------------------------------------------------------

void cBridge::onClick(cView* _view) {
    guard("static void cBridge::onClick(cView* _view)", [&] {
        auto* bridge = dynamic_cast<cBridge*>(_view);
        if (!bridge) return;
        if (bridge->getUpgradeLevel() == LEVEL_LOADED) {
            bridge->goNextLevel();
            return;
        }
        bridge->buildingClicked();
        if (!bridge->isPlayerConnected()) offerTip(kTipUnconnected, 1, bridge, Vector2(0, 0));
    });
}

void cBridge::onLoadCaravan(cView* _view) {
    guard("static void cBridge::onLoadCaravan(cView* _view)", [&] {
        auto* bridge = dynamic_cast<cBridge*>(_view);
        if (!bridge || bridge->m_closing) return;
        const Bool connected = bridge->isPlayerConnected();
        const Bool idle = bridge->getUnitState() == 0;
        const Int level = bridge->getUpgradeLevel();
        if (connected && idle && level != LEVEL_LOADED) {
            if (bridge->isUpgradeAllowed()) {
                if (!bridge->hasMandatoryUpgrades()) {
                    bridge->unhovered();
                    if (bridge->createUpgradeGoals()) bridge->setReady(false);
                } else {
                    playNow("wrong_action");
                    // The level that leads on to level 12 keeps its shops still.
                    if (!(currentLevel() == SPECIAL_CURRENT_LEVEL && bridge->m_nextLevel == SPECIAL_NEXT_LEVEL))
                        cUtils::oscillateShops();
                }
            } else if (level < static_cast<Int>(bridge->getLevels().size()) - 1) {
                bridge->signalLack();
            }
        }
        // A bomb lowered it while it is cut off: from the second click on the tip shows why.
        if (!connected && level == LEVEL_EMPTY) {
            ++bridge->m_unconnectedClicks;
            if (bridge->m_unconnectedClicks > 1) offerTip(kTipUnconnectedAgain, 1, bridge, Vector2(0, 0));
        }
        if (connected && idle && level == LEVEL_LOADED) onGoClick(bridge->getCaravan());
    });
}

void cBridge::onGoClick(cView* _button) {
    guard("static void cBridge::onGoClick(cView* _button)", [&] {
        auto* bridge = _button ? dynamic_cast<cBridge*>(_button->getParent()) : nullptr;
        // Only a loaded caravan leaves: a piece clicked before would end the level unfinished.
        if (bridge && bridge->getUpgradeLevel() == LEVEL_LOADED) bridge->goNextLevel();
    });
}

void cBridge::goNextLevel() {
    guard("void cBridge::goNextLevel()", [&] {
        if (hasMandatoryUpgrades()) throw "cBridge::goNextLevel() - there are upgrade plans in shop";
        // The second cargo level's goods go on with the caravan.
        std::vector<cUpgrade*>& levels = getLevels();
        const sResourceCargo cargo = levels.size() > 1 && levels[1] ? levels[1]->getPrice() : sResourceCargo();
        cTacticMap* map = cTacticMap::instance();
        if (!map) return;
        map->setLevelCompleted(true);
        map->loadNextLevel(m_nextLevel, cargo);
    });
}
