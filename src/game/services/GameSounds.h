// The game's sounds by id, loaded at start-up from "Sounds/GameSounds.xml" and played through the
// sound service. An id the table does not hold plays nothing and yields no channel.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/core/Types.h"

#include <map>

namespace Engine {
class cChannel;
class cSoundManager;
class iResource;
class iXML;
} // namespace Engine

class cGameSounds : public Engine::cSingleton<cGameSounds> {
public:
    // Loads the table; a missing document or sound file throws with the file's name.
    cGameSounds();
    // Releases every stored sound.
    ~cGameSounds() override;

    // Empties the table, then stores every entry of the holder "Sounds" under the first word of its
    // "id"; a later entry replaces an earlier one, an entry without "id" is skipped.
    void loadXML(Engine::iXML* _document);
    // The stored sound, or none.
    Engine::iResource* getSound(const String& _id);
    // The sound looped and started on a channel the caller owns; none for an unknown id or
    // without a working sound service.
    Engine::cChannel* play(const String& _id);
    // The sound played once; nothing for an unknown id or without a working sound service.
    void playImmediately(const String& _id);

private:
    void clear();

    std::map<String, Engine::iResource*> m_sounds;
    Engine::cSoundManager* m_sound_manager = nullptr;
};
