// The help pages.
#include "game/shell/Help.h"

#include "engine/core/Guard.h"
#include "engine/core/iXML.h"
#include "engine/resource/ResourceManager.h"
#include "game/shell/GameMenu.h"

using namespace Engine;

namespace {

// Builds the pages and buttons from one XML document and then keeps one page on view at a time.
// The constructor creates the buttons before loadXML, which fills only views that exist, and
// attaches their callbacks afterwards. m_current is the index into m_pages that loading sets to 0
// and turn moves, together with the visibility of the pages and of Next and Prev. The callbacks
// are static, so they reach the screen through the singleton and do nothing when there is none.
void showEnabled(cView* _view) {
    if (!_view) return;
    _view->show();
    _view->enable();
}

} // namespace

cHelp::cHelp(cView* _parent) : cBack(_parent) {
    guard("cHelp::cHelp(cView* _parent)", [&] {
        m_ok = new cCaptionButton(this);
        m_next = new cCaptionButton(this);
        m_prev = new cCaptionButton(this);
        iXML* document = cResourceManager::instance()->getXML(DOCUMENT);
        loadXML(document);
        // The reference from getXML is given back here, so nothing may keep using the document
        // after loadXML returns.
        document->release();
        m_ok->setOnClick(&cHelp::onOk);
        m_next->setOnClick(&cHelp::onNext);
        m_prev->setOnClick(&cHelp::onPrev);
        // loadXML leaves page 0 current and does not touch Prev, so Prev is hidden here until turn
        // leads away from the first page.
        m_prev->hide();
    });
}

// The children go while the handles and m_pages still exist, because members are destroyed only
// after the destructor body.
cHelp::~cHelp() noexcept { deleteChildren(); }

void cHelp::loadXML(iXML* _xml_doc) {
    guard("void cHelp::loadXML(iXML* _xml_doc)", [&] {
        cBack::loadXML(_xml_doc);
        const std::pair<const char*, cView*> buttons[] = {
            {"OkButton", m_ok.get()}, {"NextButton", m_next.get()}, {"PrevButton", m_prev.get()}};
        for (const auto& [tag, view] : buttons) {
            iXML* element = nullptr;
            // A button whose element is absent stays as it was constructed; it is not an error.
            if (view && _xml_doc->getChild(tag, element) && element) view->loadXML(element);
        }
        iXML* pages = nullptr;
        if (_xml_doc->getChild("Pages", pages) && pages) {
            for (UInt i = 0; i < pages->getChildCount(); ++i) {
                iXML* element = nullptr;
                // An unreadable child is skipped without leaving a gap, so page numbers can differ
                // from element numbers: of three children with the second unreadable, the third
                // becomes page 1.
                if (!pages->get(i, element) || !element) continue;
                auto* page = new sPage(this);
                loadPage(element, page);
                m_pages.emplace_back(page);
            }
        }
        m_current = 0;
        for (std::size_t k = 0; k < m_pages.size(); ++k) {
            if (k == 0)
                showEnabled(m_pages[k].get());
            else if (sPage* page = m_pages[k].get())
                page->hide();
        }
        // Paging needs a second page.
        if (m_pages.size() < 2) {
            if (cCaptionButton* next = m_next.get()) next->hide();
        }
    });
}

void cHelp::loadPage(iXML* _page_element, sPage* _page) {
    guard("static void cHelp::loadPage(iXML* _page_element, sPage* _page)", [&] {
        iXML* list = nullptr;
        if (_page_element->getChild("Pictures", list) && list) {
            for (UInt i = 0; i < list->getChildCount(); ++i) {
                iXML* element = nullptr;
                if (!list->get(i, element) || !element) continue;
                auto* picture = new cPicture(_page);
                picture->loadXML(element);
                _page->pictures.emplace_back(picture);
            }
        }
        // The pointer is cleared before it is reused, so that a failed lookup of "Texts" cannot
        // leave the list of pictures in it and have them read as texts.
        list = nullptr;
        if (_page_element->getChild("Texts", list) && list) {
            for (UInt i = 0; i < list->getChildCount(); ++i) {
                iXML* element = nullptr;
                if (!list->get(i, element) || !element) continue;
                auto* text = new cMultilineText(_page);
                text->loadXML(element);
                _page->texts.emplace_back(text);
            }
        }
    });
}

// The target is checked before anything changes, so a step past either end leaves the page and the
// buttons as they are. With three pages, a step of 1 from page 2 gives 3 and returns; a step of -1
// from page 0 gives -1, which the signed type keeps negative. An empty list returns here too, so
// the indexing below needs no check of its own.
void cHelp::turn(Int _by) {
    const Int next = m_current + _by;
    if (next < 0 || next >= static_cast<Int>(m_pages.size())) return;
    // The old page must be hidden before m_current moves, since afterwards its index is lost.
    if (sPage* page = m_pages[static_cast<std::size_t>(m_current)].get()) page->hide();
    m_current = next;
    showEnabled(m_pages[static_cast<std::size_t>(m_current)].get());
    // Both ends are tested on the new page. With three pages, going from 0 to 1 shows both
    // buttons, and going on to 2 gives 2 + 1 == 3 and hides Next.
    const Bool first = m_current == 0;
    const Bool last = m_current + 1 == static_cast<Int>(m_pages.size());
    if (cCaptionButton* button = m_prev.get()) {
        if (first)
            button->hide();
        else
            showEnabled(button);
    }
    if (cCaptionButton* button = m_next.get()) {
        if (last)
            button->hide();
        else
            showEnabled(button);
    }
}

void cHelp::onNext(cView*) {
    guard("static void cHelp::onNext(cView* _button)", [&] {
        if (cHelp* help = instance()) help->turn(1);
    });
}

void cHelp::onPrev(cView*) {
    guard("static void cHelp::onPrev(cView* _button)", [&] {
        if (cHelp* help = instance()) help->turn(-1);
    });
}

void cHelp::onOk(cView*) {
    guard("static void cHelp::onOk(cView* _button)", [&] {
        cHelp* help = instance();
        // During the fade the screen still exists and its button can be clicked again; this check
        // keeps a second click from repeating the discard.
        if (!help || help->isFadingOut()) return;
        help->discardTransparently();
        if (cGameMenu* menu = cGameMenu::instance()) menu->showTransparently();
    });
}
