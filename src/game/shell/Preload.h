// The first screen: up to three logo pictures where "UI/logo.xml" places them, each at its own size,
// fading in and staying 4 seconds, any key or mouse button skipping to the next; after the last it
// hands over to one of its two continuations, the one for a profile list that names its current
// user or the one for a first start, and fades out into deferred deletion.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/Picture.h"
#include "engine/ui/View.h"

class cPreload : public Engine::cView, public Engine::cSingleton<cPreload> {
public:
    using fContinuation = void (*)();

    // Binds the any-input handler to itself, makes the logo picture its child laid out by
    // "UI/logo.xml", shows and enables itself.
    cPreload(fContinuation _onProfileExist, fContinuation _onNoProfile);
    // Unbinds the handler.
    ~cPreload() noexcept override;

    void process() override;
    // Shows the next logo.
    void switchState();
    // The handler of any key or button: a press and its release count once.
    static void onAnyKey(Engine::cView* _view);

    Int getLogoState() const { return m_state; }
    Bool isDone() const { return m_done; }
    Engine::cPicture& getPicture() const { return *m_picture; }

private:
    void showLogo(const String& _path);

    // A child of the screen, fading with it.
    Engine::cPicture* m_picture = nullptr;
    Bool m_done = false;
    Float m_timer = 0;
    Int m_state = 0;
    Bool m_secondCall = false;
    fContinuation m_onProfileExist;
    fContinuation m_onNoProfile;
};
