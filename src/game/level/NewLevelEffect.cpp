// The zoom record of one view.
#include "game/level/NewLevelEffect.h"

#include "engine/core/Guard.h"
#include "engine/graphics/Graphics.h"

#include <cmath>

using namespace Engine;

namespace {

// 1 / x, or 0 for an x that is not above 0, so that no rate becomes infinite.
Float inverseOf(Float _x) { return _x > 0 ? 1.0f / _x : 0.0f; }

// Without a graphics object the screen counts as 800 by 600, so the centre is (400, 300).
Vector2 screenCentre() {
    iGraphics* graphics = iGraphics::instance();
    const Float width = static_cast<Float>(graphics ? graphics->getWidth() : 800);
    const Float height = static_cast<Float>(graphics ? graphics->getHeight() : 600);
    return Vector2(width / 2, height / 2);
}

} // namespace

cNewLevelEffect::cNewLevelEffect(cControl* _view) : m_view(_view) {}

// At t = d the exponent is 0 and the result is b + c; halfway it is 2^-5, so only about 3% of the
// change has happened. The power never reaches 0, so t = 0 is answered apart to start exactly at b
// instead of b + c / 1024.
Float cNewLevelEffect::easeExpoIn(Float _t, Float _b, Float _c, Float _d) {
    const double t = _t, b = _b, c = _c, d = _d;
    if (t == 0) return _b;
    if (!(d > 0)) return static_cast<Float>(b + c);
    return static_cast<Float>(c * std::pow(2.0, 10.0 * (t / d - 1.0)) + b);
}

// The mirror of easeExpoIn: halfway, 1 - 2^-5 or about 97% of the change is done. The formula
// would stop at 1023/1024 of c when t = d, so that time returns b + c exactly.
Float cNewLevelEffect::easeExpoOut(Float _t, Float _b, Float _c, Float _d) {
    const double t = _t, b = _b, c = _c, d = _d;
    if (t == d || !(d > 0)) return static_cast<Float>(b + c);
    return static_cast<Float>(c * (1.0 - std::pow(2.0, -10.0 * t / d)) + b);
}

Float cNewLevelEffect::easeConstant(Float, Float _b, Float, Float) { return _b; }

// Nothing is clamped here: a time past the duration runs beyond b + c, and increase() cuts the
// alpha back.
Float cNewLevelEffect::easeLinear(Float _t, Float _b, Float _c, Float _d) {
    const double t = _t, b = _b, c = _c, d = _d;
    if (!(d > 0)) return static_cast<Float>(b + c);
    return static_cast<Float>(c * t / d + b);
}

// The result is never null, so increase() can call m_easing without a check.
cNewLevelEffect::fEasing cNewLevelEffect::getEasing(Int _kind) {
    switch (_kind) {
        case EASE_EXPO_IN: return &easeExpoIn;
        case EASE_EXPO_OUT: return &easeExpoOut;
        case EASE_CONSTANT: return &easeConstant;
        default: return &easeLinear;
    }
}

// Call it while the view has its normal values, as these become the saved ones that
// restoreValues() writes back. The miniature is not computed on its own: the view is collapsed to
// nothing at the node and increase() grows it by one step of _scale. The easing, duration and
// alpha direction must be set before that step, because increase() reads them.
void cNewLevelEffect::setEffectBegin(
    Float _time, const Vector2& _center, Float _scale, Float _alpha_factor, Int _kind) {
    guard("cNewLevelEffect::setEffectBegin", [&] {
        cControl* view = m_view.get();
        if (!view) return;
        m_easing = getEasing(_kind);
        m_elapsed = 0;
        m_alphaChange = 1;
        const Float fade = _time * _alpha_factor;
        // The fade has a duration of its own: a time of 2 with an alpha factor of 0.5 makes the
        // view opaque after 1, while the zoom goes on to 2.
        m_duration = fade > 0 ? fade : 0.0f;
        view->setAlpha(0);
        // Rising whatever the tuning: a fade that takes no time has its end value at once.
        m_alphaDirection = fade > 0 ? 1.0f / fade : 1.0f;
        // Read before the view is collapsed below; afterwards these values could not be recovered
        // from it.
        m_savedScale = view->getScale();
        m_savedSize = view->getSize();
        m_savedPosition = view->getPosition();
        view->storePosition(_center);
        view->setScale(Vector3(0, 0, 0));
        view->setSize(Vector2(0, 0));
        const Vector2 centre = screenCentre();
        // Temporary rates, meaning change for a step of 1. With the centre at (400, 300), a saved
        // position of (500, 300) gives (100, 0); a scale of 0.1 then puts the miniature at the
        // node plus (10, 0), so its offset from the centre shrinks like its size.
        m_positionRate = Vector2(m_savedPosition.x - centre.x, m_savedPosition.y - centre.y);
        m_sizeRate = m_savedSize;
        m_scaleRate = m_savedScale;
        increase(_scale);
        m_startPosition = view->getPosition();
        m_startSize = view->getSize();
        m_startScale = view->getScale();
        // Now the real rates: a saved width of 100 and a start width of 10 over a time of 2 give
        // 45 for each unit of time. With a time that is not above 0 the view stays in the
        // miniature until something else moves it.
        const Float rate = inverseOf(_time);
        m_positionRate =
            Vector2((m_savedPosition.x - m_startPosition.x) * rate, (m_savedPosition.y - m_startPosition.y) * rate);
        m_sizeRate = Vector2((m_savedSize.x - m_startSize.x) * rate, (m_savedSize.y - m_startSize.y) * rate);
        m_scaleRate = Vector3((m_savedScale.x - m_startScale.x) * rate, (m_savedScale.y - m_startScale.y) * rate,
            (m_savedScale.z - m_startScale.z) * rate);
    });
}

// Needs an earlier setEffectBegin(), which records the start values used as the target here.
// Starting from the current values lets the zoom-out begin before the zoom-in has finished.
void cNewLevelEffect::setEffectEnd(Float _time, const Vector2&, Float, Float _alpha_factor, Int _kind) {
    guard("cNewLevelEffect::setEffectEnd", [&] {
        cControl* view = m_view.get();
        if (!view) return;
        m_easing = getEasing(_kind);
        m_elapsed = 0;
        // Unlike the zoom-in, the fade lasts the whole time; the alpha factor sets how far it
        // falls, so 0.5 ends at alpha 0.5.
        m_duration = _time > 0 ? _time : 0.0f;
        m_alphaChange = _alpha_factor;
        view->setAlpha(1);
        // increase() looks only at whether this is above 0, not at its size.
        m_alphaDirection = _time > 0 ? -_alpha_factor / _time : -1.0f;
        const Float rate = inverseOf(_time);
        const Vector2& position = view->getPosition();
        const Vector2& size = view->getSize();
        const Vector3& scale = view->getScale();
        m_positionRate = Vector2((m_startPosition.x - position.x) * rate, (m_startPosition.y - position.y) * rate);
        m_sizeRate = Vector2((m_startSize.x - size.x) * rate, (m_startSize.y - size.y) * rate);
        m_scaleRate = Vector3(
            (m_startScale.x - scale.x) * rate, (m_startScale.y - scale.y) * rate, (m_startScale.z - scale.z) * rate);
    });
}

// Movement does not stop at the end time: the caller decides when the steps add up to enough, and
// further steps carry the view past its target.
void cNewLevelEffect::increase(Float _step) {
    guard("cNewLevelEffect::increase", [&] {
        cControl* view = m_view.get();
        if (!view) return;
        m_elapsed += _step;
        Float alpha = m_alphaDirection > 0 ? m_easing(m_elapsed, 0, 1, m_duration)
                                           : m_easing(m_elapsed, 1, -m_alphaChange, m_duration);
        // A linear fade with 1.2 elapsed of a duration of 1 would give 1.2.
        if (alpha > 1) alpha = 1;
        // Below 0, and a value that is not a number, become 0.
        if (!(alpha >= 0)) alpha = 0;
        view->setAlpha(alpha);
        const Vector2& position = view->getPosition();
        view->storePosition(Vector2(position.x + _step * m_positionRate.x, position.y + _step * m_positionRate.y));
        const Vector2& size = view->getSize();
        view->setSize(Vector2(size.x + _step * m_sizeRate.x, size.y + _step * m_sizeRate.y));
        const Vector3& scale = view->getScale();
        view->setScale(
            Vector3(scale.x + _step * m_scaleRate.x, scale.y + _step * m_scaleRate.y, scale.z + _step * m_scaleRate.z));
    });
}

// Writes the saved values themselves, so rounding gathered over many small steps does not remain.
// It needs an earlier setEffectBegin() and leaves the rates and the elapsed time as they are.
void cNewLevelEffect::restoreValues() {
    guard("cNewLevelEffect::restoreValues", [&] {
        cControl* view = m_view.get();
        if (!view) return;
        view->setAlpha(1);
        view->setSize(m_savedSize);
        view->setScale(m_savedScale);
        view->storePosition(m_savedPosition);
    });
}
