// The sound resource: one sample of the sound service, loaded from a WAV or Ogg Vorbis file.
#pragma once

#include "engine/resource/iResource.h"

namespace Engine {

class cSound : public iResource {
public:
    // Loads the sample through the sound service; throws "Error loading sound file \"path\"" when
    // the file cannot be read. Without a sound service, or while sound is disabled, the sample is 0.
    explicit cSound(const String& _path);
    // Unloads the sample when the sound service exists.
    ~cSound() override;

    Int getType() override { return RT_SOUND; }
    Int getSampleId() const { return m_sample_id; }

private:
    Int m_sample_id = 0;
};

} // namespace Engine
