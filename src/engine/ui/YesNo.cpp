// The yes/no dialog and the key handling that confirmation dialogs share.
#include "engine/ui/YesNo.h"

#include "engine/core/Guard.h"
#include "engine/core/iXML.h"
#include "engine/input/Input.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/Scavenger.h"

namespace Engine {

namespace {

// Key releases: Enter, Space, Escape.
constexpr eControl KEY_ENTER = static_cast<eControl>(0x1C);
constexpr eControl KEY_SPACE = static_cast<eControl>(0x39);
constexpr eControl KEY_ESCAPE = static_cast<eControl>(0x01);

} // namespace

// ---- shared keys ------------------------------------------------------------------------------------

void cDialogKeys::bind(fHandler _yes, cView* _yes_view, fHandler _no, cView* _no_view) {
    // The hooks call this more than once during a single change, for example through
    // showPropagation and then showed, so it has to bear repetition.
    if (cView* owner = m_owner.get()) owner->disable();
    m_answered = false;
    // The old bindings go while m_yes, m_no and their views still hold the values they were bound
    // with; the assignments below overwrite them.
    if (m_bound) unbind();
    m_yes = _yes;
    m_no = _no;
    m_yesView = _yes_view;
    m_noView = _no_view;
    if (cInput* input = cInput::instance()) {
        input->bind(KEY_ENTER, m_yes, m_yesView);
        input->bind(KEY_SPACE, m_yes, m_yesView);
        input->bind(KEY_ESCAPE, m_no, m_noView);
    }
    m_bound = true;
}

void cDialogKeys::unbind() {
    // This comes before the m_bound test, so the owner is enabled even when no keys are bound.
    if (cView* owner = m_owner.get()) owner->enable();
    if (!m_bound) return;
    if (cInput* input = cInput::instance()) {
        // The same key, handler and view as in bind name the binding to remove.
        input->unbind(KEY_ENTER, ControlHandler {m_yes, m_yesView});
        input->unbind(KEY_SPACE, ControlHandler {m_yes, m_yesView});
        input->unbind(KEY_ESCAPE, ControlHandler {m_no, m_noView});
    }
    m_bound = false;
}

// A repeated bind passes through unbind, which enables the owner; this call from process disables
// it again.
void cDialogKeys::keepOwnerDisabled() {
    if (cView* owner = m_owner.get(); owner && owner->isEnabled()) owner->disable();
}

Bool cDialogKeys::takeAnswer() {
    if (m_answered) return false;
    m_answered = true;
    return true;
}

// ---- the dialog ----------------------------------------------------------------------------------

cYesNo::cYesNo(cView* _owner) : cPicture(nullptr), m_keys(_owner) {
    guard("cYesNo::cYesNo(cView* _owner)", [&] {
        // The parts must exist before loadXML runs, since it skips any that is null.
        auto* yes = new cCaptionButton(this);
        yes->setOnClick(&cYesNo::onYes);
        m_yes = yes;
        auto* no = new cCaptionButton(this);
        no->setOnClick(&cYesNo::onNo);
        m_no = no;
        m_text = new cMultilineText(this);
        cResourceManager* cache = cResourceManager::instance();
        if (!cache) throw "No resource cache.";
        iXML* document = cache->getXML(DOCUMENT);
        loadXML(document);
        document->release();
    });
}

cYesNo::~cYesNo() {
    // The bindings hold plain pointers to the buttons, so they go before deleteChildren destroys
    // those.
    if (isEnabled() && getParentEnabled()) m_keys.unbind();
    else if (cView* owner = m_keys.getOwner()) owner->enable();
    deleteChildren();
}

void cYesNo::loadXML(iXML* _xml_doc) {
    guard("void cYesNo::loadXML(iXML* _xml_doc)", [&] {
        iXML* element = nullptr;
        if (_xml_doc->getChild("Background", element) && element) cPicture::loadXML(element);
        // Cleared so that a failed lookup cannot leave the previous section's element in use.
        element = nullptr;
        if (_xml_doc->getChild("YesButton", element) && element && m_yes) m_yes->loadXML(element);
        element = nullptr;
        if (_xml_doc->getChild("NoButton", element) && element && m_no) m_no->loadXML(element);
        element = nullptr;
        if (_xml_doc->getChild("Text", element) && element && m_text) m_text->loadXML(element);
    });
}

void cYesNo::process() {
    cPicture::process();
    m_keys.keepOwnerDisabled();
}

void cYesNo::setText(const WString& _text) {
    if (cMultilineText* text = m_text.get()) text->setText(_text, true);
}

void cYesNo::enabled() {
    cPicture::enabled();
    // The keys pass the button views because onYes and onNo find the dialog through the view's
    // parent.
    m_keys.bind(&cYesNo::onYes, m_yes.get(), &cYesNo::onNo, m_no.get());
}

void cYesNo::disabled() {
    cPicture::disabled();
    m_keys.unbind();
}

void cYesNo::answer(fAnswer _callback) {
    // The answer is taken before the callback runs: Enter followed by a click on No runs only the
    // yes callback. A null callback still uses up the answer.
    if (!m_keys.takeAnswer()) return;
    if (_callback) _callback(this);
}

void cYesNo::onYes(cView* _button) {
    if (auto* dialog = _button ? dynamic_cast<cYesNo*>(_button->getParent()) : nullptr) dialog->answer(dialog->m_onYesAnswer);
}

void cYesNo::onNo(cView* _button) {
    if (auto* dialog = _button ? dynamic_cast<cYesNo*>(_button->getParent()) : nullptr) dialog->answer(dialog->m_onNoAnswer);
}

// Deletion waits until after the frame, so the dialog and the button outlive the handler that is
// still running.
void cYesNo::discardDialog(cView* _dialog) { discard(_dialog, ENGINE_WHERE); }

} // namespace Engine
