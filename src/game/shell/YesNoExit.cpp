// The exit question.
#include "game/shell/YesNoExit.h"

#include "engine/core/Guard.h"
#include "engine/resource/ResourceManager.h"

using namespace Engine;

cYesNoExit::cYesNoExit(cView* _parent) : cBack(_parent) {
    guard("cYesNoExit::cYesNoExit(cView* _parent)", [&] {
        m_yes = new cCaptionButton(this);
        m_no = new cCaptionButton(this);
        m_text = new cMultilineText(this);
        m_yes->setOnClick(&cYesNoExit::onYes);
        m_no->setOnClick(&cYesNoExit::onNo);
        iXML* document = cResourceManager::instance()->getXML(DOCUMENT);
        loadXML(document);
        document->release();
    });
}

cYesNoExit::~cYesNoExit() noexcept { deleteChildren(); }

void cYesNoExit::loadXML(iXML* _xml_doc) {
    guard("void cYesNoExit::loadXML(iXML* _xml_doc)", [&] {
        cBack::loadXML(_xml_doc);
        const std::pair<const char*, cView*> children[] = {
            {"YesButton", m_yes.get()}, {"NoButton", m_no.get()}, {"Text", m_text.get()}};
        for (const auto& [tag, view] : children) {
            iXML* element = nullptr;
            if (view && _xml_doc->getChild(tag, element) && element) view->loadXML(element);
        }
    });
}

void cYesNoExit::onYes(cView* _button) {
    guard("static void cYesNoExit::onYes(cView* _button)", [&] {
        auto* dialog = _button ? dynamic_cast<cYesNoExit*>(_button->getParent()) : nullptr;
        if (dialog && dialog->m_onYes) dialog->m_onYes(dialog);
    });
}

void cYesNoExit::onNo(cView* _button) {
    guard("static void cYesNoExit::onNo(cView* _button)", [&] {
        auto* dialog = _button ? dynamic_cast<cYesNoExit*>(_button->getParent()) : nullptr;
        if (dialog && dialog->m_onNo) dialog->m_onNo(dialog);
    });
}

void cYesNoExit::hideDialog(cView* _dialog) {
    if (_dialog) _dialog->hide();
}
