// The player's catapult: its damage area and the targets within it.
#include "game/buildings/PlayerCatapult.h"

#include "engine/core/Guard.h"
#include "engine/core/iXML.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/TacticMap.h"
#include "game/level/WayPoint.h"

using namespace Engine;

// Keeps one damage-area picture, made hidden with the catapult, and shows it together with the
// targets the map marks for this catapult. loadXML gives the picture its look, showDamageArea
// sizes and places it anew on every call, and hideDamageArea takes it away once the map's state
// allows it.
cPlayerCatapult::cPlayerCatapult(cView* _parent) : cCatapult(_parent) {
    guard("cPlayerCatapult::cPlayerCatapult(cView* _parent)", [&] {
        auto* area = new cPicture(this);
        area->hide();
        m_damageArea = area;
    });
}

cPlayerCatapult::~cPlayerCatapult() noexcept = default;

void cPlayerCatapult::loadXML(iXML* _xml_doc) {
    guard("void cPlayerCatapult::loadXML(iXML* _xml_doc)", [&] {
        cCatapult::loadXML(_xml_doc);
        iXML* element = nullptr;
        cPicture* area = m_damageArea.get();
        if (area && _xml_doc->getChild("DamageArea", element) && element) area->loadXML(element);
        // Hidden again after loading, whatever the element set; without "DamageArea" the picture
        // stays as it was constructed.
        if (area) area->hide();
    });
}

void cPlayerCatapult::showDamageArea() {
    guard("void cPlayerCatapult::showDamageArea()", [&] {
        if (cPicture* area = m_damageArea.get()) {
            const Float radius = getDamageRadius();
            // The radius reaches both ways from the middle, so a radius of 150 gives a picture 300
            // by 300.
            area->setSize(Vector2(radius * 2, radius * 2));
            cWayPoint* point = getUnderWayPoint();
            // Without a way point underneath, the catapult's own position serves instead.
            area->setPosition(point ? point->getPosition() : getPosition());
            area->show();
        }
        if (cTacticMap* map = cTacticMap::instance()) map->showTargets(this, true);
    });
}

void cPlayerCatapult::hideDamageArea() {
    guard("void cPlayerCatapult::hideDamageArea()", [&] {
        cTacticMap* map = cTacticMap::instance();
        // Targets shown for another catapult, or still being chosen from, must not vanish through
        // this call.
        if (map && map->getAimedCatapult() == this && !map->getTargetMode()) {
            map->hideTargets();
            if (cPicture* area = m_damageArea.get()) area->hide();
        }
        updateView(false);
    });
}

cPicture* cPlayerCatapult::getDamageArea() const { return m_damageArea.get(); }
