// The help pages of the in-level game menu, read from "UI/Help.xml": one page per child of
// "Pages", shown one at a time with Next and Prev, and the Ok button that brings the game menu back.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/AnimButton.h"
#include "engine/ui/Back.h"
#include "engine/ui/MultilineText.h"
#include "engine/ui/Picture.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/ViewHandle.h"

#include <vector>

class cHelp : public Engine::cBack, public Engine::cSingleton<cHelp> {
public:
    using cCaptionButton = Engine::cTextButtonT<Engine::cAnimButton, Engine::cTextLine>;
    static constexpr const char* DOCUMENT = "UI/Help.xml";

    // One page: a view of the help screen whose children are its pictures and texts.
    struct sPage : public Engine::cView {
        explicit sPage(Engine::cView* _parent) : cView(_parent) {}
        std::vector<Engine::cViewHandle<Engine::cPicture>> pictures;
        std::vector<Engine::cViewHandle<Engine::cMultilineText>> texts;
    };

    // A second help screen throws "Object already exist.". The first page is shown, Prev hidden.
    explicit cHelp(Engine::cView* _parent = nullptr);
    ~cHelp() noexcept override;

    // The background keys, "OkButton", "NextButton" and "PrevButton" when present, then a page for
    // every child of "Pages"; the first page shown and enabled, the others hidden. With fewer than
    // two pages Next is hidden as well.
    void loadXML(Engine::iXML* _xml_doc) override;
    // The "Pictures" children of the element become pictures of the page and the "Texts" children
    // its texts, in document order, each read by its own loader.
    static void loadPage(Engine::iXML* _page_element, sPage* _page);

    // The page after or before the current one; nothing on the last or the first page.
    static void onNext(Engine::cView* _button = nullptr);
    static void onPrev(Engine::cView* _button = nullptr);
    // Discards the screen with a fade and fades the game menu in, when there is one.
    static void onOk(Engine::cView* _button = nullptr);

    Int getCurrentPage() const { return m_current; }
    std::size_t getPageCount() const { return m_pages.size(); }
    sPage* getPage(std::size_t _index) const { return _index < m_pages.size() ? m_pages[_index].get() : nullptr; }
    cCaptionButton* getOkButton() const { return m_ok.get(); }
    cCaptionButton* getNextButton() const { return m_next.get(); }
    cCaptionButton* getPrevButton() const { return m_prev.get(); }

private:
    // Hides the current page and shows and enables the one that many pages on.
    void turn(Int _by);

    Engine::cViewHandle<cCaptionButton> m_ok;
    Engine::cViewHandle<cCaptionButton> m_next;
    Engine::cViewHandle<cCaptionButton> m_prev;
    Int m_current = 0;
    std::vector<Engine::cViewHandle<sPage>> m_pages;
};
