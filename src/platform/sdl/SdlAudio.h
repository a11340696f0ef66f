// The audio output of the real backend: an SDL audio device pulling float stereo from the mixer.
#pragma once

#include "platform/iAudioDevice.h"

#include <cstdint>

namespace Platform::Sdl {

class cSdlAudioDevice : public iAudioDevice {
public:
    ~cSdlAudioDevice() override;
    Bool open(UInt wantedRate, fMix mix, void* user) override;
    void close() override;
    Bool isOpen() override { return m_device != 0; }
    UInt getRate() override { return m_device ? m_rate : 0; }
    void lock() override;
    void unlock() override;

private:
    static void callback(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t m_device = 0;
    Bool m_subsystemStarted = false;
    UInt m_rate = 0;
    fMix m_mix = nullptr;
    void* m_user = nullptr;
};

} // namespace Platform::Sdl
