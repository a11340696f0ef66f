// cScaleOscillator<_Button>: makes any control pulse in size. Once started, the size (and the scale
// of the control's 3D unit) follows a sine around a middle for a set time; then the size it had
// before the pulse comes back.
#pragma once

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/core/iXML.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/View.h"

#include <cmath>

template <class _Button>
class cScaleOscillator : public _Button {
public:
    // Idle, every pulse value zero.
    explicit cScaleOscillator(Engine::cView* _parent = nullptr) : _Button(_parent) {}
    cScaleOscillator(const cScaleOscillator& _other) = default;

    // The button's keys, then "osc_scale_min_value" and "osc_scale_max_value" (each 0 when absent),
    // turned at once into the middle and the amplitude, and "osc_scale_period" and "osc_scale_time"
    // (absent: the value held stays).
    void loadXML(Engine::iXML* _xml_doc) override {
        Engine::guard("void cScaleOscillator<_Button>::loadXML(iXML* _xml_doc)", [&] {
            _Button::loadXML(_xml_doc);
            Engine::iXML& xml = *_xml_doc;
            Float min = 0, max = 0;
            Engine::fromString(min, xml[u"osc_scale_min_value"]);
            Engine::fromString(max, xml[u"osc_scale_max_value"]);
            m_oscCenter = (max + min) * 0.5f;
            // The whole distance between the bounds: the size swings from middle − |max − min| to
            // middle + |max − min|.
            m_oscAmplitude = std::fabs(max - min);
            Engine::fromString(m_oscPeriod, xml[u"osc_scale_period"]);
            Engine::fromString(m_oscTime, xml[u"osc_scale_time"]);
        });
    }

    // Starts a pulse. A start during a running pulse restarts its time and keeps the size saved by
    // the first start.
    virtual void startOscillator() {
        Engine::guard("void cScaleOscillator<_Button>::startOscillator()", [&] {
            if (!m_oscillating) m_savedSize = this->getSize();
            m_oscillating = true;
            m_oscElapsed = 0;
        });
    }
    // Seconds per full swing; a negative period runs the sine the other way.
    virtual const Float& getOscScalePeriod() const { return m_oscPeriod; }
    virtual void setOscScalePeriod(Float _period) { m_oscPeriod = _period; }
    // Seconds a pulse lasts.
    virtual const Float& getOscScaleTime() const { return m_oscTime; }
    virtual void setOscScaleTime(Float _time) { m_oscTime = _time; }

    // The button's process, then one pulse step.
    void process() override {
        Engine::guard("void cScaleOscillator<_Button>::process()", [&] {
            _Button::process();
            pulseStep();
        });
    }
    // The view's absolute process, then this class's own process, called by name: a control in both
    // process sets pulses (and runs the button's process) twice a frame, while a class derived from
    // an instance runs its own process only from the process pass.
    void absoluteProcess() override {
        Engine::guard("void cScaleOscillator<_Button>::absoluteProcess()", [&] {
            Engine::cView::absoluteProcess();
            cScaleOscillator<_Button>::process();
        });
    }

    Bool isOscillating() const { return m_oscillating; }
    const Engine::Vector2& getSavedSize() const { return m_savedSize; }
    Float getOscCenter() const { return m_oscCenter; }
    Float getOscAmplitude() const { return m_oscAmplitude; }
    // Seconds since the pulse started.
    Float getOscElapsed() const { return m_oscElapsed; }

private:
    // 2π in single precision.
    static constexpr Float kTwoPi = 6.2831855f;

    // While a pulse runs: it ends when its time, before this frame's step, has reached the duration
    // (or either is not a number), giving the saved size back; the 3D scale keeps its last value.
    // Otherwise the time advances by the frame's step and the size follows the sine. A period of 0,
    // or a step whose size is not finite (a period so small that the sine's argument overflows),
    // keeps the saved size: the pulse only counts its time.
    void pulseStep() {
        if (!m_oscillating) return;
        if (!(m_oscElapsed < m_oscTime)) {
            m_oscillating = false;
            this->setSize(m_savedSize);
            return;
        }
        Engine::cTimer* timer = Engine::cTimer::instance();
        m_oscElapsed += timer ? timer->getFrameTime() : 0.0f;
        const Float s =
            m_oscPeriod != 0 ? std::sin(m_oscElapsed * kTwoPi / m_oscPeriod) * m_oscAmplitude + m_oscCenter : 0.0f;
        if (m_oscPeriod == 0 || !std::isfinite(s)) {
            this->setSize(m_savedSize);
            return;
        }
        this->setScale(Engine::Vector3(s, s, s));
        this->setSize(Engine::Vector2(s, s));
    }

    Engine::Vector2 m_savedSize; // the size before the pulse, given back at its end
    Bool m_oscillating = false;
    Float m_oscCenter = 0; // the size the sine swings around
    Float m_oscAmplitude = 0; // the swing on either side of the middle
    Float m_oscPeriod = 0; // seconds per full swing ("osc_scale_period")
    Float m_oscElapsed = 0; // seconds since the pulse started
    Float m_oscTime = 0; // seconds a pulse lasts ("osc_scale_time")
};
