// The loading screen.
#include "game/shell/LogLoad.h"

#include "engine/core/FileManager.h"
#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/resource/ResourceManager.h"
#include "engine/sound/Channel.h"
#include "engine/sound/SoundManager.h"
#include "engine/ui/Scavenger.h"

#include <algorithm>

using namespace Engine;

namespace {

// The first word of the "Sound" attribute of the element with that tag, or empty.
String musicPath(iXML* _xml_doc, const char* _tag) {
    iXML* element = nullptr;
    String path;
    if (_xml_doc->getChild(_tag, element) && element) fromString(path, (*element)[u"Sound"]);
    return path;
}

} // namespace

// The order matters: the bar must exist before loadXML can fill it, and the document must be read
// before switchMusic, which takes its paths from it. The log comes last and stays referenced until
// the destructor, because process reads from it on later frames. When the log is not found,
// m_total stays 0.
cLogLoad::cLogLoad(const String& _log_path, fContinue _continue, UInt _step, Int _music)
    : cBack(nullptr), m_logPath(_log_path), m_continue(_continue), m_step(_step) {
    guard("cLogLoad::cLogLoad(const String& _log_path, fContinue _continue, UInt _step, Int _music)", [&] {
        cResourceManager* cache = cResourceManager::instance();
        if (!cache) throw "No resource cache.";
        m_progress = new cProgressFloat(this);
        addCreated(m_progress.get());
        iXML* document = cache->getXML(DOCUMENT);
        loadXML(document);
        document->release();
        if (_music != 0) switchMusic(_music);
        if (cFileManager::instance() && cFileManager::instance()->isExist(m_logPath)) {
            m_log = cache->getXML(m_logPath);
            m_total = m_log->getChildCount();
        }
    });
}

cLogLoad::~cLogLoad() noexcept {
    if (m_log) m_log->release();
    deleteChildren();
}

void cLogLoad::loadXML(iXML* _xml_doc) {
    guard("void cLogLoad::loadXML(iXML* _xml_doc)", [&] {
        cBack::loadXML(_xml_doc);
        iXML* progress = nullptr;
        if (m_progress && _xml_doc->getChild("Progress", progress) && progress) m_progress->loadXML(progress);
        m_mainMenuMusic = musicPath(_xml_doc, "MainMenuMusic");
        m_gameMusic = musicPath(_xml_doc, "GameMusic");
    });
}

void cLogLoad::switchMusic(Int _music) {
    guard("void cLogLoad::switchMusic(Int _music)", [&] {
        // The old music stops before the new path is looked at, so a switch to a path that is
        // empty ends in silence.
        releaseMusic();
        // A document without the element names no music: none starts.
        const String& path = _music == 1 ? m_mainMenuMusic : m_gameMusic;
        cSoundManager* sound = cSoundManager::instance();
        if (path.empty() || !sound) return;
        s_sound = cResourceManager::instance()->getSound(path);
        s_channel = sound->playMusic(s_sound, true, true);
    });
}

// The channel goes before the sound it plays. Both pointers are cleared, so a second call does
// nothing. They are static, and the destructor leaves them alone, so the music plays on after the
// loading screen is gone.
void cLogLoad::releaseMusic() {
    delete s_channel;
    s_channel = nullptr;
    if (s_sound) s_sound->release();
    s_sound = nullptr;
}

void cLogLoad::process() {
    guard("void cLogLoad::process()", [&] {
        cBack::process();
        // The screen can be processed again between its discard and its end; the flag keeps the
        // continuation from running twice.
        if (m_finished) return;
        cResourceManager* cache = cResourceManager::instance();
        if (m_firstFrame) {
            m_firstFrame = false;
            // This comes before the first entries are loaded, so the clearing cannot touch what
            // this screen preloads.
            if (cache) cache->clearUseless();
        }
        // The last step is cut to the total: 10 entries with a step of 4 load as 0 to 4, 4 to 8
        // and 8 to 10, and the bar shows 0, 40 and 80 percent. The step must be above 0 for a log
        // with entries, or m_loaded never advances.
        const UInt next = std::min(m_loaded + m_step, m_total);
        if (m_log && cache) cache->logToResources(m_log, m_loaded, next);
        if (cProgressFloat* bar = m_progress.get()) {
            if (!s_maxTaken) {
                s_maxValue = bar->m_maxValue;
                s_maxTaken = true;
            }
            bar->m_maxValue = s_maxValue;
            // A log without entries has nothing left to load: the bar is full.
            bar->m_currentValue =
                m_total == 0 ? s_maxValue : static_cast<Float>(m_loaded) * s_maxValue / static_cast<Float>(m_total);
            bar->progressChanged();
        }
        m_loaded = next;
        if (m_loaded < m_total) return;
        // Set before the continuation, so a nested call of process from there returns early.
        m_finished = true;
        if (m_continue) m_continue();
        hide();
        discard(this, ENGINE_WHERE);
    });
}
