// The game kit's screen and the way between it and the demo screen.
#include "demo/GameKitScreen.h"

#include "demo/DemoScreen.h"
#include "demo/EffectsDemo.h"
#include "demo/WidgetDemo.h"
#include "engine/core/Guard.h"
#include "engine/resource/ReadDocument.h"
#include "engine/ui/Scavenger.h"

using namespace Engine;

namespace {

void onBack(cView*) { cGameKitScreen::close(); }

} // namespace

cGameKitScreen::cGameKitScreen() : cBack(nullptr) {
    guard("cGameKitScreen::cGameKitScreen()", [&] {
        readDocument(DOCUMENT, [&](iXML* document) {
            loadXML(document);
            iXML* element = nullptr;
            if (document->getChild("BackButton", element) && element) {
                auto* back = new cTextButton(this);
                addCreated(back);
                back->loadXML(element);
                back->setOnClick(&onBack);
                m_backButton = back;
            }
        });
        // Each panel reads its own document.
        m_effectsPanel = new cEffectsDemo(this);
        m_widgetPanel = new cWidgetDemo(this);
    });
}

cGameKitScreen::~cGameKitScreen() noexcept { deleteChildren(); }

cWidgetDemo* cGameKitScreen::getWidgetPanel() const { return m_widgetPanel.get(); }

cEffectsDemo* cGameKitScreen::getEffectsPanel() const { return m_effectsPanel.get(); }

void cGameKitScreen::open() {
    guard("static void cGameKitScreen::open()", [&] {
        cGameKitScreen* kit = instance();
        // A screen left by Back lives until the end of the frame, and a second one cannot be made
        // before then: the click does nothing.
        if (kit && !kit->isVisible()) return;
        if (cDemoScreen* demo = cDemoScreen::instance()) {
            demo->hide();
            demo->disable();
        }
        if (!kit) new cGameKitScreen();
    });
}

void cGameKitScreen::close() {
    guard("static void cGameKitScreen::close()", [&] {
        if (cGameKitScreen* kit = instance(); kit && kit->isVisible()) {
            kit->hide();
            kit->disable();
            discard(kit, ENGINE_WHERE);
        }
        cDemoScreen::open();
        cDemoScreen* demo = cDemoScreen::instance();
        demo->show();
        demo->enable();
    });
}
