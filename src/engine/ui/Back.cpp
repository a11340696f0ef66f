// Screen roots: the views created from the document's containers.
#include "engine/ui/Back.h"

#include "engine/core/Guard.h"
#include "engine/core/iXML.h"
#include "engine/ui/MultilineText.h"
#include "engine/ui/Picture.h"
#include "engine/ui/TextLine.h"

namespace Engine {

namespace {

// Every element inside the container of that tag, in the reader's child order.
template <class F>
void forEachInside(iXML& _xml, const char* _tag, F&& _create) {
    // A document without the container is no error: it just creates nothing.
    iXML* container = nullptr;
    if (!_xml.getChild(_tag, container) || !container) return;
    iXML* element = nullptr;
    for (UInt k = 0; container->get(k, element); ++k) _create(element);
}

} // namespace

cBack::cBack(cView* _parent) : cView(_parent) {}

// The children are deleted here, while m_created still exists; it is destroyed after this body and
// before the base destructor runs.
cBack::~cBack() { deleteChildren(); }

void cBack::loadXML(iXML* _xml_doc) {
    guard("void cBack::loadXML(iXML* _xml_doc)", [&] {
        cView::loadXML(_xml_doc);
        forEachInside(*_xml_doc, "Background", [&](iXML* element) {
            auto* picture = new cPicture(this);
            // Recorded before loading, so a picture whose loadXML throws is already a child of the
            // back and in the set, not a lost object.
            addCreated(picture);
            picture->loadXML(element);
        });
        forEachInside(*_xml_doc, "BackText", [&](iXML* element) { createText(element); });
        forEachInside(*_xml_doc, "BackMultitext", [&](iXML* element) { createMultitext(element); });
    });
}

cView* cBack::createText(iXML* _element) {
    auto* text = new cTextLine(this);
    addCreated(text);
    text->loadXML(_element);
    return text;
}

cView* cBack::createMultitext(iXML* _element) {
    auto* text = new cMultilineText(this);
    addCreated(text);
    text->loadXML(_element);
    return text;
}

void cBack::addCreated(cView* _view) {
    // The serial is the key, so adding the same view twice keeps one entry.
    if (_view) m_created[_view->getSerial()] = cViewHandle<cView>(_view);
}

void cBack::removeCreated(cView* _view) {
    // Only the entry goes; the view itself is not deleted.
    if (_view) m_created.erase(_view->getSerial());
}

std::vector<cView*> cBack::getCreated() {
    std::vector<cView*> views;
    for (auto it = m_created.begin(); it != m_created.end();) {
        if (cView* view = it->second.get()) {
            views.push_back(view);
            ++it;
        } else {
            // The erase returns the next entry, which keeps the walk valid while dead views are
            // dropped. The pointers returned are plain ones, good only while their views live.
            it = m_created.erase(it);
        }
    }
    return views;
}

} // namespace Engine
