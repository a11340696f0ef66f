// The level generator: the same bytes from the same seeds, the data set's level file as the build
// wrote it, generated levels of every size passing the checks a level must pass before it is
// built (those of the generator and the game's own), and the generator's checks finding each fault.
#include "levels/LevelGenerator.h"

#include "engine/core/XML.h"
#include "game/level/LevelCheck.h"
#include "support/MemoryFile.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& _path) {
    std::ifstream in(_path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string handMade() { return readFile(std::string(QUORVIN_SAMPLE_DATA) + "/LevelMap.lvl"); }

std::string allFaults(const std::string& _document, int _level) {
    std::string all;
    for (const std::string& f : Levels::levelFaults(_document, _level)) all += f + "\n";
    return all;
}

pugi::xml_node levelOf(pugi::xml_document& _doc, const std::string& _text, int _level) {
    EXPECT_TRUE(_doc.load_string(_text.c_str()));
    int i = 0;
    for (pugi::xml_node l : _doc.document_element().children("Level"))
        if (i++ == _level) return l;
    return {};
}

TEST(LevelGeneratorTest, TheSameSeedsGiveTheSameBytesAndAnotherSeedAnotherLevel) {
    EXPECT_EQ(Levels::writeLevelMap(handMade(), Levels::shippedLevels()),
        Levels::writeLevelMap(handMade(), Levels::shippedLevels()));
    for (const int points : {300, 1000}) {
        const Levels::sLevelSpec spec{0, points, 77, -1, -1, true};
        EXPECT_EQ(Levels::generateLevel(spec), Levels::generateLevel(spec)) << points;
        Levels::sLevelSpec other = spec;
        other.seed = 78;
        EXPECT_NE(Levels::generateLevel(spec), Levels::generateLevel(other)) << points;
    }
}

TEST(LevelGeneratorTest, TheBuildsLevelFileIsLevelZeroAsWrittenThenTheShippedLevels) {
    const std::string built = readFile(std::string(QUORVIN_DATA_DIR) + "/LevelMap.lvl");
    EXPECT_EQ(built, Levels::writeLevelMap(handMade(), Levels::shippedLevels()));
    // Level 0 is copied as written, comments and all.
    const std::string source = handMade();
    const std::size_t from = source.find("    <Level Size=\"1600,600\">");
    const std::size_t to = source.find("</Level>", from);
    ASSERT_NE(from, std::string::npos);
    EXPECT_NE(built.find(source.substr(from, to - from)), std::string::npos);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(built.c_str()));
    EXPECT_EQ(
        std::distance(doc.document_element().children("Level").begin(), doc.document_element().children("Level").end()),
        5);
    for (int level = 0; level < 5; ++level) EXPECT_EQ(allFaults(built, level), "") << level;
}

// Every generated level: the checks pass; the point count is the spec's; every point is reached
// from the start point; there is a road from it, a warehouse, a wood mill on the road, a bridge at
// the far end and, when asked for, a bunker with enemy roads; no arc is repeated.
TEST(LevelGeneratorTest, GeneratedLevelsOfEverySizePassTheChecksAndHoldWhatALevelNeeds) {
    const std::vector<Levels::sLevelSpec> specs{
        {1, 8, 5, 0, 2, true},
        {2, 9, 6, 1, 3, false},
        {1, 16, 1001, 0, 2, true},
        {3, 41, 9, 2, 4, true},
        {0, 300, 11, -1, -1, true},
        {0, 1000, 12, -1, -1, true},
    };
    for (const Levels::sLevelSpec& spec : specs) {
        SCOPED_TRACE(spec.points);
        const std::string text = Levels::writeLevelMap({spec});
        EXPECT_EQ(allFaults(text, 0), "");
        {
            TestSupport::cMemoryFile file(text);
            Engine::cXML document(&file, "LevelMap.lvl");
            Engine::iXML* element = nullptr;
            ASSERT_TRUE(document.get(0, element));
            EXPECT_NO_THROW(cLevelCheck::check(element, 0));
        }
        pugi::xml_document doc;
        const pugi::xml_node level = levelOf(doc, text, 0);
        ASSERT_TRUE(level);
        std::vector<std::pair<int, int>> pos;
        for (pugi::xml_node p : level.child("Points").children("Point")) {
            int x = 0, y = 0;
            ASSERT_EQ(std::sscanf(p.attribute("Pos").value(), "%d,%d", &x, &y), 2);
            pos.emplace_back(x, y);
        }
        ASSERT_EQ(static_cast<int>(pos.size()), spec.points);
        int width = 0;
        std::sscanf(level.attribute("Size").value(), "%d", &width);
        std::map<int, std::set<int>> next;
        std::set<std::pair<int, int>> pairs;
        std::map<int, int> typeCount;
        for (pugi::xml_node a : level.child("Arcs").children("Arc")) {
            const int p1 = a.attribute("p1").as_int(), p2 = a.attribute("p2").as_int();
            EXPECT_TRUE(pairs.insert(std::minmax(p1, p2)).second) << p1 << "-" << p2;
            next[p1].insert(p2);
            next[p2].insert(p1);
            ++typeCount[a.attribute("Type").as_int()];
        }
        std::map<int, int> under; // building type -> its point
        for (pugi::xml_node b : level.child("Buildings").children())
            under.emplace(b.attribute("Type").as_int(), b.child("Points").first_child().attribute("index").as_int());
        ASSERT_TRUE(under.count(8) && under.count(9) && under.count(12) && under.count(14));
        EXPECT_EQ(level.child("Buildings").find_child_by_attribute("Type", "8").attribute("PrevLevel").as_int(),
            spec.prevLevel);
        EXPECT_GT(typeCount[1], 0);
        EXPECT_EQ(under.count(15) == 1, spec.bunker && spec.points >= 16);
        EXPECT_EQ(typeCount[2] > 0, under.count(15) == 1);
        // The bridge stands in the last column, the start point in the first.
        for (const auto& p : pos) EXPECT_LE(p.first, pos[static_cast<std::size_t>(under[14])].first + 80);
        EXPECT_LT(pos[static_cast<std::size_t>(under[8])].first, 250);
        EXPECT_LE(pos[static_cast<std::size_t>(under[14])].first, width);
        std::set<int> reached{under[8]};
        std::vector<int> todo{under[8]};
        while (!todo.empty()) {
            const int p = todo.back();
            todo.pop_back();
            for (const int q : next[p])
                if (reached.insert(q).second) todo.push_back(q);
        }
        EXPECT_EQ(static_cast<int>(reached.size()), spec.points);
        EXPECT_TRUE(level.child("BackGround").find_child_by_attribute("Type", "2"));
        EXPECT_TRUE(level.child("BackGround").find_child_by_attribute("Type", "0"));
        EXPECT_TRUE(level.child("BackGround").find_child_by_attribute("Type", "3"));
    }
}

// Every generated bridge has three cargo levels: the first step in food and wood, the second in
// money and stone, dearer on later levels, and the loaded caravan's record without a price; each
// step needs two men. The build's level 0 has its own three.
TEST(LevelGeneratorTest, EveryBridgeHasItsTwoLoadingStepsAndTheLoadedRecord) {
    std::vector<Levels::sLevelSpec> specs = Levels::shippedLevels();
    specs.push_back(Levels::soakLevel(40, 3));
    specs.push_back({0, 300, 77, -1, -1, true});
    for (const Levels::sLevelSpec& spec : specs) {
        SCOPED_TRACE(spec.id);
        pugi::xml_document doc;
        const pugi::xml_node level = levelOf(doc, Levels::writeLevelMap({spec}), 0);
        const pugi::xml_node bridge = level.child("Buildings").find_child_by_attribute("Type", "14");
        ASSERT_TRUE(bridge);
        std::vector<pugi::xml_node> records;
        for (pugi::xml_node u : bridge.child("Upgrades").children("Upgrade")) records.push_back(u);
        ASSERT_EQ(records.size(), 3u);
        const int goods = 5 + 5 * spec.id;
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(records[static_cast<std::size_t>(r)].attribute("UpgradeNumber").as_int(-1), r);
            EXPECT_EQ(records[static_cast<std::size_t>(r)].attribute("MenAmount").as_int(), r < 2 ? 2 : 1);
        }
        EXPECT_EQ(records[0].attribute("Food").as_int(), goods);
        EXPECT_EQ(records[0].attribute("Wood").as_int(), goods);
        EXPECT_FALSE(records[0].attribute("Money") || records[0].attribute("Stone") || records[0].attribute("Iron"));
        EXPECT_EQ(records[1].attribute("Money").as_int(), 50 + 25 * spec.id);
        EXPECT_EQ(records[1].attribute("Stone").as_int(), goods);
        EXPECT_FALSE(records[1].attribute("Food") || records[1].attribute("Wood") || records[1].attribute("Iron"));
        for (const char* resource : {"Money", "Food", "Wood", "Stone", "Iron"})
            EXPECT_FALSE(records[2].attribute(resource)) << resource;
    }
    pugi::xml_document doc;
    const pugi::xml_node zero = levelOf(doc, readFile(std::string(QUORVIN_DATA_DIR) + "/LevelMap.lvl"), 0);
    const pugi::xml_node bridge = zero.child("Buildings").find_child_by_attribute("Type", "14");
    EXPECT_EQ(bridge.attribute("GoldTime").as_int(), 600);
    std::string prices;
    for (pugi::xml_node u : bridge.child("Upgrades").children()) {
        for (pugi::xml_attribute a : u.attributes()) prices += std::string(a.name()) + "=" + a.value() + " ";
        prices += "| ";
    }
    EXPECT_EQ(prices,
        "UpgradeNumber=0 Food=5 Wood=5 MenAmount=2 | UpgradeNumber=1 Money=50 Stone=5 MenAmount=2 | "
        "UpgradeNumber=2 MenAmount=1 | ");
}

// One row per fault the checks find; each message names the file, the level and what is wrong.
TEST(LevelGeneratorTest, TheChecksFindEveryFaultOfALevel) {
    const std::string points = "<Points><P Pos='0,0'/><P Pos='10,0'/><P Pos='20,0'/><P Pos='30,0'/></Points>";
    const std::string start = "<S Type='8'><Points><P index='0'/></Points></S>";
    const auto doc = [&](const std::string& _arcs, const std::string& _buildings) {
        return "<LevelMap><Level/><Level>" + points + "<Arcs>" + _arcs + "</Arcs><Buildings>" + _buildings +
            "</Buildings></Level></LevelMap>";
    };
    struct sRow {
        std::string document;
        int level;
        std::string expected; // "" for a level that may be built
    };
    const std::vector<sRow> rows{
        {doc("<A p1='0' p2='1' Type='1'/>", start), 1, ""},
        {doc("", start), 2, "LevelMap.lvl has no level 2"},
        {doc("", start), 0, "LevelMap.lvl, level 0: no start point"},
        {doc("<A p1='0' p2='99'/>", start), 1, "Wrong arc index: LevelMap.lvl, level 1, arc 0 (0, 99)"},
        {doc("<A p1='-1' p2='2'/>", start), 1, "Wrong arc index"},
        {doc("", start + "<B Type='3'><Points><P index='1'/></Points></B>"), 1,
            "building 1 (B): type 3 is no building"},
        {doc("", start + "<B><Points><P index='1'/></Points></B>"), 1, "type -1 is no building"},
        {doc("", start + "<B Type='9'/>"), 1, "building 1 (B): no \"Points\""},
        {doc("", start + "<B Type='9'><Points><P/></Points></B>"), 1, "without an \"index\" in the point list"},
        {doc("", start + "<B Type='9'><Points><P index='4'/></Points></B>"), 1, "in the point list"},
        {doc("<A p1='1' p2='2' Type='9'/>", start + "<B Type='16'><Points><P index='1'/></Points></B>"), 1,
            "no point without a ship route"},
        {doc("<A p1='1' p2='2' Type='9'/>", start + "<B Type='16'><Points><P index='1'/><P index='3'/></Points></B>"),
            1, ""},
        {doc("", ""), 1, "level 1: no start point"},
        {doc("<A p1='0' p2='1' Type='3'/><A p1='0' p2='2' Type='5'/><A p1='0' p2='3' Type='5'/>", start), 1,
            "error in level design: there are more then two fence arcs in way point: LevelMap.lvl, level 1, point 0"},
        {doc("<A p1='0' p2='1' Type='4'/><A p1='0' p2='2' Type='6'/><A p1='0' p2='3' Type='6'/>", start), 1, "point 0"},
        // Two of each side are allowed, and a later arc replaces the earlier one of its pair.
        {doc("<A p1='0' p2='1' Type='3'/><A p1='0' p2='2' Type='5'/><A p1='0' p2='3' Type='4'/>"
             "<A p1='3' p2='0' Type='6'/>",
             start),
            1, ""},
        {doc("<A p1='0' p2='1' Type='3'/><A p1='0' p2='2' Type='5'/><A p1='0' p2='3' Type='5'/>"
             "<A p1='3' p2='0' Type='0'/>",
             start),
            1, ""},
        // A bridge needs its two loading steps and the loaded caravan's record.
        {doc("", start + "<B Type='14'><Points><P index='1'/></Points></B>"), 1,
            "building 1 (B): the bridge has 0 \"Upgrades\" records"},
        {doc("", start + "<B Type='14'><Points><P index='1'/></Points><Upgrades><U/><U/></Upgrades></B>"), 1,
            "the bridge has 2 \"Upgrades\" records"},
        {doc("", start + "<B Type='14'><Points><P index='1'/></Points><Upgrades><U/><U/><U/></Upgrades></B>"), 1, ""},
    };
    for (const sRow& row : rows) {
        const std::string faults = allFaults(row.document, row.level);
        if (row.expected.empty())
            EXPECT_EQ(faults, "") << row.document;
        else
            EXPECT_NE(faults.find(row.expected), std::string::npos) << row.document << "\n" << faults;
    }
}

} // namespace

// Level 1 gains the wood mill's side branch and the bunker's three tasks over the level it was
// without them: every point, every other arc and every other building stay as they were. Levels 2
// to 4 keep neither.
TEST(LevelGeneratorTest, LevelOneGainsTheSideBranchAndTheBunkersTasksAndNothingElseMoves) {
    const std::vector<Levels::sLevelSpec>& shipped = Levels::shippedLevels();
    ASSERT_EQ(shipped.size(), 4u);
    ASSERT_TRUE(shipped[0].enemyTasks);
    Levels::sLevelSpec without = shipped[0];
    without.enemyTasks = false;
    const std::string text = Levels::writeLevelMap({shipped[0]});
    const std::string plainText = Levels::writeLevelMap({without});
    EXPECT_EQ(allFaults(text, 0), "");
    {
        TestSupport::cMemoryFile file(text);
        Engine::cXML document(&file, "LevelMap.lvl");
        Engine::iXML* element = nullptr;
        ASSERT_TRUE(document.get(0, element));
        EXPECT_NO_THROW(cLevelCheck::check(element, 0));
    }
    pugi::xml_document doc, plainDoc;
    const pugi::xml_node level = levelOf(doc, text, 0);
    const pugi::xml_node plain = levelOf(plainDoc, plainText, 0);
    ASSERT_TRUE(level && plain);

    const auto attributes = [](pugi::xml_node _node) {
        std::string all;
        for (pugi::xml_attribute a : _node.attributes()) all += std::string(a.name()) + "=" + a.value() + " ";
        return all;
    };
    std::vector<std::string> points, plainPoints;
    for (pugi::xml_node p : level.child("Points").children()) points.push_back(attributes(p));
    for (pugi::xml_node p : plain.child("Points").children()) plainPoints.push_back(attributes(p));
    EXPECT_EQ(points, plainPoints);

    // The arcs by their ends: only 5-4 (now a player road) and 4-6 (now an enemy fence place).
    const auto arcsOf = [](pugi::xml_node _level) {
        std::map<std::pair<int, int>, int> arcs;
        for (pugi::xml_node a : _level.child("Arcs").children("Arc"))
            arcs[std::minmax(a.attribute("p1").as_int(), a.attribute("p2").as_int())] = a.attribute("Type").as_int();
        return arcs;
    };
    std::map<std::pair<int, int>, int> arcs = arcsOf(level), plainArcs = arcsOf(plain);
    EXPECT_EQ(plainArcs[std::make_pair(4, 5)], 0);
    EXPECT_EQ(plainArcs[std::make_pair(4, 6)], 0);
    EXPECT_EQ(arcs[std::make_pair(4, 5)], 1);
    EXPECT_EQ(arcs[std::make_pair(4, 6)], 6);
    arcs.erase(std::make_pair(4, 5));
    arcs.erase(std::make_pair(4, 6));
    plainArcs.erase(std::make_pair(4, 5));
    plainArcs.erase(std::make_pair(4, 6));
    EXPECT_EQ(arcs, plainArcs);
    // The roads 1-3-5 to the wood mill stand as before.
    EXPECT_EQ(arcs[std::make_pair(1, 3)], 1);
    EXPECT_EQ(arcs[std::make_pair(3, 5)], 1);

    // The buildings, the bunker's tasks aside, are the same; the wood mill on 5, the first warehouse
    // on 2, the bunker on 12.
    std::vector<std::string> buildings, plainBuildings;
    std::map<int, int> under;
    pugi::xml_node bunker;
    for (pugi::xml_node b : level.child("Buildings").children()) {
        buildings.push_back(attributes(b) + attributes(b.child("Points").first_child()));
        under.emplace(b.attribute("Type").as_int(), b.child("Points").first_child().attribute("index").as_int());
        if (b.attribute("Type").as_int() == 15) bunker = b;
    }
    for (pugi::xml_node b : plain.child("Buildings").children())
        plainBuildings.push_back(attributes(b) + attributes(b.child("Points").first_child()));
    EXPECT_EQ(buildings, plainBuildings);
    EXPECT_EQ(under[8], 1);
    EXPECT_EQ(under[12], 5);
    EXPECT_EQ(under[9], 2);
    EXPECT_EQ(under[15], 12);
    ASSERT_TRUE(bunker);
    EXPECT_FALSE(plain.child("Buildings").find_child_by_attribute("Type", "15").child("Tasks"));

    struct sTask {
        const char* id;
        int goal, parameter, src, dst;
        float start;
    };
    const sTask expected[] = {
        {"destroy_road", 0, 0, 5, 4, 20.0f},
        {"steal", 2, 3, -1, 2, 40.0f},
        {"build_fence", 3, 0, 4, 6, 60.0f},
    };
    std::vector<pugi::xml_node> tasks;
    for (pugi::xml_node t : bunker.child("Tasks").children()) tasks.push_back(t);
    ASSERT_EQ(tasks.size(), 3u);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_STREQ(tasks[i].attribute("id").value(), expected[i].id);
        EXPECT_EQ(tasks[i].attribute("goal_type").as_int(), expected[i].goal);
        EXPECT_EQ(tasks[i].attribute("task_parameter").as_int(), expected[i].parameter);
        EXPECT_EQ(tasks[i].attribute("goal_src").as_int(), expected[i].src);
        EXPECT_EQ(tasks[i].attribute("goal_dst").as_int(), expected[i].dst);
        EXPECT_FLOAT_EQ(tasks[i].attribute("start_time").as_float(), expected[i].start);
        EXPECT_EQ(tasks[i].attribute("repeat").as_int(), 0);
    }

    // Levels 2 to 4: no tasks, no enemy fence place.
    for (std::size_t l = 1; l < shipped.size(); ++l) {
        SCOPED_TRACE(shipped[l].id);
        EXPECT_FALSE(shipped[l].enemyTasks);
        pugi::xml_document other;
        const pugi::xml_node lv = levelOf(other, Levels::writeLevelMap({shipped[l]}), 0);
        ASSERT_TRUE(lv);
        EXPECT_FALSE(lv.child("Buildings").find_child_by_attribute("Type", "15").child("Tasks"));
        for (pugi::xml_node a : lv.child("Arcs").children("Arc")) EXPECT_NE(a.attribute("Type").as_int(), 6);
    }
}

// Level 1's warehouses: the one on 2 joined by a road (2-3) and holding 35, one not built yet on 0
// joined to the start point (0-1), one at level 1 on 7 away from the roads, one at level 2 with
// "MinLevel" 1 on 13. Nothing else moves: the points (but the options of those under a building),
// the other arcs, the side road 5-4, the fence place 4-6 and the bunker's tasks.
TEST(LevelGeneratorTest, LevelOneGainsAWarehouseOfEveryLookAndNothingElseMoves) {
    const Levels::sLevelSpec& shipped = Levels::shippedLevels()[0];
    ASSERT_TRUE(shipped.warehouseLooks);
    Levels::sLevelSpec without = shipped;
    without.warehouseLooks = false;
    const std::string text = Levels::writeLevelMap({shipped});
    EXPECT_EQ(allFaults(text, 0), "");
    {
        TestSupport::cMemoryFile file(text);
        Engine::cXML document(&file, "LevelMap.lvl");
        Engine::iXML* element = nullptr;
        ASSERT_TRUE(document.get(0, element));
        EXPECT_NO_THROW(cLevelCheck::check(element, 0));
    }
    pugi::xml_document doc, plainDoc;
    const pugi::xml_node level = levelOf(doc, text, 0);
    const pugi::xml_node plain = levelOf(plainDoc, Levels::writeLevelMap({without}), 0);
    ASSERT_TRUE(level && plain);

    std::vector<pugi::xml_node> points, plainPoints;
    for (pugi::xml_node p : level.child("Points").children()) points.push_back(p);
    for (pugi::xml_node p : plain.child("Points").children()) plainPoints.push_back(p);
    ASSERT_EQ(points.size(), plainPoints.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(points[i].attribute("Pos").value(), plainPoints[i].attribute("Pos").value());
        if (i == 0 || i == 7 || i == 13)
            EXPECT_FALSE(points[i].attribute("Opt"));
        else
            EXPECT_STREQ(points[i].attribute("Opt").value(), plainPoints[i].attribute("Opt").value());
    }

    std::map<std::pair<int, int>, int> arcs, plainArcs;
    for (pugi::xml_node a : level.child("Arcs").children("Arc"))
        arcs[std::minmax(a.attribute("p1").as_int(), a.attribute("p2").as_int())] = a.attribute("Type").as_int();
    for (pugi::xml_node a : plain.child("Arcs").children("Arc"))
        plainArcs[std::minmax(a.attribute("p1").as_int(), a.attribute("p2").as_int())] = a.attribute("Type").as_int();
    EXPECT_EQ(plainArcs[std::make_pair(0, 1)], 0);
    EXPECT_EQ(plainArcs[std::make_pair(2, 3)], 0);
    EXPECT_EQ(arcs[std::make_pair(0, 1)], 1);
    EXPECT_EQ(arcs[std::make_pair(2, 3)], 1);
    EXPECT_EQ(arcs[std::make_pair(4, 5)], 1);
    EXPECT_EQ(arcs[std::make_pair(4, 6)], 6);
    for (const auto& key : {std::make_pair(0, 1), std::make_pair(2, 3)}) {
        arcs.erase(key);
        plainArcs.erase(key);
    }
    EXPECT_EQ(arcs, plainArcs);

    std::vector<pugi::xml_node> buildings, plainBuildings;
    for (pugi::xml_node b : level.child("Buildings").children()) buildings.push_back(b);
    for (pugi::xml_node b : plain.child("Buildings").children()) plainBuildings.push_back(b);
    ASSERT_EQ(buildings.size(), plainBuildings.size() + 3);
    for (std::size_t i = 0; i < plainBuildings.size(); ++i) {
        pugi::xml_node b = buildings[i], p = plainBuildings[i];
        std::ostringstream mine, theirs;
        b.print(mine);
        p.print(theirs);
        if (b.attribute("Type").as_int() != 9) {
            EXPECT_EQ(mine.str(), theirs.str());
            continue;
        }
        EXPECT_EQ(b.child("Points").first_child().attribute("index").as_int(), 2);
        EXPECT_EQ(b.attribute("Food").as_int() + b.attribute("Wood").as_int() + b.attribute("Stone").as_int() +
                b.attribute("Iron").as_int(), 35);
        EXPECT_EQ(b.attribute("Level").as_int(), 1);
    }
    struct sAdded {
        int point, level, minLevel;
    };
    const sAdded added[] = {{0, 0, 0}, {7, 1, 0}, {13, 2, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        pugi::xml_node b = buildings[plainBuildings.size() + i];
        SCOPED_TRACE(added[i].point);
        EXPECT_EQ(b.attribute("Type").as_int(), 9);
        EXPECT_EQ(b.child("Points").first_child().attribute("index").as_int(), added[i].point);
        EXPECT_EQ(b.attribute("Level").as_int(), added[i].level);
        EXPECT_EQ(b.attribute("MinLevel").as_int(0), added[i].minLevel);
        EXPECT_FALSE(b.attribute("Money") || b.attribute("Food") || b.attribute("Wood"));
    }
}

// Level 1's mills, one of every kind: the wood mill on 5 at the road's end, not built yet; the food
// mill laid at random on 14, not built yet and away from the roads; a stone mill at level 2 on 3,
// the road's middle point; an iron mill at level 1 on 11, away from the roads. Nothing else moves:
// the points (but the option of 11), the arcs (the side road 5-4 and the roads 1-3-5 among them),
// the other buildings and the bunker's tasks.
TEST(LevelGeneratorTest, LevelOneGainsAMillOfEveryKindAndNothingElseMoves) {
    const Levels::sLevelSpec& shipped = Levels::shippedLevels()[0];
    ASSERT_TRUE(shipped.millLooks);
    Levels::sLevelSpec without = shipped;
    without.millLooks = false;
    const std::string text = Levels::writeLevelMap({shipped});
    EXPECT_EQ(allFaults(text, 0), "");
    {
        TestSupport::cMemoryFile file(text);
        Engine::cXML document(&file, "LevelMap.lvl");
        Engine::iXML* element = nullptr;
        ASSERT_TRUE(document.get(0, element));
        EXPECT_NO_THROW(cLevelCheck::check(element, 0));
    }
    pugi::xml_document doc, plainDoc;
    const pugi::xml_node level = levelOf(doc, text, 0);
    const pugi::xml_node plain = levelOf(plainDoc, Levels::writeLevelMap({without}), 0);
    ASSERT_TRUE(level && plain);

    std::vector<pugi::xml_node> points, plainPoints;
    for (pugi::xml_node p : level.child("Points").children()) points.push_back(p);
    for (pugi::xml_node p : plain.child("Points").children()) plainPoints.push_back(p);
    ASSERT_EQ(points.size(), plainPoints.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(points[i].attribute("Pos").value(), plainPoints[i].attribute("Pos").value());
        if (i == 3 || i == 11)
            EXPECT_FALSE(points[i].attribute("Opt"));
        else
            EXPECT_STREQ(points[i].attribute("Opt").value(), plainPoints[i].attribute("Opt").value());
    }
    const auto printed = [](pugi::xml_node _node) {
        std::ostringstream out;
        _node.print(out);
        return out.str();
    };
    EXPECT_EQ(printed(level.child("Arcs")), printed(plain.child("Arcs")));
    std::map<std::pair<int, int>, int> arcs;
    for (pugi::xml_node a : level.child("Arcs").children("Arc"))
        arcs[std::minmax(a.attribute("p1").as_int(), a.attribute("p2").as_int())] = a.attribute("Type").as_int();
    for (const auto& road : {std::make_pair(1, 3), std::make_pair(3, 5), std::make_pair(4, 5)})
        EXPECT_EQ(arcs[road], 1);

    // The buildings of the plain level, then the two mills, then nothing more.
    std::vector<std::string> buildings, plainBuildings;
    for (pugi::xml_node b : level.child("Buildings").children()) buildings.push_back(printed(b));
    for (pugi::xml_node b : plain.child("Buildings").children()) plainBuildings.push_back(printed(b));
    ASSERT_EQ(buildings.size(), plainBuildings.size() + 2);
    struct sMill {
        int type, point, level;
    };
    const sMill mills[] = {{12, 5, 0}, {13, 14, 0}, {11, 3, 2}, {10, 11, 1}};
    std::set<int> kinds;
    for (const sMill& mill : mills) {
        SCOPED_TRACE(mill.type);
        const pugi::xml_node b =
            level.child("Buildings").find_child_by_attribute("Type", std::to_string(mill.type).c_str());
        ASSERT_TRUE(b);
        EXPECT_EQ(b.child("Points").first_child().attribute("index").as_int(), mill.point);
        EXPECT_EQ(b.attribute("Level").as_int(0), mill.level);
        kinds.insert(mill.type);
    }
    EXPECT_EQ(kinds.size(), 4u);
    std::size_t p = 0;
    for (const std::string& b : buildings)
        if (p < plainBuildings.size() && b == plainBuildings[p]) ++p;
    EXPECT_EQ(p, plainBuildings.size()) << "a building of the plain level changed or moved";
}

namespace {

std::uint64_t fnv1a(const std::string& _text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : _text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// A level's text without its bridge's cargo levels (the "Upgrades" element and its line).
std::string withoutBridgeRecords(std::string _level) {
    const std::string open = "                <Upgrades>", close = "</Upgrades>\n";
    for (std::size_t at = _level.find(open); at != std::string::npos; at = _level.find(open, at)) {
        const std::size_t end = _level.find(close, at);
        if (end == std::string::npos) break;
        _level.erase(at, end + close.size() - at);
    }
    return _level;
}

// The shipped levels 1 to 4 are the bytes every build has written: their length and FNV-1a hash,
// whole and without their bridges' cargo levels (the records are all that those add to a level).
// The soak's fields are off for them and draw from a sequence of their own.
TEST(LevelGeneratorTest, TheShippedLevelsKeepTheirBytes) {
    std::string whole;
    for (const Levels::sLevelSpec& spec : Levels::shippedLevels()) whole += Levels::generateLevel(spec);
    EXPECT_EQ(whole.size(), 27937u);
    EXPECT_EQ(fnv1a(whole), 0x9e79139774a4e99full);
    std::string text;
    for (const Levels::sLevelSpec& spec : Levels::shippedLevels()) {
        EXPECT_EQ(spec.warehouses, 0);
        EXPECT_FALSE(spec.shop);
        EXPECT_EQ(spec.bridgePlaces, 0);
        EXPECT_EQ(spec.enemyFencePlaces, 0);
        EXPECT_FALSE(spec.everyEnemyTask);
        EXPECT_EQ(spec.builtMills, 0);
        text += withoutBridgeRecords(Levels::generateLevel(spec));
    }
    EXPECT_EQ(text.size(), 26790u);
    EXPECT_EQ(fnv1a(text), 0xe96c84dfb9fb38e4ull);
    // Level by level: level 1 with its warehouses and mills; without the mills, the bytes it had
    // before them, and without the warehouses too, the bytes it had before those.
    const std::pair<std::size_t, std::uint64_t> expected[] = {{6358u, 0x3ae6b72329072ecbull},
        {5924u, 0x24485732889ce3dfull}, {6895u, 0x027ad2d0a194e47full}, {7613u, 0xb8a8ea8f4b944944ull}};
    for (std::size_t l = 0; l < Levels::shippedLevels().size(); ++l) {
        SCOPED_TRACE(l + 1);
        const std::string level = withoutBridgeRecords(Levels::generateLevel(Levels::shippedLevels()[l]));
        EXPECT_EQ(level.size(), expected[l].first);
        EXPECT_EQ(fnv1a(level), expected[l].second);
        EXPECT_EQ(Levels::shippedLevels()[l].warehouseLooks, l == 0);
        EXPECT_EQ(Levels::shippedLevels()[l].millLooks, l == 0);
    }
    Levels::sLevelSpec without = Levels::shippedLevels()[0];
    EXPECT_TRUE(without.millLooks);
    without.millLooks = false;
    EXPECT_EQ(withoutBridgeRecords(Levels::generateLevel(without)).size(), 6010u);
    EXPECT_EQ(fnv1a(withoutBridgeRecords(Levels::generateLevel(without))), 0x9d38d16b9f9670bcull);
    without.warehouseLooks = false;
    EXPECT_EQ(withoutBridgeRecords(Levels::generateLevel(without)).size(), 5449u);
    EXPECT_EQ(fnv1a(withoutBridgeRecords(Levels::generateLevel(without))), 0x6accad3ed1d4f9efull);
    // A plain level of the benchmarks' kind keeps its bytes as well.
    EXPECT_EQ(fnv1a(withoutBridgeRecords(Levels::generateLevel({0, 300, 77, -1, -1, true}))), 0x0d8de62ad118340aull);
}

// A soak level: the same text for the same seed and another for another seed; it passes both
// checks; it has the stocked warehouses, the shop, the bridge and enemy fence places and the built
// mill its fields ask for and one bunker task of every goal type, each naming what it needs; every point stays reachable from
// the start point; and what the plain level of that seed drew stands as it stood: the points, the
// arcs (only open land changes, to a bridge or enemy fence place) and the buildings.
TEST(LevelGeneratorTest, ASoakLevelRepeatsAndHoldsWhatItsFieldsAskFor) {
    for (const int points : {40, 100, 300, 600})
        for (const std::uint64_t seed : {3ull, 20261228ull}) {
            SCOPED_TRACE(std::to_string(points) + " points, seed " + std::to_string(seed));
            const Levels::sLevelSpec spec = Levels::soakLevel(points, seed);
            ASSERT_GT(spec.warehouses, 0);
            ASSERT_GT(spec.bridgePlaces, 0);
            ASSERT_GT(spec.enemyFencePlaces, 0);
            ASSERT_TRUE(spec.shop && spec.everyEnemyTask && spec.bunker);
            const std::string text = Levels::writeLevelMap({spec});
            EXPECT_EQ(text, Levels::writeLevelMap({spec}));
            EXPECT_NE(text, Levels::writeLevelMap({Levels::soakLevel(points, seed + 1)}));
            EXPECT_EQ(allFaults(text, 0), "");
            {
                TestSupport::cMemoryFile file(text);
                Engine::cXML document(&file, "LevelMap.lvl");
                Engine::iXML* element = nullptr;
                ASSERT_TRUE(document.get(0, element));
                EXPECT_NO_THROW(cLevelCheck::check(element, 0));
            }
            Levels::sLevelSpec plainSpec = spec;
            plainSpec.warehouses = plainSpec.bridgePlaces = plainSpec.enemyFencePlaces = plainSpec.builtMills = 0;
            plainSpec.shop = plainSpec.everyEnemyTask = false;
            pugi::xml_document doc, plainDoc;
            const pugi::xml_node level = levelOf(doc, text, 0);
            const pugi::xml_node plain = levelOf(plainDoc, Levels::writeLevelMap({plainSpec}), 0);
            ASSERT_TRUE(level && plain);

            std::vector<std::string> pos, plainPos;
            std::vector<int> options;
            for (pugi::xml_node p : level.child("Points").children()) {
                pos.push_back(p.attribute("Pos").value());
                options.push_back(p.attribute("Opt").as_int(0));
            }
            for (pugi::xml_node p : plain.child("Points").children()) plainPos.push_back(p.attribute("Pos").value());
            EXPECT_EQ(pos, plainPos);

            std::map<std::pair<int, int>, int> arcs, plainArcs;
            std::map<int, std::set<int>> next;
            std::map<int, int> typeCount;
            for (pugi::xml_node a : level.child("Arcs").children("Arc")) {
                const int p1 = a.attribute("p1").as_int(), p2 = a.attribute("p2").as_int();
                const int type = a.attribute("Type").as_int();
                arcs[std::minmax(p1, p2)] = type;
                ++typeCount[type];
                if (type == 10) {
                    EXPECT_GT(a.attribute("Wood").as_int() + a.attribute("Stone").as_int(), 0);
                    continue;
                }
                next[p1].insert(p2);
                next[p2].insert(p1);
            }
            for (pugi::xml_node a : plain.child("Arcs").children("Arc"))
                plainArcs[std::minmax(a.attribute("p1").as_int(), a.attribute("p2").as_int())] =
                    a.attribute("Type").as_int();
            ASSERT_EQ(arcs.size(), plainArcs.size());
            for (const auto& [pair, type] : plainArcs) {
                ASSERT_TRUE(arcs.count(pair));
                if (arcs[pair] == type) continue;
                EXPECT_TRUE(type == 0 && (arcs[pair] == 6 || arcs[pair] == 10))
                    << pair.first << "-" << pair.second << ": " << type << " -> " << arcs[pair];
            }
            EXPECT_EQ(typeCount[10], spec.bridgePlaces);
            EXPECT_EQ(typeCount[6], spec.enemyFencePlaces);

            std::map<int, int> buildingAt; // point -> type
            std::multiset<int> types;
            std::vector<std::string> buildings, plainBuildings;
            pugi::xml_node bunker;
            for (pugi::xml_node b : level.child("Buildings").children()) {
                const int type = b.attribute("Type").as_int();
                buildingAt[b.child("Points").first_child().attribute("index").as_int()] = type;
                types.insert(type);
                buildings.push_back(std::string(b.name()) + " " + b.attribute("Position").value());
                if (type == 15) bunker = b;
            }
            for (pugi::xml_node b : plain.child("Buildings").children())
                plainBuildings.push_back(std::string(b.name()) + " " + b.attribute("Position").value());
            ASSERT_GE(buildings.size(), plainBuildings.size());
            buildings.resize(plainBuildings.size());
            EXPECT_EQ(buildings, plainBuildings);
            EXPECT_EQ(static_cast<int>(types.count(9)), 1 + spec.warehouses);
            EXPECT_EQ(types.count(17), 1u);
            // The extra warehouses hold goods of every kind; the wood mill on the road stands built.
            int stocked = 0, builtMills = 0;
            for (pugi::xml_node b : level.child("Buildings").children()) {
                const int type = b.attribute("Type").as_int();
                bool all = true;
                for (const char* key : {"Money", "Food", "Wood", "Stone", "Iron"})
                    all = all && b.attribute(key).as_int() > 0;
                if (type == 9 && all) ++stocked;
                if (type >= 10 && type <= 13 && b.attribute("Level").as_int() == 1) {
                    ++builtMills;
                    EXPECT_EQ(type, 12);
                }
            }
            EXPECT_EQ(stocked, spec.warehouses);
            EXPECT_EQ(builtMills, spec.builtMills);

            // Reachable from the start point over every arc but the bridge places.
            int start = -1;
            for (const auto& [point, type] : buildingAt)
                if (type == 8) start = point;
            std::set<int> reached{start};
            std::vector<int> todo{start};
            while (!todo.empty()) {
                const int p = todo.back();
                todo.pop_back();
                for (const int q : next[p])
                    if (reached.insert(q).second) todo.push_back(q);
            }
            EXPECT_EQ(static_cast<int>(reached.size()), points);

            ASSERT_TRUE(bunker);
            std::set<int> goals;
            for (pugi::xml_node t : bunker.child("Tasks").children("Task")) {
                const int goal = t.attribute("goal_type").as_int(), src = t.attribute("goal_src").as_int();
                const int dst = t.attribute("goal_dst").as_int();
                SCOPED_TRACE(t.attribute("id").value());
                EXPECT_TRUE(goals.insert(goal).second);
                EXPECT_GT(t.attribute("start_time").as_float(), 0.0f);
                const int arc = arcs.count(std::minmax(src, dst)) ? arcs[std::minmax(src, dst)] : -1;
                const int under = buildingAt.count(dst) ? buildingAt[dst] : -1;
                switch (goal) {
                    case 0: EXPECT_EQ(arc, 1); break;
                    case 1: EXPECT_TRUE(under == 9 || (under >= 10 && under <= 13)) << under; break;
                    case 2:
                        EXPECT_EQ(under, 9);
                        EXPECT_GT(t.attribute("task_parameter").as_int(), 0);
                        break;
                    case 3: EXPECT_EQ(arc, 6); break;
                    case 4:
                        ASSERT_TRUE(dst >= 0 && dst < points);
                        EXPECT_TRUE(options[static_cast<std::size_t>(dst)] & 2);
                        EXPECT_EQ(under, -1);
                        break;
                    default: ADD_FAILURE() << "goal type " << goal;
                }
            }
            EXPECT_EQ(goals, (std::set<int>{0, 1, 2, 3, 4}));
        }
}

} // namespace
