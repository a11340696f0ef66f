// The particle engine of the sprinkle and the comet tail: a control that emits particles of the
// picture class P at a fixed rate (a given number, for a given time, or without end), keeps them
// and hands the finished ones to the deferred deletion.
//
//   construction ............. cParticleSystemMy, the copy, the destructor
//   runs ..................... startCount, startTime
//   emission ................. emit, countProcess, timeProcess, endlessProcess
//   removal .................. removeParticles
#pragma once

#include "engine/core/Guard.h"
#include "engine/core/Timer.h"
#include "engine/ui/Control.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/ViewHandle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

template <class _Particle>
class cParticleSystemMy : public Engine::cControl {
public:
    // Makes a particle at the system's position, or none.
    using fGenerator = _Particle* (*)(const Vector2* _position);
    // True when the particle is finished and is to go.
    using fDestroyVerify = Bool (*)(_Particle* _particle);

    // At most this many particles a frame from one system; the rest of that frame's timer is dropped,
    // so a huge rate costs a bounded frame.
    static constexpr UInt MAX_PER_FRAME = 1000;

    // Seconds between two emissions of a rate of particles per second. A rate of 0 gives an interval
    // that never passes; with a rate that is not above 0 the system emits nothing.
    static Float intervalOf(Float _rate) { return _rate == 0 ? std::numeric_limits<Float>::infinity() : 1 / _rate; }

    // Not active until a run starts; interval = 1 / rate.
    cParticleSystemMy(Engine::cView* _parent, fGenerator _generator, fDestroyVerify _verify, Float _rate)
        : cControl(_parent), m_interval(intervalOf(_rate)), m_generator(_generator), m_verify(_verify) {}
    // The control, the count, the active flag, both functions, the mode and the interval; no
    // particles, nothing emitted, not endless.
    cParticleSystemMy(const cParticleSystemMy& _other)
        : cControl(_other), m_count(_other.m_count), m_interval(_other.m_interval), m_active(_other.m_active),
          m_generator(_other.m_generator), m_verify(_other.m_verify), m_mode(_other.m_mode) {}
    // Hands every particle still alive to the deferred deletion, oldest first. Particles that died
    // with the system's children (a sprinkle's are its children) are passed over.
    ~cParticleSystemMy() override {
        for (const Engine::cViewHandle<_Particle>& particle : m_particles) {
            if (_Particle* alive = particle.get()) {
                try {
                    Engine::discard(alive, ENGINE_WHERE);
                } catch (...) {
                    // A destructor never throws; a live particle cannot be refused.
                }
            }
        }
        m_particles.clear();
    }

    virtual UInt getCount() const { return m_count; }
    virtual void setCount(UInt _count) { m_count = _count; }
    // The generator function's particle at the system's position when one is set, else none.
    virtual _Particle* generateParticle() { return m_generator ? m_generator(&getPosition()) : nullptr; }

    // A run of n particles, the first at the next frame; n = 0 runs without end. With a rate that is
    // not above 0 a run of n > 0 ends at once.
    void startCount(UInt _count) {
        m_count = _count;
        m_mode = 0;
        m_endless = _count == 0;
        m_active = m_endless || intervalUsable();
        m_timer = m_interval;
        m_emitted = 0;
    }
    // A run of t seconds, the first particle at the next frame; t = 0 runs without end. With a rate
    // that is not above 0 a run of t other than 0 ends at once.
    void startTime(Float _time) {
        m_mode = 1;
        m_endless = _time == 0;
        m_active = m_endless || intervalUsable();
        m_duration = _time;
        m_timer = m_interval;
        m_elapsed = 0;
    }

    // The emission step of the current run, while one is active.
    void emit() {
        Engine::guard("void cParticleSystemMy<_Particle>::emit()", [&] {
            if (!m_active) return;
            if (m_endless)
                endlessProcess();
            else if (m_mode == 0)
                countProcess();
            else
                timeProcess();
        });
    }
    // Count mode: one particle per interval of the timer until the count is reached; a particle the
    // generator does not give counts as emitted.
    void countProcess() {
        Engine::guard("void cParticleSystemMy<_Particle>::countProcess()", [&] {
            m_timer += frameTime();
            if (!intervalUsable()) {
                m_active = false;
                return;
            }
            UInt made = 0;
            while (m_timer >= m_interval) {
                if (made == MAX_PER_FRAME) {
                    m_timer = 0;
                    break;
                }
                append(generateParticle());
                m_timer -= m_interval;
                ++m_emitted;
                ++made;
                if (m_emitted >= m_count) {
                    m_active = false;
                    break;
                }
            }
        });
    }
    // Time mode: one particle per interval; the run stops once the intervals used up reach the
    // duration, and the frame in which it does still uses up its timer.
    void timeProcess() {
        Engine::guard("void cParticleSystemMy<_Particle>::timeProcess()", [&] {
            m_timer += frameTime();
            if (!intervalUsable()) {
                m_active = false;
                return;
            }
            UInt made = 0;
            while (m_interval <= m_timer) {
                if (made == MAX_PER_FRAME) {
                    // The dropped time still counts towards the duration, so the run ends on time.
                    m_elapsed += m_timer;
                    m_timer = 0;
                    if (m_duration <= m_elapsed) m_active = false;
                    break;
                }
                append(generateParticle());
                m_timer -= m_interval;
                m_elapsed += m_interval;
                ++made;
                if (m_duration <= m_elapsed) m_active = false;
            }
        });
    }
    // Without end: one particle per interval; with a rate that is not above 0, none.
    void endlessProcess() {
        Engine::guard("void cParticleSystemMy<_Particle>::endlessProcess()", [&] {
            m_timer += frameTime();
            if (!intervalUsable()) {
                m_timer = 0;
                return;
            }
            UInt made = 0;
            while (m_interval <= m_timer) {
                if (made == MAX_PER_FRAME) {
                    m_timer = 0;
                    break;
                }
                m_timer -= m_interval;
                append(generateParticle());
                ++made;
            }
        });
    }
    // Every particle the destroy verification function calls finished leaves the list and goes to
    // the deferred deletion; particles already dead leave the list without being touched.
    void removeParticles() {
        Engine::guard("void cParticleSystemMy<_Particle>::removeParticles()", [&] {
            if (!m_verify) throw "Not set destroy verification function.";
            std::vector<_Particle*> finished;
            const auto gone = std::remove_if(
                m_particles.begin(), m_particles.end(), [&](const Engine::cViewHandle<_Particle>& particle) {
                    _Particle* alive = particle.get();
                    if (!alive) return true;
                    if (!m_verify(alive)) return false;
                    finished.push_back(alive);
                    return true;
                });
            m_particles.erase(gone, m_particles.end());
            for (_Particle* particle : finished) Engine::discard(particle, ENGINE_WHERE);
        });
    }

    Float getInterval() const { return m_interval; }
    void setInterval(Float _interval) { m_interval = _interval; }
    Float getTimer() const { return m_timer; }
    UInt getEmitted() const { return m_emitted; }
    Float getDuration() const { return m_duration; }
    Float getElapsed() const { return m_elapsed; }
    Bool isActive() const { return m_active; }
    Bool isEndless() const { return m_endless; }
    // 0 count mode, 1 time mode.
    Int getMode() const { return m_mode; }
    // The particles alive, oldest first.
    std::vector<_Particle*> getParticles() const {
        std::vector<_Particle*> alive;
        for (const Engine::cViewHandle<_Particle>& particle : m_particles) {
            if (_Particle* p = particle.get()) alive.push_back(p);
        }
        return alive;
    }
    Bool hasParticles() const {
        return std::any_of(m_particles.begin(), m_particles.end(),
            [](const Engine::cViewHandle<_Particle>& p) { return p.isValid(); });
    }

protected:
    static Float frameTime() {
        Engine::cTimer* timer = Engine::cTimer::instance();
        return timer ? timer->getFrameTime() : 0.0f;
    }
    // An interval that passes: above 0 and finite (a rate of 0 gives infinity, a negative rate a
    // negative interval, which would make the timer grow).
    Bool intervalUsable() const { return m_interval > 0 && std::isfinite(m_interval); }
    void append(_Particle* _particle) {
        if (_particle) m_particles.emplace_back(_particle);
    }

private:
    Float m_timer = 0;
    UInt m_count = 0;
    UInt m_emitted = 0;
    // Held weakly: a particle may die with its parent before the system's own parts go.
    std::vector<Engine::cViewHandle<_Particle>> m_particles;
    Float m_interval = 0;
    Float m_duration = 0;
    Float m_elapsed = 0;
    Bool m_active = false;
    Bool m_endless = false;
    fGenerator m_generator = nullptr;
    fDestroyVerify m_verify = nullptr;
    Int m_mode = 0;
};
