// The credits screen.
#include "game/shell/Credits.h"

#include "engine/core/Guard.h"
#include "engine/resource/ResourceManager.h"
#include "game/shell/MainMenu.h"

using namespace Engine;

// Builds the credits screen as a root view. The button is created before the document is read,
// because loadXML fills only a button that exists, and its click handler swaps this screen for the
// main menu.
cCredits::cCredits() : cBack(nullptr) {
    guard("cCredits::cCredits()", [&] {
        m_return = new cCaptionButton(this);
        iXML* document = cResourceManager::instance()->getXML(DOCUMENT);
        loadXML(document);
        document->release();
        m_return->setOnClick(&cCredits::onOk);
    });
}

// The children go while m_return still exists, since members are destroyed after this body.
cCredits::~cCredits() noexcept { deleteChildren(); }

void cCredits::loadXML(iXML* _xml_doc) {
    guard("void cCredits::loadXML(iXML* _xml_doc)", [&] {
        cBack::loadXML(_xml_doc);
        iXML* element = nullptr;
        if (m_return && _xml_doc->getChild("ReturnButton", element) && element) m_return->loadXML(element);
    });
}

void cCredits::onOk(cView*) {
    guard("static void cCredits::onOk(cView* _button)", [&] {
        cCredits* credits = instance();
        // A second click during the fade stops here, so the screen is discarded and the menu
        // brought back once.
        if (!credits || credits->isFadingOut()) return;
        credits->discardTransparently();
        if (cMainMenu* menu = cMainMenu::instance()) {
            menu->showTransparently();
            menu->enable();
        }
    });
}
