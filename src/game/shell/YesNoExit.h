// The exit question of the main menu, read from "UI/YesNoExit.xml": its question and the Yes and No
// buttons, each calling the function its creator set with the dialog.
#pragma once

#include "engine/ui/AnimButton.h"
#include "engine/ui/Back.h"
#include "engine/ui/MultilineText.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/ViewHandle.h"

class cYesNoExit : public Engine::cBack {
public:
    using fAnswer = void (*)(Engine::cView* _dialog);
    using cCaptionButton = Engine::cTextButtonT<Engine::cAnimButton, Engine::cTextLine>;
    static constexpr const char* DOCUMENT = "UI/YesNoExit.xml";

    explicit cYesNoExit(Engine::cView* _parent = nullptr);
    ~cYesNoExit() noexcept override;

    // The background keys, then "YesButton", "NoButton" and "Text", each when present.
    void loadXML(Engine::iXML* _xml_doc) override;

    // Until set, either answer hides the dialog.
    void setYesCallback(fAnswer _callback) { m_onYes = _callback; }
    void setNoCallback(fAnswer _callback) { m_onNo = _callback; }

    static void onYes(Engine::cView* _button);
    static void onNo(Engine::cView* _button);

    cCaptionButton* getYesButton() const { return m_yes.get(); }
    cCaptionButton* getNoButton() const { return m_no.get(); }
    Engine::cMultilineText* getText() const { return m_text.get(); }

private:
    static void hideDialog(Engine::cView* _dialog);

    Engine::cViewHandle<cCaptionButton> m_yes;
    Engine::cViewHandle<cCaptionButton> m_no;
    Engine::cViewHandle<Engine::cMultilineText> m_text;
    fAnswer m_onYes = &cYesNoExit::hideDialog;
    fAnswer m_onNo = &cYesNoExit::hideDialog;
};
