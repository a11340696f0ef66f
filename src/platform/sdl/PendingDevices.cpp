// The stand-in devices.
#include "platform/sdl/PendingDevices.h"

namespace Platform::Sdl {

} // namespace Platform::Sdl
