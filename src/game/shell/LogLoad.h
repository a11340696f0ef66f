// The loading screen: preloads the resources that a resource log lists, a few per frame, while its
// progress bar advances and the background music switches; when the log is done it calls its
// continuation once and goes away after the frame.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/Back.h"
#include "engine/ui/ProgressFloat.h"
#include "engine/ui/ViewHandle.h"

namespace Engine {
class cChannel;
class iResource;
} // namespace Engine

class cLogLoad : public Engine::cBack, public Engine::cSingleton<cLogLoad> {
public:
    using fContinue = void (*)();
    static constexpr const char* DOCUMENT = "Ui/Load.xml";

    // Reads "Ui/Load.xml" and switches the music: 0 leaves it alone, 1 plays the main-menu music,
    // any other value the game music. A second loading screen throws "Object already exist.". A log
    // that the file index does not hold is loaded as one without entries: its continuation runs on
    // the first frame, never inside this constructor.
    cLogLoad(const String& _log_path, fContinue _continue, UInt _step, Int _music);
    ~cLogLoad() noexcept override;

    // The background keys, then "Progress" into the bar and the "Sound" of "MainMenuMusic" and
    // "GameMusic".
    void loadXML(Engine::iXML* _xml_doc) override;
    // One step: the first frame frees what nothing holds; then the next entries are loaded and the
    // bar shows the part loaded before them; after the last the continuation runs once and the
    // screen is hidden and discarded.
    void process() override;

    UInt getLoaded() const { return m_loaded; }
    UInt getTotal() const { return m_total; }
    Engine::cProgressFloat* getProgress() const { return m_progress.get(); }
    const String& getMainMenuMusic() const { return m_mainMenuMusic; }
    const String& getGameMusic() const { return m_gameMusic; }

    // The music every loading screen shares: its channel, none while nothing plays.
    static Engine::cChannel* getMusicChannel() { return s_channel; }
    // Stops the music and gives its sound back: before the sound service and the cache go.
    static void releaseMusic();

private:
    void switchMusic(Int _music);

    String m_logPath;
    Engine::iXML* m_log = nullptr;
    fContinue m_continue;
    UInt m_loaded = 0;
    UInt m_total = 0;
    UInt m_step;
    String m_mainMenuMusic;
    String m_gameMusic;
    Engine::cViewHandle<Engine::cProgressFloat> m_progress;
    Bool m_firstFrame = true;
    Bool m_finished = false;

    inline static Engine::cChannel* s_channel = nullptr;
    inline static Engine::iResource* s_sound = nullptr;
    // The bar's maximum, taken from the first loading screen that runs a frame.
    inline static Float s_maxValue = 0;
    inline static Bool s_maxTaken = false;
};
