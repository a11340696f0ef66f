// The root of a screen or panel described by an XML document: besides the view keys it creates its
// pictures from the elements inside "Background" (and its texts from "BackText" and
// "BackMultitext"), each a child of the back, and keeps the views it created.
#pragma once

#include "engine/ui/View.h"
#include "engine/ui/ViewHandle.h"

#include <map>
#include <vector>

namespace Engine {

class cBack : public cView {
public:
    explicit cBack(cView* _parent = nullptr);
    ~cBack() override;

    void loadXML(iXML* _xml_doc) override;

    // The views the back created from its document that are still alive, in creation order.
    std::vector<cView*> getCreated();

protected:
    // Joins the set of created views; derived classes add what they create themselves.
    void addCreated(cView* _view);
    // Leaves the set; a view not in it changes nothing.
    void removeCreated(cView* _view);

private:
    // A text line or a multiline text for one element of "BackText" or "BackMultitext", a child of
    // the back that loads the element.
    cView* createText(iXML* _element);
    cView* createMultitext(iXML* _element);

    // By serial; a member that died (discarded on its own) is dropped when the set is read.
    std::map<LongLong, cViewHandle<cView>> m_created;
};

} // namespace Engine
