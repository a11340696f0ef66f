// The first screen: the logos and the choice of the start-up path.
#include "game/shell/Preload.h"

#include "engine/core/FileManager.h"
#include "engine/core/Guard.h"
#include "engine/core/Profile.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Texture.h"
#include "engine/input/Input.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/Scavenger.h"

#include <algorithm>

using namespace Engine;

namespace {

constexpr Float kLogoSeconds = 4.0f;
const char* const kFirstLogo = "Logo.jpg";
const char* const kSecondLogo = "Logo/Logo2.jpg";
const char* const kThirdLogo = "Logo/Logo3.jpg";
const char* const kLayout = "UI/logo.xml";

} // namespace

cPreload::cPreload(fContinuation _onProfileExist, fContinuation _onNoProfile)
    : m_onProfileExist(_onProfileExist), m_onNoProfile(_onNoProfile) {
    guard("cPreload::cPreload(fContinuation _onProfileExist, fContinuation _onNoProfile)", [&] {
        if (cInput* input = cInput::instance()) input->bind(CONTROL_ANY, &cPreload::onAnyKey, this);
        m_picture = new cPicture(this);
        iXML* layout = cResourceManager::instance()->getXML(kLayout);
        m_picture->loadXML(layout);
        layout->release();
        DXColor color = m_picture->getColor();
        color.a = 0;
        m_picture->setColor(color);
        show();
        enable();
    });
}

cPreload::~cPreload() noexcept {
    deleteChildren();
    if (cInput* input = cInput::instance()) input->unbind(CONTROL_ANY, {&cPreload::onAnyKey, this});
}

void cPreload::showLogo(const String& _path) {
    m_picture->setPicture(_path);
    cTexture* texture = m_picture->getTexture();
    if (!texture) throw "No logo picture.";
    // At its own size, where the layout puts it.
    m_picture->setSize(Vector2(static_cast<Float>(texture->getImageWidth()), static_cast<Float>(texture->getImageHeight())));
    // A new picture for the same record: the sprite is rebuilt.
    m_picture->markChanged();
    if (!m_picture->isVisible()) m_picture->show();
    m_timer = 0;
}

void cPreload::switchState() {
    guard("void cPreload::switchState()", [&] {
        switch (m_state) {
        case 0:
            m_state = 1;
            if (cFileManager::instance() && cFileManager::instance()->isExist(kFirstLogo)) {
                showLogo(kFirstLogo);
            } else {
                switchState();
            }
            break;
        case 1:
            showLogo(kSecondLogo);
            m_state = 2;
            break;
        case 2:
            showLogo(kThirdLogo);
            m_state = 3;
            break;
        default:
            break;
        }
    });
}

void cPreload::process() {
    guard("void cPreload::process()", [&] {
        const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        if (m_state == 0) {
            switchState();
        } else if (m_timer >= kLogoSeconds) {
            if (m_state == 3) onAnyKey(this);
            else switchState();
        }
        // Each logo fades in over 2 seconds and then stays.
        DXColor color = m_picture->getColor();
        color.a = std::min(m_timer * 0.5f, 1.0f);
        m_picture->setColor(color);
        m_timer += dt;
    });
}

void cPreload::onAnyKey(cView* _view) {
    guard("static void cPreload::onAnyKey(cView* _view)", [&] {
        cPreload* screen = cPreload::instance();
        if (!screen || screen != _view) return;
        // A press and its release come as two calls: only every second one acts.
        screen->m_secondCall = !screen->m_secondCall;
        if (screen->m_secondCall) return;
        if (screen->m_state != 3) {
            screen->switchState();
            return;
        }
        if (screen->m_done) return;
        screen->m_done = true;
        // A list that names no current user leads to a new profile, as one that does not read
        // (which reading it sets aside) does.
        const Bool named = !cProfile::getCurrentUserName().empty();
        const fContinuation next = named && cProfile::isProfilesExist() ? screen->m_onProfileExist : screen->m_onNoProfile;
        if (next) next();
        screen->discardTransparently();
    });
}
