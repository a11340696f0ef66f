// The window event queue.
#include "platform/EventQueue.h"

namespace Platform {

void cEventQueue::push(eEventType _type) {
    sEvent e;
    e.type = _type;
    m_events.push_back(e);
}

Bool cEventQueue::take(sEvent& _event) {
    if (!m_events.empty()) {
        _event = m_events.front();
        m_events.pop_front();
        return true;
    }
    // Reached only with the queue empty, so events pushed after postQuit still come first.
    if (m_quitPosted) {
        m_quitPosted = false;
        // Clears whatever the caller's event held from an earlier take.
        _event = sEvent{};
        _event.type = eEventType::Quit;
        return true;
    }
    return false;
}

} // namespace Platform
