// The upgradable building's state: its level-file entry and its binary state, each with the check
// that the level and the lowest level index the records of the building's kind.
#include "game/buildings/UpgradableBuilding.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "game/level/LevelCheck.h"
#include "game/level/TacticMap.h"
#include "game/level/graph/ObjectType.h"

#include <string>

using namespace Engine;

// Reads and writes the building's level state and refuses a level or lowest level that has no
// record. Both loads let the base classes read first, store the values in the object, and then ask
// levelRangeError, whose empty answer means that they fit. A bad level file is reported through
// cLevelCheck, while bad binary state is thrown as a message. The level records must be in place
// before either load, because an empty list passes the check.
void cUpgradableBuilding::loadXmlState(iXML* _xml) {
    guard("void cUpgradableBuilding::loadXmlState(iXML* _xml)", [&] {
        cBuilding::loadXmlState(_xml);
        Int level = 0;
        Int minLevel = 0;
        fromString(level, (*_xml)[u"Level"]);
        fromString(minLevel, (*_xml)[u"MinLevel"]);
        // Both values are stored before the check, since levelRangeError reads them from the
        // object.
        setUpgradeLevel(level);
        setSecondValue(minLevel);
        if (const String reason = levelRangeError(); !reason.empty()) {
            const cTacticMap* map = cTacticMap::instance();
            // Without a map the level is reported as -1.
            cLevelCheck::failBuilding(map ? map->getLevel() : -1, getType(), getUnderPointIndex(), reason);
        }
    });
}

void cUpgradableBuilding::saveBinState(iArch& _arch) {
    guard("void cUpgradableBuilding::saveBinState(iArch& _arch)", [&] {
        cBuilding::saveBinState(_arch);
        // The building's part comes before the unit's, and loadBinState must keep the same order
        // or each would read the other's bytes.
        cUpgradableUnit::saveBinState(_arch);
    });
}

void cUpgradableBuilding::loadBinState(iArch& _arch) {
    guard("void cUpgradableBuilding::loadBinState(iArch& _arch)", [&] {
        cBuilding::loadBinState(_arch);
        cUpgradableUnit::loadBinState(_arch);
        const String building =
            "the building of type " + std::to_string(getType()) + " on point " + std::to_string(getUnderPointIndex());
        if (const String reason = levelRangeError(); !reason.empty())
            throw "Damaged level state: " + building + ": " + reason + ".";
        // Delivered goods are counts, so a negative one means damaged state; the first one found
        // is named with its type.
        const sResourceCargo& delivered = getDelivered().getCargo();
        for (Int type = 0; type < sResourceCargo::COUNT; ++type)
            if (delivered[type] < 0)
                throw "Damaged level state: " + building + ": " + std::to_string(delivered[type]) + " goods of type " +
                    std::to_string(type) + " were delivered.";
    });
}

// Answers the first problem found, the level before the lowest level. With 6 records the valid
// range is 0 to 5, so a level of 6 gives: "Level" 6 is outside the 6 levels of its kind (0 to 5).
String cUpgradableBuilding::levelRangeError() {
    // The enemy catapult stands at level 1 with no records; a kind without records has no level
    // to index them with.
    if (getType() == OT_ENEMY_CATAPULT) return String();
    const Int records = static_cast<Int>(getLevels().size());
    if (records == 0) return String();
    const String range =
        " is outside the " + std::to_string(records) + " levels of its kind (0 to " + std::to_string(records - 1) + ")";
    if (getUpgradeLevel() < 0 || getUpgradeLevel() >= records)
        return "\"Level\" " + std::to_string(getUpgradeLevel()) + range;
    if (getMinLevel() < 0 || getMinLevel() >= records) return "\"MinLevel\" " + std::to_string(getMinLevel()) + range;
    return String();
}
