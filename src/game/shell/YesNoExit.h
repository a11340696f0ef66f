// The exit question of the main menu, read from "UI/YesNoExit.xml": its question, three bees that
// follow the cursor over the answers, and the Yes and No buttons, each calling the function its
// creator set with the dialog. The Yes button shies away from the cursor until it rests on it.
#pragma once

#include "engine/ui/AnimButton.h"
#include "engine/ui/Back.h"
#include "engine/ui/MultilineText.h"
#include "engine/ui/Picture.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/ViewHandle.h"

class cYesNoExit : public Engine::cBack {
public:
    using fAnswer = void (*)(Engine::cView* _dialog);
    using cCaptionButton = Engine::cTextButtonT<Engine::cAnimButton, Engine::cTextLine>;
    static constexpr const char* DOCUMENT = "UI/YesNoExit.xml";
    static constexpr std::size_t BEE_COUNT = 3;

    // Reads the document, takes the Yes button's place as its home and shows the first bee only.
    explicit cYesNoExit(Engine::cView* _parent = nullptr);
    ~cYesNoExit() noexcept override;

    // The background keys, then "Bee0" to "Bee2", "YesButton", "NoButton" and "Text", each when
    // present.
    void loadXML(Engine::iXML* _xml_doc) override;
    // The view's process, then the Yes button's step away from the cursor or back home.
    void process() override;

    // Until set, either answer hides the dialog. The dialog answers once: later answers, also
    // those listed for the same frame, do nothing.
    void setYesCallback(fAnswer _callback) { m_onYes = _callback; }
    void setNoCallback(fAnswer _callback) { m_onNo = _callback; }

    static void onYes(Engine::cView* _button);
    static void onNo(Engine::cView* _button);
    // The bees: Yes hovered shows the third, No hovered the second; leaving a button that is not
    // pressed shows the first again.
    static void onYesHover(Engine::cView* _button);
    static void onNoHover(Engine::cView* _button);
    static void onButtonUnhover(Engine::cView* _button);

    // Where the Yes button is pushed to for a cursor at that point: its home plus a push away from
    // the cursor of (1 - d × 0.0125) × 30 units, d the cursor's distance from the button's current
    // place; no push from 80 units on, nor for a cursor right on the button's centre.
    Vector2 targetFor(const Vector2& _cursor) const;
    const Vector2& getHome() const { return m_home; }

    cCaptionButton* getYesButton() const { return m_yes.get(); }
    cCaptionButton* getNoButton() const { return m_no.get(); }
    Engine::cMultilineText* getText() const { return m_text.get(); }
    Engine::cPicture* getBee(std::size_t _index) const { return _index < BEE_COUNT ? m_bees[_index].get() : nullptr; }

private:
    static cYesNoExit* dialogOf(Engine::cView* _button);
    static void hideDialog(Engine::cView* _dialog);
    void answer(fAnswer _callback);
    // Shows the bee of that index and hides the others.
    void showBee(std::size_t _index);

    Engine::cViewHandle<Engine::cPicture> m_bees[BEE_COUNT];
    Engine::cViewHandle<cCaptionButton> m_yes;
    Engine::cViewHandle<cCaptionButton> m_no;
    Engine::cViewHandle<Engine::cMultilineText> m_text;
    fAnswer m_onYes = &cYesNoExit::hideDialog;
    fAnswer m_onNo = &cYesNoExit::hideDialog;
    Vector2 m_home;
    Bool m_answered = false;
};
