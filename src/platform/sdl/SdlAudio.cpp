// The SDL audio device: 32-bit float stereo at the rate the device takes, fed from its own thread.
#include "platform/sdl/SdlAudio.h"

#include <SDL2/SDL.h>

namespace Platform::Sdl {

cSdlAudioDevice::~cSdlAudioDevice() { close(); }

Bool cSdlAudioDevice::open(UInt wantedRate, fMix mix, void* user) {
    if (m_device || !mix) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_Log("No sound: %s", SDL_GetError());
        return false;
    }
    m_subsystemStarted = true;
    m_mix = mix;
    m_user = user;
    SDL_AudioSpec want {};
    want.freq = wantedRate > 0 ? static_cast<int>(wantedRate) : 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &cSdlAudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have {};
    // Format and channel count stay ours (SDL converts); the rate is the device's.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (m_device == 0 || have.freq <= 0) {
        SDL_Log("No sound: %s", SDL_GetError());
        close();
        return false;
    }
    m_rate = static_cast<UInt>(have.freq);
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void cSdlAudioDevice::close() {
    if (m_device) SDL_CloseAudioDevice(m_device);   // waits for a running callback to finish
    m_device = 0;
    m_rate = 0;
    m_mix = nullptr;
    m_user = nullptr;
    if (m_subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_subsystemStarted = false;
}

void cSdlAudioDevice::lock() {
    if (m_device) SDL_LockAudioDevice(m_device);
}

void cSdlAudioDevice::unlock() {
    if (m_device) SDL_UnlockAudioDevice(m_device);
}

void cSdlAudioDevice::callback(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<cSdlAudioDevice*>(self);
    const UInt frames = static_cast<UInt>(bytes) / static_cast<UInt>(2 * sizeof(Float));
    device->m_mix(device->m_user, reinterpret_cast<Float*>(stream), frames);
}

} // namespace Platform::Sdl
