// The modal confirmation dialog of "UI/YesNo.xml": a question and two captioned buttons. While it
// is enabled its owner (none allowed) stays disabled and Enter or Space answers Yes, Escape No,
// each on release. A dialog answers once; by default either answer discards it.
#pragma once

#include "engine/ui/MultilineText.h"
#include "engine/ui/Picture.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/ViewHandle.h"

namespace Engine {

// The key bindings, the once-only answer and the owner's disabling that confirmation dialogs
// share; the dialog classes hold one and forward their hooks to it.
class cDialogKeys {
public:
    using fHandler = void (*)(cView* _view);

    // The owner may be none; it is held weakly.
    explicit cDialogKeys(cView* _owner) : m_owner(_owner) {}

    // Disables the owner and binds the release of Enter and Space to the yes handler, of Escape
    // to the no handler, each with its view; a new answer is allowed.
    void bind(fHandler _yes, cView* _yes_view, fHandler _no, cView* _no_view);
    // Enables the owner and unbinds the keys bound before.
    void unbind();
    // Keeps the owner disabled while the dialog lives.
    void keepOwnerDisabled();
    // True for the first answer only, until the next bind.
    Bool takeAnswer();
    cView* getOwner() const { return m_owner.get(); }

private:
    cViewHandle<cView> m_owner;
    fHandler m_yes = nullptr;
    fHandler m_no = nullptr;
    cView* m_yesView = nullptr;
    cView* m_noView = nullptr;
    Bool m_bound = false;
    Bool m_answered = false;
};

class cYesNo : public cPicture {
public:
    using fAnswer = void (*)(cView* _dialog);
    using cCaptionButton = cTextButtonT<cAnimButton, cTextLine>;
    static constexpr const char* DOCUMENT = "UI/YesNo.xml";

    // A root view read from the document; the owner is disabled while the dialog is enabled.
    explicit cYesNo(cView* _owner = nullptr);
    // Enables the owner again and unbinds the keys when the dialog is still enabled.
    ~cYesNo() override;

    // "Background" read by the dialog itself, "YesButton", "NoButton" and "Text".
    void loadXML(iXML* _xml_doc) override;
    // The picture's process, then the owner disabled again when something enabled it.
    void process() override;

    void setYesCallback(fAnswer _callback) { m_onYesAnswer = _callback; }
    void setNoCallback(fAnswer _callback) { m_onNoAnswer = _callback; }
    // The question.
    void setText(const WString& _text);

    cCaptionButton* getYesButton() const { return m_yes.get(); }
    cCaptionButton* getNoButton() const { return m_no.get(); }
    cMultilineText* getText() const { return m_text.get(); }
    cView* getOwner() const { return m_keys.getOwner(); }

    // The buttons' click handlers and the keys' handlers: the answer with the dialog.
    static void onYes(cView* _button);
    static void onNo(cView* _button);
    // The default answer: the dialog discarded after the frame.
    static void discardDialog(cView* _dialog);

protected:
    void enabled() override;
    void disabled() override;

private:
    void answer(fAnswer _callback);

    cViewHandle<cCaptionButton> m_yes;
    cViewHandle<cCaptionButton> m_no;
    cViewHandle<cMultilineText> m_text;
    fAnswer m_onYesAnswer = &cYesNo::discardDialog;
    fAnswer m_onNoAnswer = &cYesNo::discardDialog;
    cDialogKeys m_keys;
};

} // namespace Engine
