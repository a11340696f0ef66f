// One upgrade level.
#include "game/buildings/Upgrade.h"

#include "engine/core/Arch.h"
#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"

using namespace Engine;

namespace {
// Number, time, men and capacity, then the price's 20 bytes.
constexpr unsigned long long kBinarySize = 4 * 4 + 20;
} // namespace

// Fills one level record from the attributes of a single element; the price reads its own amounts
// from that same element.
void cUpgrade::loadXML(iXML* _xml_doc) {
    guard("void cUpgrade::loadXML(iXML* _xml_doc)", [&] {
        iXML& xml = *_xml_doc;
        fromString(m_upgradeNumber, xml[u"UpgradeNumber"]);
        fromString(m_upgradeTime, xml[u"UpgradeTime"]);
        fromString(m_menAmount, xml[u"MenAmount"]);
        fromString(m_capacity, xml[u"Capacity"]);
        const WString mask = xml[u"texture_mask"];
        // An absent or empty path leaves the mask set before.
        if (!mask.empty()) m_textureMask = wstringToString(mask);
        fromString(m_maskOffset, xml[u"mask_offset"]);
        m_price.loadXML(_xml_doc);
    });
}

void cUpgrade::saveBinState(iArch& _arch) {
    guard("void cUpgrade::saveBinState(iArch& _arch)", [&] {
        // This order is the format: loadBinState must read the same fields in the same sequence.
        _arch << m_upgradeNumber;
        _arch << m_upgradeTime;
        _arch << m_menAmount;
        _arch << m_capacity;
        _arch << m_price;
    });
}

void cUpgrade::loadBinState(iArch& _arch) {
    guard("void cUpgrade::loadBinState(iArch& _arch)", [&] {
        // Checked before the first field is read, so 35 bytes left throw and leave the record
        // unchanged instead of half filled.
        if (_arch.bytesLeft() < kBinarySize) throw String("Damaged level state: an upgrade level is cut short.");
        // The same operator reads here, filling the fields from the archive.
        _arch << m_upgradeNumber;
        _arch << m_upgradeTime;
        _arch << m_menAmount;
        _arch << m_capacity;
        _arch << m_price;
    });
}
