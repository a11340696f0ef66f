// The enemy's bunker on a test's level: made from a level-file entry with its tasks, as the level's
// loader makes it, and the enemies it has sent.
#pragma once

#include "engine/core/XML.h"
#include "game/buildings/Bunker.h"
#include "game/level/TacticMap.h"
#include "game/level/graph/ObjectType.h"
#include "support/MemoryFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TestSupport {

// A bunker on the point at that position, read from a "Bunker" entry whose "Tasks" hold one "Task"
// element of each attribute text, then shown as the level shows its buildings once they are made.
inline cBunker* makeBunker(cTacticMap* _map, Int _point, const Vector2& _at, const std::vector<std::string>& _tasks) {
    std::string text = "<Root><Bunker Type='15' Position='" + std::to_string(_at.x) + "," + std::to_string(_at.y) +
        "'><Points><Point index='" + std::to_string(_point) + "'/></Points><Tasks>";
    for (const std::string& task : _tasks) text += "<Task " + task + "/>";
    text += "</Tasks></Bunker></Root>";
    cMemoryFile file(text);
    Engine::cXML document(&file, "Bunker.xml");
    Engine::iXML* element = nullptr;
    EXPECT_TRUE(document.get(0, element));
    auto* made = dynamic_cast<cBunker*>(cLevelObject::create(OT_BUNKER, _map));
    EXPECT_NE(made, nullptr);
    if (!made || !element) return made;
    made->loadXmlState(element);
    made->updateView(false);
    return made;
}

// The enemies alive on the level.
inline Int liveEnemies(cTacticMap* _map) {
    Int count = 0;
    for (const auto& man : _map->getEnemies())
        if (man) ++count;
    return count;
}

} // namespace TestSupport
