// The upgradable building's bomb, its attack, its degrade and its hit mask.
#include "game/buildings/UpgradableBuilding.h"

#include "engine/core/Guard.h"
#include "engine/core/Timer.h"
#include "engine/core/iXML.h"
#include "engine/graphics/Graphics.h"
#include "engine/math/Rect.h"
#include "game/buildings/Upgrade.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/interface/effects/TimedEffect.h"
#include "game/level/TacticMap.h"
#include "game/services/GameSounds.h"

#include <cmath>

using namespace Engine;

namespace {

// Counts a planted bomb down to its explosion, lowers the building's level, and tests points
// against the pixel mask of the current level. plantBomb arms the fuse, process burns it frame by
// frame, and explodeBomb calls degrade, which sets the new level and reloads its mask; damage
// reaches degrade without a bomb. The mask then decides in pointInRect which points hit the
// building. The bomb's picture and bar exist only after loadBombXML, but the countdown and the
// loss of a level work without them.
constexpr const char* kExplosionEffect = "Effects/ExplosionEffect.xml";

} // namespace

cProgressFloatExt* cUpgradableBuilding::getBombProgress() const { return m_bombProgress.get(); }

// ---- the bomb --------------------------------------------------------------------------------------

void cUpgradableBuilding::loadBombXML(iXML* _xml_doc) {
    guard("void cUpgradableBuilding::loadBombXML(iXML* _xml_doc)", [&] {
        // Picture and bar are made on the first load only; a second load reads into the same two
        // objects.
        if (!m_bombPicture) m_bombPicture = new cScaleOscillator<cPicture>(this);
        if (!m_bombProgress) m_bombProgress = new cProgressFloatExt(this);
        cScaleOscillator<cPicture>* bomb = m_bombPicture.get();
        cProgressFloatExt* bar = m_bombProgress.get();
        iXML* element = nullptr;
        if (_xml_doc->getChild("Bomb", element) && element) bomb->loadXML(element);
        // The building steps the bomb itself, so that it stands still while the level is paused:
        // out of the process pass, and its frames advanced by the building alone.
        bomb->disable();
        bomb->setPlayAnimation(false);
        bomb->hide();
        // Cleared so that the "Bomb" element found above can't pass for the bar's.
        element = nullptr;
        if (_xml_doc->getChild("BombProgress", element) && element) bar->loadXML(element);
        bar->hide();
    });
}

// The base building is processed even without a bomb or during a pause. The early returns stop
// only the bomb, so a paused level keeps the fuse, the pulse and the picture's frame where they
// were.
void cUpgradableBuilding::process() {
    guard("void cUpgradableBuilding::process()", [&] {
        cBuilding::process();
        if (!m_bombPlanted) return;
        if (cTacticMap* map = cTacticMap::instance(); map && map->isPaused()) return;
        cTimer* timer = cTimer::instance();
        // Without a timer the step is 0 and the fuse stands still.
        const Float dt = timer ? timer->getFrameTime() : 0.0f;
        // A fuse of 1.0 with frames of 0.4 goes to 0.6, 0.2 and -0.2, so the third frame sets the
        // bomb off.
        m_bombTime -= dt;
        if (cScaleOscillator<cPicture>* bomb = m_bombPicture.get()) {
            bomb->setAnimTime(bomb->getAnimTime() + dt);
            // The pulse's step.
            bomb->process();
        }
        if (cProgressFloatExt* bar = m_bombProgress.get()) {
            // The bar shows the time left, so it runs from the full fuse down towards 0.
            bar->m_currentValue = m_bombTime;
            bar->progressChanged();
        }
        // At exactly 0 it still burns.
        if (m_bombTime < 0) {
            m_bombPlanted = false;
            explodeBomb();
        }
    });
}

// Planting again while a bomb still burns moves that bomb and starts its fuse anew, since there is
// one position, one fuse and one flag for the building.
void cUpgradableBuilding::plantBomb(const Vector2& _position, Float _fuse) {
    guard("void cUpgradableBuilding::plantBomb(const Vector2& _position, Float _fuse)", [&] {
        ++m_plantBombCalls;
        m_bombPosition = _position;
        m_bombFuse = _fuse;
        m_bombTime = _fuse;
        m_bombPlanted = true;
        if (cScaleOscillator<cPicture>* bomb = m_bombPicture.get()) {
            bomb->setPosition(_position);
            bomb->show();
            bomb->startOscillator();
        }
        if (cProgressFloatExt* bar = m_bombProgress.get()) {
            bar->setPosition(_position);
            // Maximum and current value both start at the fuse, so the bar begins full and process
            // drains it.
            bar->m_maxValue = _fuse;
            bar->m_currentValue = _fuse;
            bar->progressChanged();
            bar->show();
        }
    });
}

// When degrade refuses, because the building is at its lowest level or its unit state is not 0,
// there is no statistic, effect or sound. The bomb and its bar are put away in either case.
void cUpgradableBuilding::explodeBomb() {
    guard("void cUpgradableBuilding::explodeBomb()", [&] {
        // Cleared here as well as in process, so that a direct call also ends the countdown and
        // the bomb can't go off a second time.
        m_bombPlanted = false;
        cScaleOscillator<cPicture>* bomb = m_bombPicture.get();
        // degrade and finishUpgrade are virtual: in a warehouse these calls also lower the
        // capacity and trim the goods.
        if (degrade(1)) {
            finishUpgrade();
            cTacticMap* map = cTacticMap::instance();
            if (map) {
                ++map->getStatistics()[cTacticMap::STAT_ENEMY_ATTACKS];
                auto* effect = new cTimedEffect(map, kExplosionEffect);
                // Without a picture the explosion falls back on the position given to plantBomb.
                effect->setPosition(bomb ? bomb->getPosition() : m_bombPosition);
                effect->show();
            }
            if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately("destroy");
        }
        if (bomb) {
            // The pulse stops: the size from before it comes back.
            if (bomb->isOscillating()) {
                const Float time = bomb->getOscScaleTime();
                // A scale time of 0 lets a single process call end the pulse. The former time goes
                // back afterwards, or the next planted bomb would have no pulse.
                bomb->setOscScaleTime(0);
                bomb->process();
                bomb->setOscScaleTime(time);
            }
            bomb->hide();
        }
        if (cProgressFloatExt* bar = m_bombProgress.get()) bar->hide();
    });
}

// Only the picture disappears. The fuse, the planted flag and the bar are left alone, so a burning
// bomb still counts down and explodes.
void cUpgradableBuilding::hideBomb() {
    guard("void cUpgradableBuilding::hideBomb()", [&] {
        if (cScaleOscillator<cPicture>* bomb = m_bombPicture.get()) bomb->hide();
    });
}

// ---- the attack and the degrade --------------------------------------------------------------------

Bool cUpgradableBuilding::degrade(Int _amount) {
    return guard("Bool cUpgradableBuilding::degrade(Int _amount)", [&] {
        const Int minLevel = getMinLevel();
        // A reference to the stored level, so the value must be used before setUpgradeLevel
        // changes it.
        Int& level = getUpgradeLevel();
        // A negative amount would raise the level.
        if (getUnitState() != 0 || level <= minLevel || _amount < 0) return false;
        // Wide, so that no amount wraps round.
        const LongLong lowered = static_cast<LongLong>(level) - _amount;
        // The result never drops below the lowest level: from level 3 with a lowest level of 1, an
        // amount of 1 gives 2, while an amount of 5 gives -2 and is raised to 1.
        setUpgradeLevel(lowered < minLevel ? minLevel : static_cast<Int>(lowered));
        // Each level has its own mask, so without this pointInRect would go on testing the shape
        // of the level just lost.
        loadUpgradeMask();
        return true;
    });
}

void cUpgradableBuilding::damage() {
    guard("void cUpgradableBuilding::damage()", [&] {
        cBuilding::damage();
        // The look is refreshed only when degrade accepted the loss; a building at its lowest
        // level keeps its picture.
        if (degrade(1)) updateVisualState();
    });
}

// ---- the hit mask ----------------------------------------------------------------------------------

void cUpgradableBuilding::loadUpgradeMask() {
    guard("void cUpgradableBuilding::loadUpgradeMask()", [&] {
        const std::vector<cUpgrade*>& levels = getLevels();
        const Int level = getUpgradeLevel();
        // A level outside the records gives no record and is handled like a level without a mask.
        const cUpgrade* record =
            level >= 0 && level < static_cast<Int>(levels.size()) ? levels[static_cast<std::size_t>(level)] : nullptr;
        const String path = record ? record->getTextureMask() : String();
        if (path.empty()) {
            // With the flag down, pointInRect uses the base building's test and makeTransform no
            // longer moves the overlay.
            m_hasUpgradeMask = false;
            m_upgradeMask.clear();
            return;
        }
        iGraphics* graphics = iGraphics::instance();
        // Graphics are needed only past this point, so a level without a mask loads without them.
        if (!graphics) throw "cUpgradableBuilding::loadUpgradeMask(): there is no graphics to read the mask with";
        // Read into a local first, so that a throw while reading leaves the former mask and its
        // flag as they were.
        VECTOR_VECTOR_BOOL mask;
        graphics->getMask(path, mask);
        m_upgradeMask = std::move(mask);
        m_hasUpgradeMask = true;
        placeOverlay();
        if (cPicture* overlay = getOverlay()) {
            // The mask is indexed by x first: the outer size is the width and the size of a column
            // is the height.
            const Float width = static_cast<Float>(m_upgradeMask.size());
            const Float height = m_upgradeMask.empty() ? 0.0f : static_cast<Float>(m_upgradeMask.front().size());
            overlay->setSize(Vector2(width, height));
        }
    });
}

// The overlay stands at the building's position plus the level's offset: (200, 100) with an offset
// of (5, -10) gives (205, 90). Nothing moves when the level has no record or there is no overlay.
void cUpgradableBuilding::placeOverlay() {
    const std::vector<cUpgrade*>& levels = getLevels();
    const Int level = getUpgradeLevel();
    if (level < 0 || level >= static_cast<Int>(levels.size())) return;
    cPicture* overlay = getOverlay();
    if (!overlay) return;
    const Vector2& offset = levels[static_cast<std::size_t>(level)]->getMaskOffset();
    overlay->setPosition(Vector2(getPosition().x + offset.x, getPosition().y + offset.y));
}

void cUpgradableBuilding::makeTransform() {
    guard("void cUpgradableBuilding::makeTransform()", [&] {
        cBuilding::makeTransform();
        // Placed after the base transform, so that the overlay follows a building that has moved.
        if (m_hasUpgradeMask) placeOverlay();
    });
}

Bool cUpgradableBuilding::pointInRect(const Vector2& _point) {
    return guard("Bool cUpgradableBuilding::pointInRect(const Vector2& _point)", [&] {
        // A mask without columns or rows can't be indexed, so the base test decides.
        if (!m_hasUpgradeMask || m_upgradeMask.empty() || m_upgradeMask.front().empty())
            return cBuilding::pointInRect(_point);
        const Float columns = static_cast<Float>(m_upgradeMask.size());
        const Float rows = static_cast<Float>(m_upgradeMask.front().size());
        const Vector2& at = getPosition();
        // The mask is centred on the building: 5 columns at x 10 start at 7.5, and the rectangle
        // runs from 7 to 12. A point at x 9 lies 1.5 from the left edge and reads column 1.
        const Float left = at.x - columns * 0.5f;
        const Float top = at.y - rows * 0.5f;
        const Rect rect(std::trunc(left), std::trunc(top), std::trunc(left) + columns, std::trunc(top) + rows);
        if (!rect.contains(_point)) return false;
        const Float i = std::trunc(_point.x - left);
        const Float j = std::trunc(_point.y - top);
        // The rectangle is truncated but the offsets are taken from the exact edge, so a point
        // inside it can still miss the mask. With 5 columns at x -5 the edge is -7.5 and the
        // rectangle -7 to -2; a point at -2.1 gives index 5, one past the last column.
        if (!(i >= 0 && i < columns && j >= 0 && j < rows)) return false;
        const std::vector<Bool>& column = m_upgradeMask[static_cast<std::size_t>(i)];
        const std::size_t row = static_cast<std::size_t>(j);
        // The row count came from the first column, so a shorter column is checked against its own
        // length.
        return row < column.size() && column[row];
    });
}
