// The demo screen.
#include "game/shell/DemoScreen.h"

#include "engine/core/Guard.h"
#include "engine/graphics/ResourceManager.h"

using namespace Engine;

cDemoScreen::cDemoScreen() : cBack(nullptr) {
    guard("cDemoScreen::cDemoScreen()", [&] {
        cResourceManager* cache = cResourceManager::instance();
        if (!cache) throw "No resource cache.";
        iXML* document = cache->getXML(DOCUMENT);
        loadXML(document);
        iXML* element = nullptr;
        if (document->getChild("Panel", element) && element) {
            m_panel = new cAlphaBack(this);
            addCreated(m_panel);
            m_panel->loadXML(element);
        }
        if (document->getChild("Progress", element) && element) {
            m_progress = new cProgressFloat(this);
            addCreated(m_progress);
            m_progress->loadXML(element);
        }
        document->release();
        if (m_panel) m_panel->alphaShow();
    });
}

cDemoScreen::~cDemoScreen() noexcept { deleteChildren(); }

void cDemoScreen::open() {
    guard("static void cDemoScreen::open()", [&] {
        if (!instance()) new cDemoScreen();
    });
}
