// The options screen, read from "UI/Options.xml": for now its Ok button, which brings back the
// screen that opened it.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/AnimButton.h"
#include "engine/ui/Back.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/ViewHandle.h"

class cOptions : public Engine::cSingleton<cOptions>, public Engine::cBack {
public:
    using cCaptionButton = Engine::cTextButtonT<Engine::cAnimButton, Engine::cTextLine>;
    static constexpr const char* DOCUMENT = "UI/Options.xml";

    // A second options screen throws "Object already exist.".
    cOptions();
    ~cOptions() noexcept override;

    // The background keys, then "OkButton" when present.
    void loadXML(Engine::iXML* _xml_doc) override;

    // The screen Ok brings back, held weakly.
    Engine::cView* getReturnView() const { return m_returnView.get(); }
    void setReturnView(Engine::cView* _view) { m_returnView = _view; }

    // Fades the return view in and enables it, then discards the screen with a fade.
    static void onOk(Engine::cView* _button);

    cCaptionButton* getOkButton() const { return m_ok.get(); }

private:
    Engine::cViewHandle<cCaptionButton> m_ok;
    Engine::cViewHandle<Engine::cView> m_returnView;
};
