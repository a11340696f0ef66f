// The options screen.
#include "game/shell/Options.h"

#include "engine/core/Guard.h"
#include "engine/resource/ResourceManager.h"

using namespace Engine;

cOptions::cOptions() : cBack(nullptr) {
    guard("cOptions::cOptions()", [&] {
        m_ok = new cCaptionButton(this);
        m_ok->setOnClick(&cOptions::onOk);
        iXML* document = cResourceManager::instance()->getXML(DOCUMENT);
        loadXML(document);
        document->release();
    });
}

cOptions::~cOptions() noexcept { deleteChildren(); }

void cOptions::loadXML(iXML* _xml_doc) {
    guard("void cOptions::loadXML(iXML* _xml_doc)", [&] {
        cBack::loadXML(_xml_doc);
        iXML* element = nullptr;
        if (m_ok && _xml_doc->getChild("OkButton", element) && element) m_ok->loadXML(element);
    });
}

void cOptions::onOk(cView*) {
    guard("static void cOptions::onOk(cView* _button)", [&] {
        cOptions* options = instance();
        if (!options || options->isFadingOut()) return;
        if (cView* back = options->getReturnView()) {
            back->showTransparently();
            back->enable();
        }
        options->discardTransparently();
    });
}
