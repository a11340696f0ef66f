// The road under construction.
#include "game/roads/TransRoad.h"

#include "engine/core/Guard.h"
#include "game/interface/effects/ProgressFloatExt.h"

using namespace Engine;

cTransRoad::cTransRoad(cView* _parent, Int _point1, Int _point2) : cRoad(_parent, _point1, _point2) {
    guard("cTransRoad::cTransRoad(cView* _parent, Int _point1, Int _point2)",
        [&] { setProgressBar(new cProgressFloatExt(this)); });
}

void cTransRoad::loadXML(iXML* _xml_doc) {
    guard("void cTransRoad::loadXML(iXML* _xml_doc)", [&] {
        cRoad::loadXML(_xml_doc);
        cUpgradableUnit::loadXML(_xml_doc);
    });
}

void cTransRoad::setAllowed(Bool _allowed) {
    guard("void cTransRoad::setAllowed(Bool _allowed)", [&] {
        m_allowed = _allowed;
        updateView(false);
    });
}
