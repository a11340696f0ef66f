// cNewLevelEffect: the record that animates one view of a level through the zoom from its
// world-map node and back: position, size and scale move linearly in the sum of the steps, the
// alpha follows an easing. The view is held weakly; a view that died is left alone.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Control.h"
#include "engine/ui/ViewHandle.h"

class cNewLevelEffect {
public:
    // An easing: the value at time t of a change c from b over the duration d.
    using fEasing = Float (*)(Float _t, Float _b, Float _c, Float _d);
    enum : Int { EASE_EXPO_IN = 1, EASE_EXPO_OUT = 2, EASE_CONSTANT = 3, EASE_LINEAR = 0 };

    // Every number 0, the easing linear.
    explicit cNewLevelEffect(Engine::cControl* _view);

    // The zoom-in: the view's own values saved, the view put in the miniature of factor s centred
    // on the node (alpha from 0), the rates set to reach its own values after steps adding up to T.
    // A T (or T × f) that is not above 0 leaves the rates (the fade's duration) at 0.
    void setEffectBegin(Float _time, const Engine::Vector2& _center, Float _scale, Float _alpha_factor, Int _kind);
    // The zoom-out from the view's current values back to the miniature recorded by
    // setEffectBegin, the alpha falling from 1 by f; the centre and s are not used.
    void setEffectEnd(Float _time, const Engine::Vector2& _center, Float _scale, Float _alpha_factor, Int _kind);
    // Advances by the step: the alpha by the easing (clamped to 0..1), the position (written
    // straight: the children keep theirs), the size and the scale by the rates.
    void increase(Float _step);
    // Alpha 1, the saved size, scale and position.
    void restoreValues();

    // The easing of a kind: 1 exponential in, 2 exponential out, 3 constant, any other linear.
    // Computed in double precision; a duration that is not above 0 gives the end value b + c
    // (the constant gives b).
    static fEasing getEasing(Int _kind);
    static Float easeExpoIn(Float _t, Float _b, Float _c, Float _d);
    static Float easeExpoOut(Float _t, Float _b, Float _c, Float _d);
    static Float easeConstant(Float _t, Float _b, Float _c, Float _d);
    static Float easeLinear(Float _t, Float _b, Float _c, Float _d);

    Engine::cControl* getView() const { return m_view.get(); }
    const Engine::Vector2& getSavedPosition() const { return m_savedPosition; }
    const Engine::Vector2& getStartPosition() const { return m_startPosition; }
    const Engine::Vector2& getSavedSize() const { return m_savedSize; }
    const Engine::Vector2& getStartSize() const { return m_startSize; }
    Float getElapsed() const { return m_elapsed; }
    Float getDuration() const { return m_duration; }

private:
    Engine::cViewHandle<Engine::cControl> m_view;
    Engine::Vector2 m_savedPosition;
    Engine::Vector2 m_startPosition;
    Engine::Vector2 m_savedSize;
    Engine::Vector2 m_startSize;
    Engine::Vector3 m_savedScale;
    Engine::Vector3 m_startScale;
    Engine::Vector2 m_positionRate;
    Engine::Vector2 m_sizeRate;
    Engine::Vector3 m_scaleRate;
    Float m_alphaChange = 0;
    // Above 0: the alpha rises from 0 to 1; else it falls from 1 by the alpha change.
    Float m_alphaDirection = 0;
    fEasing m_easing = &easeLinear;
    Float m_elapsed = 0;
    Float m_duration = 0;
};
