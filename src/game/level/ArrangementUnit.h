// cArrangementUnit: the men waiting at a building or a way point, lined up on an ellipse around
// it: each new arrival a fixed angle step further on from the first, turned to face the object.
// The men are held by handle: one who has died is skipped and dropped.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/ViewHandle.h"

#include <vector>

class cMan;

class cArrangementUnit {
public:
    using MEN = std::vector<Engine::cViewHandle<cMan>>;

    // No men, spacing 12, spread.
    cArrangementUnit() = default;
    cArrangementUnit(const cArrangementUnit&) = delete;
    cArrangementUnit& operator=(const cArrangementUnit&) = delete;
    virtual ~cArrangementUnit() = default;

    // The place of a waiting man at that angle: (0, 0) here.
    virtual Engine::Vector2 getEllipsePoint(Float _angle);
    // The size of the placement: 10 here.
    virtual Float getEllipseA() { return 10.0f; }
    // The unit's centre on the map: (0, 0) here.
    virtual Engine::Vector2 getCenter() { return Engine::Vector2(0, 0); }
    virtual Float& getSpacing() { return m_spacing; }
    virtual void setSpacing(Float _spacing) { m_spacing = _spacing; }
    // The man faces away from the centre, his yaw offset added.
    virtual void turnMan(cMan* _man);
    // Whether the places lie on the ellipse.
    virtual Bool getSpread() { return m_spread; }

    // A man already listed runs his goal's final work; a new one is appended and the unit arranged.
    void add(cMan* _man);
    // The first entry of the man leaves the list; the others keep their places.
    void remove(cMan* _man);
    // One man: his goal's final work, or he waits. More: the newest walks to the first man's
    // direction plus (men - 1) spacing steps.
    void arrange();
    // The angle of the position (on the screen) around the centre shown on the screen, in
    // [-pi, pi] on the map flattened by its pitch; 0 on the centre.
    Float getDirection(const Engine::Vector2& _man_pos);

    // The men still alive, in order of arrival.
    std::vector<cMan*> getMen();

protected:
    void setSpread(Bool _spread) { m_spread = _spread; }

private:
    void dropDeadMen();

    MEN m_men;
    Float m_spacing = 12.0f;
    Bool m_spread = true;
};
