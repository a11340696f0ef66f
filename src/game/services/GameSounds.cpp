// The game's sounds by id.
#include "game/services/GameSounds.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/iResource.h"
#include "engine/sound/SoundManager.h"

using namespace Engine;

cGameSounds::cGameSounds() {
    guard("cGameSounds::cGameSounds()", [&] {
        try {
            iXML* document = cResourceManager::instance()->getXML("Sounds/GameSounds.xml");
            loadXML(document);
            document->release();
        } catch (...) {
            // The destructor does not run for an object whose constructor threw, so the sounds
            // stored before the failure are released here.
            clear();
            throw;
        }
        // Fetched once: if there is no sound manager at this point, play() and playImmediately()
        // stay silent for the life of this object.
        m_sound_manager = cSoundManager::instance();
    });
}

cGameSounds::~cGameSounds() { clear(); }

// The table holds one reference per entry and gives it back before the pointers are dropped.
void cGameSounds::clear() {
    for (auto& [id, sound] : m_sounds) sound->release();
    m_sounds.clear();
}

void cGameSounds::loadXML(iXML* _document) {
    guard("void cGameSounds::loadXML(iXML *_document)", [&] {
        clear();
        iXML* sounds = nullptr;
        if (!_document->getChild("Sounds", sounds)) return;
        const UInt count = sounds->getNodeCount();
        for (UInt k = 0; k < count; ++k) {
            iXML* entry = nullptr;
            if (!sounds->get(k, entry)) break;
            if (entry->getAttributes().count(u"id") == 0) continue;
            String id;
            fromString(id, (*entry)[u"id"]);
            iResource* sound = cResourceManager::instance()->getSound(wstringToString((*entry)[u"path"]));
            // emplace() leaves an existing entry as it is, so a repeated id is replaced by hand.
            // When a second entry has the same id, the first sound is released and the second
            // takes its place, which keeps one reference per entry.
            auto [it, fresh] = m_sounds.emplace(id, sound);
            if (!fresh) {
                it->second->release();
                it->second = sound;
            }
        }
    });
}

// No reference is added for the caller: the pointer stays the table's and must not be used after
// loadXML() has run again.
iResource* cGameSounds::getSound(const String& _id) {
    const auto it = m_sounds.find(_id);
    return it == m_sounds.end() ? nullptr : it->second;
}

cChannel* cGameSounds::play(const String& _id) {
    iResource* sound = getSound(_id);
    // A disabled sound manager gives the same null as an unknown id, so callers have to expect no
    // channel.
    if (!sound || !m_sound_manager || m_sound_manager->isDisabled()) return nullptr;
    return m_sound_manager->playSound(sound, true, true);
}

void cGameSounds::playImmediately(const String& _id) {
    iResource* sound = getSound(_id);
    if (!sound || !m_sound_manager || m_sound_manager->isDisabled()) return;
    m_sound_manager->playSoundImmediately(sound);
}
