// The demo screen.
#include "game/shell/DemoScreen.h"

#include "engine/core/Guard.h"
#include "engine/resource/ResourceManager.h"

using namespace Engine;

// Builds the demo screen from one document, read first as the screen's own root and then searched
// for its optional parts. The panel and the progress bar are created only when their elements are
// present, so their getters can return null.
cDemoScreen::cDemoScreen() : cBack(nullptr) {
    guard("cDemoScreen::cDemoScreen()", [&] {
        cResourceManager* cache = cResourceManager::instance();
        if (!cache) throw "No resource cache.";
        iXML* document = cache->getXML(DOCUMENT);
        loadXML(document);
        iXML* element = nullptr;
        cAlphaBack* panel = nullptr;
        if (document->getChild("Panel", element) && element) {
            panel = new cAlphaBack(this);
            m_panel = panel;
            addCreated(panel);
            panel->loadXML(element);
        }
        if (document->getChild("Progress", element) && element) {
            auto* progress = new cProgressFloat(this);
            m_progress = progress;
            addCreated(progress);
            progress->loadXML(element);
        }
        document->release();
        // The fade starts once everything is read; without a "Panel" element the pointer is still
        // null and nothing fades.
        if (panel) panel->alphaShow();
    });
}

cDemoScreen::~cDemoScreen() noexcept { deleteChildren(); }

void cDemoScreen::open() {
    guard("static void cDemoScreen::open()", [&] {
        if (!instance()) new cDemoScreen();
    });
}
