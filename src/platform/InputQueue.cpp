// The event buffer of an input device.
#include "platform/InputQueue.h"

namespace Platform {

// Buffers events between push and read: a full queue drops the new event, not the oldest, and sets
// m_overflow, which the next read reports once and resets, even if it moves no events.
void cInputQueue::push(const sInputEvent& e) {
    if (m_events.size() >= INPUT_BUFFER_SIZE) {
        m_overflow = true;
        return;
    }
    m_events.push_back(e);
}

HRESULT cInputQueue::read(sInputEvent* out, std::size_t max, std::size_t& count) {
    count = 0;
    while (count < max && !m_events.empty()) {
        out[count++] = m_events.front();
        m_events.pop_front();
    }
    const Bool overflow = m_overflow;
    m_overflow = false;
    return overflow ? DI_BUFFEROVERFLOW : S_OK;
}

void cInputQueue::clear() {
    m_events.clear();
    m_overflow = false;
}

} // namespace Platform
