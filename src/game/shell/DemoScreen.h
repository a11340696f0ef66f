// The demo screen that follows the logos until the game's own screens exist: "UI/Demo.xml" read as
// a screen root (its pictures, one of them a frame animation), an alpha panel that fades in, a
// progress bar with its lid and a lit 3D box.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/AlphaBack.h"
#include "engine/ui/Back.h"
#include "engine/ui/PriceText.h"
#include "engine/ui/ProgressFloat.h"
#include "engine/ui/ViewHandle.h"

class cDemoScreen : public Engine::cBack, public Engine::cSingleton<cDemoScreen> {
public:
    static constexpr const char* DOCUMENT = "UI/Demo.xml";

    // Reads the document and starts the panel's fade-in.
    cDemoScreen();
    ~cDemoScreen() noexcept override;

    // Opens the screen unless it is open already.
    static void open();

    Engine::cAlphaBack* getPanel() const { return m_panel.get(); }
    Engine::cProgressFloat* getProgress() const { return m_progress.get(); }
    Engine::cControl* getModel() const { return m_model.get(); }
    Engine::cPriceText* getPrice() const { return m_price.get(); }

private:
    // Children of the screen, which die with it.
    Engine::cViewHandle<Engine::cAlphaBack> m_panel;
    Engine::cViewHandle<Engine::cProgressFloat> m_progress;
    Engine::cViewHandle<Engine::cControl> m_model;
    Engine::cViewHandle<Engine::cPriceText> m_price;
};
