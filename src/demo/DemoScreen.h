// The demo screen that follows the logos until the game's own screens exist: "UI/Demo.xml" read as
// a screen root (its pictures, one of them a frame animation), an alpha panel that fades in, a
// progress bar with its lid, a lit 3D box, and a button of every kind: a plain one whose clicks a
// two-digit counter counts, an animated one, an overlay one, two overlapping deep ones, a round one
// hit only on its disc, a check box and a slider that sets the progress bar; the "Game kit" button
// leads to the game kit's screen.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/AlphaBack.h"
#include "engine/ui/AnimButton.h"
#include "engine/ui/Back.h"
#include "engine/ui/PriceText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckButton.h"
#include "engine/ui/ListBox.h"
#include "engine/ui/OverlayButton.h"
#include "engine/ui/ProgressFloat.h"
#include "engine/ui/ScrollBox.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/ViewHandle.h"

class cDemoScreen : public Engine::cBack, public Engine::cSingleton<cDemoScreen> {
public:
    static constexpr const char* DOCUMENT = "UI/Demo.xml";

    // Reads the document, gives the buttons their callbacks and starts the panel's fade-in.
    cDemoScreen();
    ~cDemoScreen() noexcept override;

    // Opens the screen unless it is open already.
    static void open();

    Engine::cAlphaBack* getPanel() const { return m_panel.get(); }
    Engine::cProgressFloat* getProgress() const { return m_progress.get(); }
    Engine::cControl* getModel() const { return m_model.get(); }
    Engine::cPriceText* getPrice() const { return m_price.get(); }
    Engine::cButton* getCountButton() const { return m_countButton.get(); }
    Engine::cAnimButton* getAnimButton() const { return m_animButton.get(); }
    Engine::cOverlayButton* getOverlayButton() const { return m_overlayButton.get(); }
    Engine::cButton* getDeepLow() const { return m_deepLow.get(); }
    Engine::cButton* getDeepHigh() const { return m_deepHigh.get(); }
    Engine::cButton* getMaskButton() const { return m_maskButton.get(); }
    Engine::cCheckButton* getCheckButton() const { return m_checkButton.get(); }
    Engine::cScrollBox* getScrollBox() const { return m_scrollBox.get(); }
    Engine::cListBox* getList() const { return m_list.get(); }
    Engine::cTextButton* getKitButton() const { return m_kitButton.get(); }
    // The clicks counted; the counter's digits show it modulo 100.
    Int getCount() const { return m_count; }
    Engine::cPicture* getTens() const { return m_tens.get(); }
    Engine::cPicture* getUnits() const { return m_units.get(); }

    // The count goes up by one and the digits follow.
    void countUp();

private:
    // A child of the kind read from the document's element of that tag, when there is one.
    template <class T>
    T* create(const char* _tag, Engine::cView* _parent);
    void showCount();

    // Children of the screen, which die with it.
    Engine::cViewHandle<Engine::cAlphaBack> m_panel;
    Engine::cViewHandle<Engine::cProgressFloat> m_progress;
    Engine::cViewHandle<Engine::cControl> m_model;
    Engine::cViewHandle<Engine::cPriceText> m_price;
    Engine::cViewHandle<Engine::cButton> m_countButton;
    Engine::cViewHandle<Engine::cPicture> m_tens;
    Engine::cViewHandle<Engine::cPicture> m_units;
    Engine::cViewHandle<Engine::cAnimButton> m_animButton;
    Engine::cViewHandle<Engine::cOverlayButton> m_overlayButton;
    Engine::cViewHandle<Engine::cButton> m_deepLow;
    Engine::cViewHandle<Engine::cButton> m_deepHigh;
    Engine::cViewHandle<Engine::cButton> m_maskButton;
    Engine::cViewHandle<Engine::cCheckButton> m_checkButton;
    Engine::cViewHandle<Engine::cScrollBox> m_scrollBox;
    Engine::cViewHandle<Engine::cListBox> m_list;
    Engine::cViewHandle<Engine::cTextButton> m_kitButton;
    Int m_count = 0;
    // The element the children are read from while the constructor runs.
    Engine::iXML* m_document = nullptr;
};
