// The arrangement of waiting men.
#include "game/level/ArrangementUnit.h"

#include "engine/core/Guard.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/men/Goal.h"
#include "game/men/Man.h"
#include "game/men/tasks/ManWalkByEllipseTask.h"

#include <algorithm>

using namespace Engine;

// Keeps waiting men in order of arrival and turns that order into angles around a centre. add
// appends a man and calls arrange, which gives a walk to the newest man only; those already placed
// are not moved, and remove does not rearrange them. getDirection supplies the angles for arrange
// and turnMan, and derived units shape the result through getCenter and getSpacing. Handles of
// dead men are dropped before the list is used.
Vector2 cArrangementUnit::getEllipsePoint(Float _angle) {
    (void)_angle;
    return Vector2(0, 0);
}

void cArrangementUnit::dropDeadMen() {
    std::erase_if(m_men, [](const cViewHandle<cMan>& man) { return !man.isValid(); });
}

// Raw pointers do not follow a man's death as the handles do, so the result is for use at once,
// not for keeping.
std::vector<cMan*> cArrangementUnit::getMen() {
    dropDeadMen();
    std::vector<cMan*> men;
    for (const cViewHandle<cMan>& man : m_men) men.push_back(man.get());
    return men;
}

void cArrangementUnit::add(cMan* _man) {
    guard("void cArrangementUnit::add(cMan* _man)", [&] {
        if (!_man) return;
        dropDeadMen();
        const cViewHandle<cMan> handle(_man);
        // A man who reports again keeps his place; a second entry would raise the count and push
        // later arrivals one step further on.
        if (std::find(m_men.begin(), m_men.end(), handle) != m_men.end()) {
            if (cGoal* goal = _man->getGlobalGoal()) goal->doFinalWork();
            return;
        }
        // Appended first, because arrange takes the last entry as the newcomer and counts him in
        // the size.
        m_men.push_back(handle);
        arrange();
    });
}

void cArrangementUnit::remove(cMan* _man) {
    guard("void cArrangementUnit::remove(cMan* _man)", [&] {
        // The men listed are alive after the drop; the one asked for may not be, so he is only
        // compared.
        dropDeadMen();
        const auto found = std::find_if(
            m_men.begin(), m_men.end(), [&](const cViewHandle<cMan>& listed) { return listed.get() == _man; });
        if (found != m_men.end()) m_men.erase(found);
    });
}

void cArrangementUnit::arrange() {
    guard("void cArrangementUnit::arrange()", [&] {
        dropDeadMen();
        if (m_men.empty()) return;
        if (m_men.size() == 1) {
            cMan* man = m_men.front().get();
            if (cGoal* goal = man->getGlobalGoal())
                goal->doFinalWork();
            else
                man->waitTask(false);
            return;
        }
        cMan* first = m_men.front().get();
        cMan* newest = m_men.back().get();
        // Measured from where the first man stands now: the second man is one spacing on, the
        // third two.
        const Float angle = getDirection(first->getPosition()) + static_cast<Float>(m_men.size() - 1) * getSpacing();
        newest->setTask(new cManWalkByEllipseTask(newest, angle, true));
    });
}

Float cArrangementUnit::getDirection(const Vector2& _man_pos) {
    return guard("Float cArrangementUnit::getDirection(const Vector2& _man_pos)", [&] {
        Vector2 centre = getCenter();
        Float pitch = 0;
        if (cTacticMap* map = cTacticMap::instance()) {
            // Men's positions are on the screen, so the centre is moved there too: x 500 with view
            // offset 0 and scroll 200 becomes 300.
            centre.x -= map->getViewOffset().x + map->getScrollOffset();
            centre.y -= map->getViewOffset().y;
            pitch = map->getGlobalPitch();
        }
        const Float dx = _man_pos.x - centre.x;
        const Float dy = _man_pos.y - centre.y;
        if (dx * dx + dy * dy < 1e-9f) return 0.0f;
        Float angle = cUtils::getEllipseAngle(dx, dy, pitch);
        cUtils::normalizeAngle(angle);
        return angle;
    });
}

void cArrangementUnit::turnMan(cMan* _man) {
    guard("void cArrangementUnit::turnMan(cMan* _man)", [&] {
        if (!_man) return;
        // The sum is not normalized again, so it can pass pi: direction 1 without an offset gives
        // about 4.14.
        const Float wanted = getDirection(_man->getPosition()) + cUtils::PI + _man->getYawOffset();
        if (_man->getYaw() != wanted) _man->setYaw(wanted);
    });
}
