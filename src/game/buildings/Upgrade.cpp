// One upgrade level.
#include "game/buildings/Upgrade.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"

using namespace Engine;

void cUpgrade::loadXML(iXML* _xml_doc) {
    guard("void cUpgrade::loadXML(iXML* _xml_doc)", [&] {
        iXML& xml = *_xml_doc;
        fromString(m_upgradeNumber, xml[u"UpgradeNumber"]);
        fromString(m_upgradeTime, xml[u"UpgradeTime"]);
        fromString(m_menAmount, xml[u"MenAmount"]);
        fromString(m_capacity, xml[u"Capacity"]);
        const WString mask = xml[u"texture_mask"];
        if (!mask.empty()) m_textureMask = wstringToString(mask);
        fromString(m_maskOffset, xml[u"mask_offset"]);
        m_price.loadXML(_xml_doc);
    });
}
