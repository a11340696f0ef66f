// The awards screen, read from "Awards/Awards.xml": for now its return button, which runs the
// action its creator gave it.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/AnimButton.h"
#include "engine/ui/Back.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/ViewHandle.h"

class cAwards : public Engine::cSingleton<cAwards>, public Engine::cBack {
public:
    using fReturnAction = void (*)();
    using cCaptionButton = Engine::cTextButtonT<Engine::cAnimButton, Engine::cTextLine>;
    static constexpr const char* DOCUMENT = "Awards/Awards.xml";

    // A second awards screen throws "Object already exist.".
    explicit cAwards(Engine::cView* _parent = nullptr);
    ~cAwards() noexcept override;

    // The background keys, then "ReturnButton" when present.
    void loadXML(Engine::iXML* _xml_doc) override;

    void setReturnAction(fReturnAction _action) { m_returnAction = _action; }
    // Discards the screen with a fade, then runs the return action when set.
    static void onReturn(Engine::cView* _button);

    cCaptionButton* getReturnButton() const { return m_return.get(); }

private:
    Engine::cViewHandle<cCaptionButton> m_return;
    fReturnAction m_returnAction = nullptr;
};
