// The general confirmation.
#include "game/shell/YesNoExt.h"

#include "engine/core/Guard.h"
#include "engine/core/iXML.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/Scavenger.h"

using namespace Engine;

// The base gets no parent; only m_keys learns of it. Both buttons must exist before loadXML, since
// reading "Background" can enable the dialog, and enabled hands the buttons to the key binding.
cYesNoExt::cYesNoExt(cView* _parent) : cPicture(nullptr), m_keys(_parent) {
    guard("cYesNoExt::cYesNoExt(cView* _parent)", [&] {
        m_yes = new cCaptionButton(this);
        m_no = new cCaptionButton(this);
        m_text = new cMultilineText(this);
        m_yes->setOnClick(&cYesNoExt::onYes);
        m_no->setOnClick(&cYesNoExt::onNo);
        iXML* document = cResourceManager::instance()->getXML(DOCUMENT);
        loadXML(document);
        document->release();
    });
}

// The call to disabled is made here because a base destructor would no longer reach this class's
// override. It comes before the children go, as the keys are bound to the two buttons. An
// exception leaving a noexcept destructor would end the program, so it is swallowed.
cYesNoExt::~cYesNoExt() noexcept {
    try {
        if (isEnabled() && getParentEnabled()) disabled();
    } catch (...) {}
    deleteChildren();
}

void cYesNoExt::loadXML(iXML* _xml_doc) {
    guard("void cYesNoExt::loadXML(iXML* _xml_doc)", [&] {
        const std::pair<const char*, cView*> children[] = {
            {"Background", this}, {"YesButton", m_yes.get()}, {"NoButton", m_no.get()}, {"Text", m_text.get()}};
        for (const auto& [tag, view] : children) {
            iXML* element = nullptr;
            if (!view || !_xml_doc->getChild(tag, element) || !element) continue;
            // The base version is named outright: a virtual call on the dialog itself would come
            // back into this method.
            if (view == this)
                cPicture::loadXML(element);
            else
                view->loadXML(element);
        }
    });
}

void cYesNoExt::process() {
    cPicture::process();
    m_keys.keepOwnerDisabled();
}

void cYesNoExt::enabled() {
    cPicture::enabled();
    // Each handler is bound together with its button, because onYes and onNo find the dialog
    // through the button's parent.
    m_keys.bind(&cYesNoExt::onYes, m_yes.get(), &cYesNoExt::onNo, m_no.get());
}

void cYesNoExt::disabled() {
    cPicture::disabled();
    m_keys.unbind();
}

void cYesNoExt::answer(fAnswer _callback) {
    // Keys released together are all delivered in their frame: only the first one answers.
    if (!m_keys.takeAnswer()) return;
    // The last step, since the callback may discard the dialog.
    if (_callback) _callback(this);
}

void cYesNoExt::onYes(cView* _button) {
    guard("static void cYesNoExt::onYes(cView* _button)", [&] {
        if (auto* dialog = _button ? dynamic_cast<cYesNoExt*>(_button->getParent()) : nullptr)
            dialog->answer(dialog->m_onYes);
    });
}

void cYesNoExt::onNo(cView* _button) {
    guard("static void cYesNoExt::onNo(cView* _button)", [&] {
        if (auto* dialog = _button ? dynamic_cast<cYesNoExt*>(_button->getParent()) : nullptr)
            dialog->answer(dialog->m_onNo);
    });
}

void cYesNoExt::closeDialog(cView* _dialog) {
    // Discarded rather than deleted on the spot, because the click that leads here may still be
    // running in a child of the dialog.
    guard("static void cYesNoExt::closeDialog(cView* _dialog)", [&] { discard(_dialog, ENGINE_WHERE); });
}
