// The single-instance rule: the first start of the game claims a name; a later start asks it to show
// its window and ends.
#pragma once

#include "platform/Types.h"

namespace Platform {

class iSingleInstance {
public:
    virtual ~iSingleInstance() = default;
    // Claims the name for this process. Returns true when this is the first instance; when another
    // instance holds the name, sends it a request to show itself and returns false.
    virtual Bool claim(const String& name) = 0;
    // True when at least one show request arrived since the last call.
    virtual Bool takeShowRequest() = 0;
    // Gives the name up (also done when the process ends).
    virtual void release() = 0;
};

} // namespace Platform
