// The audio output: a device that pulls interleaved stereo float frames from a mixer callback.
#pragma once

#include "platform/Types.h"

namespace Platform {

class iAudioDevice {
public:
    // Fills frames × 2 interleaved samples (left, right) in -1 to 1.
    using fMix = void (*)(void* user, Float* out, UInt frames);

    virtual ~iAudioDevice() = default;
    // Starts the device near the wanted rate; false when no device could be started.
    virtual Bool open(UInt wantedRate, fMix mix, void* user) = 0;
    virtual void close() = 0;
    virtual Bool isOpen() = 0;
    // The device's rate in frames per second (0 when closed).
    virtual UInt getRate() = 0;
    // Keeps the mix callback from running while the caller changes what it reads.
    virtual void lock() = 0;
    virtual void unlock() = 0;
};

} // namespace Platform
