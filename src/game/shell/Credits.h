// The credits screen, laid out by "UI/Credits.xml", with its return button, which brings back the
// main menu.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/AnimButton.h"
#include "engine/ui/Back.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/ViewHandle.h"

class cCredits : public Engine::cSingleton<cCredits>, public Engine::cBack {
public:
    using cCaptionButton = Engine::cTextButtonT<Engine::cAnimButton, Engine::cTextLine>;
    static constexpr const char* DOCUMENT = "UI/Credits.xml";

    // A second credits screen throws "Object already exist.".
    cCredits();
    ~cCredits() noexcept override;

    // The background keys, then "ReturnButton" when present.
    void loadXML(Engine::iXML* _xml_doc) override;

    // Discards the screen with a fade, fades the main menu in and enables it.
    static void onOk(Engine::cView* _button);

    cCaptionButton* getReturnButton() const { return m_return.get(); }

private:
    Engine::cViewHandle<cCaptionButton> m_return;
};
