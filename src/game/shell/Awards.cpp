// The awards screen.
#include "game/shell/Awards.h"

#include "engine/core/Guard.h"
#include "engine/resource/ResourceManager.h"

using namespace Engine;

cAwards::cAwards(cView* _parent) : cBack(_parent) {
    guard("cAwards::cAwards(cView* _parent)", [&] {
        // The button must exist before loadXML() runs, which hands it the "ReturnButton" element.
        m_return = new cCaptionButton(this);
        m_return->setOnClick(&cAwards::onReturn);
        iXML* document = cResourceManager::instance()->getXML(DOCUMENT);
        loadXML(document);
        document->release();
    });
}

// The children go while this object is still a whole cAwards, before the base destructors run.
cAwards::~cAwards() noexcept { deleteChildren(); }

void cAwards::loadXML(iXML* _xml_doc) {
    guard("void cAwards::loadXML(iXML* _xml_doc)", [&] {
        cBack::loadXML(_xml_doc);
        iXML* element = nullptr;
        if (m_return && _xml_doc->getChild("ReturnButton", element) && element) m_return->loadXML(element);
    });
}

void cAwards::onReturn(cView*) {
    guard("static void cAwards::onReturn(cView* _button)", [&] {
        cAwards* awards = instance();
        // A click during the fade-out is ignored, so the return action does not run again for the
        // same closing.
        if (!awards || awards->isFadingOut()) return;
        awards->discardTransparently();
        // The screen is still read here, so discardTransparently() must not delete it at once.
        if (awards->m_returnAction) awards->m_returnAction();
    });
}
