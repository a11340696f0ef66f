// The platform services of the process. Exactly one backend is linked in (the SDL one for the game,
// the headless one for tests) and defines services(); tests may replace single services.
#pragma once

#include "platform/iAudioDevice.h"
#include "platform/iClock.h"
#include "platform/iGpu.h"
#include "platform/iImageDecoder.h"
#include "platform/iInputDevices.h"
#include "platform/iPaths.h"
#include "platform/iSingleInstance.h"
#include "platform/iTextRaster.h"
#include "platform/iWindowSystem.h"

namespace Platform {

struct sServices {
    iWindowSystem* windows = nullptr;
    iGpu* gpu = nullptr;
    iImageDecoder* images = nullptr;
    iTextRaster* text = nullptr;
    iInputDevices* input = nullptr;
    iAudioDevice* audio = nullptr;
    iClock* clock = nullptr;
    iPaths* paths = nullptr;
    iSingleInstance* instance = nullptr;
};

// Defined by the backend; every pointer is set.
sServices& services();

inline iWindowSystem& windows() { return *services().windows; }
inline iGpu& gpu() { return *services().gpu; }
inline iImageDecoder& images() { return *services().images; }
inline iTextRaster& text() { return *services().text; }
inline iInputDevices& input() { return *services().input; }
inline iAudioDevice& audio() { return *services().audio; }
inline iClock& clock() { return *services().clock; }
inline iPaths& paths() { return *services().paths; }
inline iSingleInstance& instance() { return *services().instance; }

} // namespace Platform
