// The general confirmation of the levels and the world map, read from "UI/YesNo.xml": a root
// picture with a question and the Yes and No buttons. While it is enabled its parent (none allowed,
// held weakly) stays disabled, and Enter or Space answers Yes, Escape No, each on release. It
// answers once; until its creator sets the functions, either answer discards it.
#pragma once

#include "engine/ui/AnimButton.h"
#include "engine/ui/MultilineText.h"
#include "engine/ui/Picture.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/ViewHandle.h"
#include "engine/ui/YesNo.h"

class cYesNoExt : public Engine::cPicture {
public:
    using fAnswer = void (*)(Engine::cView* _dialog);
    using cCaptionButton = Engine::cTextButtonT<Engine::cAnimButton, Engine::cTextLine>;
    static constexpr const char* DOCUMENT = "UI/YesNo.xml";

    // A root view, not a child of the parent; the document's "Visible" and "Enable" on
    // "Background" show and enable it, which disables the parent and binds the keys.
    explicit cYesNoExt(Engine::cView* _parent = nullptr);
    // Runs disabled when the dialog is still enabled: the parent is enabled again, the keys unbound.
    ~cYesNoExt() noexcept override;

    // "Background" read by the dialog itself, "YesButton", "NoButton" and "Text", each when present.
    void loadXML(Engine::iXML* _xml_doc) override;
    // The picture's process, then the parent disabled again when something enabled it.
    void process() override;

    void setYesCallback(fAnswer _callback) { m_onYes = _callback; }
    void setNoCallback(fAnswer _callback) { m_onNo = _callback; }

    // The buttons' clicks and the keys: the answer with the dialog.
    static void onYes(Engine::cView* _button);
    static void onNo(Engine::cView* _button);
    // The default of both answers: the dialog discarded after the frame.
    static void closeDialog(Engine::cView* _dialog);

    cCaptionButton* getYesButton() const { return m_yes.get(); }
    cCaptionButton* getNoButton() const { return m_no.get(); }
    Engine::cMultilineText* getText() const { return m_text.get(); }
    Engine::cView* getDialogParent() const { return m_keys.getOwner(); }

protected:
    void enabled() override;
    void disabled() override;

private:
    void answer(fAnswer _callback);

    Engine::cViewHandle<cCaptionButton> m_yes;
    Engine::cViewHandle<cCaptionButton> m_no;
    Engine::cViewHandle<Engine::cMultilineText> m_text;
    fAnswer m_onYes = &cYesNoExt::closeDialog;
    fAnswer m_onNo = &cYesNoExt::closeDialog;
    // The keys, the parent held weakly and the answer given once, as the engine's dialog has them.
    Engine::cDialogKeys m_keys;
};
