// The event buffer of one input device: up to INPUT_BUFFER_SIZE events, oldest first; what comes
// when it is full is dropped, and the next read says so.
#pragma once

#include "platform/iInputDevices.h"

#include <deque>

namespace Platform {

class cInputQueue {
public:
    void push(const sInputEvent& e);
    // Moves up to max events into out; S_OK, or DI_BUFFEROVERFLOW when events were dropped since
    // the last read.
    HRESULT read(sInputEvent* out, std::size_t max, std::size_t& count);
    void clear();
    std::size_t size() const { return m_events.size(); }

private:
    std::deque<sInputEvent> m_events;
    Bool m_overflow = false;
};

} // namespace Platform
