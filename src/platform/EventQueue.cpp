// The window event queue.
#include "platform/EventQueue.h"

namespace Platform {

void cEventQueue::push(eEventType type) {
    sEvent e;
    e.type = type;
    m_events.push_back(e);
}

Bool cEventQueue::take(sEvent& event) {
    if (!m_events.empty()) {
        event = m_events.front();
        m_events.pop_front();
        return true;
    }
    if (m_quitPosted) {
        m_quitPosted = false;
        event = sEvent {};
        event.type = eEventType::Quit;
        return true;
    }
    return false;
}

} // namespace Platform
