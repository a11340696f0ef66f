// The progress bar with its back picture.
#include "game/interface/effects/ProgressFloatExt.h"

#include "engine/core/Guard.h"
#include "engine/core/iXML.h"
#include "engine/ui/Picture.h"

using namespace Engine;

// Loads a bar through its base class, then adds an optional back picture whose final position and
// angle are derived from the bar's own, so the base load has to come first.
cProgressFloatExt::cProgressFloatExt(cView* _parent) : cProgressFloat(_parent) {}

cProgressFloatExt::~cProgressFloatExt() { deleteChildren(); }

void cProgressFloatExt::loadXML(iXML* _xml_doc) {
    guard("void cProgressFloatExt::loadXML(iXML* _xml_doc)", [&] {
        cProgressFloat::loadXML(_xml_doc);
        iXML* element = nullptr;
        if (!_xml_doc->getChild("Back", element) || !element) return;
        auto* back = new cPicture(this);
        m_back = back;
        back->loadXML(element);
        // The document places the back relative to the bar.
        const Vector2& at = back->getPosition();
        // With the bar at (100, 50) and a back read at (-2, 3), the back lands at (98, 53).
        back->setPosition(Vector2(at.x + getPosition().x, at.y + getPosition().y));
        back->setAngle(getAngle());
    });
}
