// The demo program's second screen, "UI/GameKit.xml": the game's widget panel ("GameUI/WidgetDemo.xml")
// beside its effects panel ("GameUI/EffectsDemo.xml") over a backdrop, and a Back button that returns
// to the demo screen. No level screen runs here: the tooltips compare prices with zero stock and men,
// and the timed effects stay where they are made.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/Back.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/ViewHandle.h"

class cEffectsDemo;
class cWidgetDemo;

class cGameKitScreen : public Engine::cBack, public Engine::cSingleton<cGameKitScreen> {
public:
    static constexpr const char* DOCUMENT = "UI/GameKit.xml";

    // Reads the document, then makes the effects panel and the widget panel as children.
    cGameKitScreen();
    ~cGameKitScreen() noexcept override;

    // Hides and disables the demo screen and shows this screen, made unless it is shown already; while
    // a screen left by Back waits for the deferred deletion, nothing.
    static void open();
    // Hands this screen to the deferred deletion and shows and enables the demo screen again (made
    // when there is none).
    static void close();

    cWidgetDemo* getWidgetPanel() const;
    cEffectsDemo* getEffectsPanel() const;
    Engine::cTextButton* getBackButton() const { return m_backButton.get(); }

private:
    Engine::cViewHandle<cWidgetDemo> m_widgetPanel;
    Engine::cViewHandle<cEffectsDemo> m_effectsPanel;
    Engine::cViewHandle<Engine::cTextButton> m_backButton;
};
