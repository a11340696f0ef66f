// The window events waiting for the engine, oldest first, and the quit request: what both window
// systems keep between their pump and pollEvent. Quit comes once, after every queued event.
#pragma once

#include "platform/iWindowSystem.h"

#include <deque>

namespace Platform {

class cEventQueue {
public:
    void push(const sEvent& _event) { m_events.push_back(_event); }
    void push(eEventType _type);
    // Quit is yielded once the events queued before it, and those queued meanwhile, are taken.
    void postQuit() { m_quitPosted = true; }
    Bool isQuitPosted() const { return m_quitPosted; }
    Bool empty() const { return m_events.empty(); }
    // The oldest event, else Quit when posted (which takes the request); false when neither waits.
    Bool take(sEvent& _event);

private:
    std::deque<sEvent> m_events;
    Bool m_quitPosted = false;
};

} // namespace Platform
