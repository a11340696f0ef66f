// The sample exit bridge as the data set ships it: every look the bridge asks its named-state map
// for is in its own "States" (the caravan at each cargo level and closing, the three flags, the
// gates, the goods at every fill step), every picture, mesh and animation it names is in the data
// tree, the covered caravan's closing holds at its end, and its tooltip lists one plan per product
// id; every game text and sound it uses is there.
#include "engine/graphics/Animation.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kData = QUORVIN_DATA_DIR;

class SampleBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_doc.load_file((kData / "GameLogic" / "Bridge.xml").c_str()));
        m_bridge = m_doc.child("Bridge");
        ASSERT_TRUE(m_bridge);
        for (pugi::xml_node s : m_bridge.child("States").children("State")) m_states.insert(s.attribute("id").value());
    }
    pugi::xml_document m_doc;
    pugi::xml_node m_bridge;
    std::set<std::string> m_states;
};

TEST_F(SampleBridgeTest, TheBridgesKeysAndPartsAreThere) {
    for (const char* key : {"speed", "caravan_angle", "screen_margin", "cargo_tip_offset", "cargo_levels_amount"})
        EXPECT_TRUE(m_bridge.attribute(key)) << key;
    EXPECT_GT(m_bridge.attribute("speed").as_float(), 0);
    for (const char* part : {"Caravan", "Flag", "BridgeLeft", "BridgeRight", "BridgeTile", "BridgeBase", "TimeProgress",
             "Clock", "DbgClock", "Goods", "Tip"})
        EXPECT_TRUE(m_bridge.child(part)) << part;
    // The pieces are laid by their widths: none of them may be 0 wide.
    for (const char* piece : {"BridgeLeft", "BridgeRight", "BridgeTile"}) {
        float w = 0, h = 0;
        EXPECT_EQ(std::sscanf(m_bridge.child(piece).attribute("size").value(), "%f,%f", &w, &h), 2) << piece;
        EXPECT_GT(w, 0) << piece;
    }
}

// The names the bridge looks up: the caravan's by the unit level and after a loading step, the
// flag's, the gates' and the goods picture's for each of the "cargo_levels_amount" steps.
TEST_F(SampleBridgeTest, EveryLookTheBridgeAsksForIsInItsOwnStates) {
    std::vector<std::string> names{"golden_flag", "silver_flag", "blue_flag", "bridge_left_open", "bridge_left_closed"};
    for (int n = 0; n <= 2; ++n) {
        names.push_back("wait_state_upgrade_" + std::to_string(n));
        names.push_back("wait_state_upgrade_" + std::to_string(n) + "_closing");
    }
    const int steps = m_bridge.attribute("cargo_levels_amount").as_int();
    EXPECT_EQ(steps, 4);
    for (int k = 0; k < steps; ++k) names.push_back("cargo_" + std::to_string(k));
    for (const std::string& name : names) EXPECT_TRUE(m_states.count(name)) << name;
    // The caravan's looks are the covered caravan's mesh; the loaded one drives, the others close.
    for (pugi::xml_node s : m_bridge.child("States").children("State")) {
        const std::string id = s.attribute("id").value();
        if (id.rfind("wait_state_upgrade_", 0) != 0) continue;
        EXPECT_STREQ(s.attribute("Mesh").value(), "Models/bridge_caravan.mesh") << id;
        const bool drives = id == "wait_state_upgrade_2";
        EXPECT_STREQ(s.attribute("Animation").value(),
            drives ? "Models/bridge_caravan_drive.anim" : "Models/bridge_caravan_close.anim")
            << id;
        EXPECT_EQ(s.attribute("anim_loop").as_bool(), drives) << id;
    }
}

// Every file any element names (pictures, hover, pressed and disabled looks, meshes, animations,
// fonts) lies in the data tree the build makes.
TEST_F(SampleBridgeTest, EveryFileItNamesIsInTheDataTree) {
    std::vector<std::string> missing;
    int named = 0;
    const std::function<void(pugi::xml_node)> walk = [&](pugi::xml_node _node) {
        for (pugi::xml_attribute a : _node.attributes()) {
            const std::string key = a.name();
            if (key != "Picture" && key != "Mesh" && key != "Animation" && key != "Font" && key != "Texture" &&
                key.rfind("texture_", 0) != 0)
                continue;
            ++named;
            if (!std::filesystem::exists(kData / a.value())) missing.push_back(a.value());
        }
        for (pugi::xml_node c : _node.children()) walk(c);
    };
    walk(m_bridge);
    EXPECT_GT(named, 100);
    EXPECT_TRUE(missing.empty()) << missing.front();
}

// The closing runs from the open cover to the closed one and is held there: its length one second,
// as the caravan's look says, so the closed caravan stands on the animation's last frame.
TEST_F(SampleBridgeTest, TheCaravansClosingAndDriveAreTheWritersFiles) {
    for (const char* file : {"bridge_caravan_close.anim", "bridge_caravan_drive.anim"}) {
        const std::string bytes = TestSupport::readFile(kData / "Models" / file);
        Engine::cAnimation animation(file, bytes.data(), bytes.size());
        EXPECT_EQ(animation.getBones().size(), 7u) << file;
        EXPECT_FLOAT_EQ(animation.getDuration(), 1.0f) << file;
    }
    EXPECT_FLOAT_EQ(m_bridge.child("Caravan").attribute("anim_length").as_float(), 1.0f);
}

// The tooltip: the cargo and the price lists with their texts, and the plans still to buy, one
// icon for each product id 0 to 33, each its own picture.
TEST_F(SampleBridgeTest, TheTooltipListsEveryProductsPlan) {
    const pugi::xml_node tip = m_bridge.child("Tip");
    for (const char* part : {"Cargo", "CargoText", "Price", "PriceText", "PriceListExt"})
        EXPECT_TRUE(tip.child(part)) << part;
    std::set<std::string> icons;
    int items = 0;
    for (pugi::xml_node item : tip.child("PriceListExt").child("Prices").children("Item")) {
        icons.insert(item.child("Icon").attribute("Picture").value());
        ++items;
    }
    EXPECT_EQ(items, 34);
    EXPECT_EQ(icons.size(), 34u);
    EXPECT_TRUE(icons.count("Textures/Level/Plans/plan_0.png"));
    EXPECT_TRUE(icons.count("Textures/Level/Plans/plan_33.png"));
    // The flag's tooltip text goes to its panel's second view, the first of its texts.
    EXPECT_TRUE(m_bridge.child("Flag").child("Tip").child("Image"));
    EXPECT_TRUE(m_bridge.child("Flag").child("Tip").child("Texts").first_child());
}

TEST_F(SampleBridgeTest, ItsTextsAndSoundsAreThere) {
    pugi::xml_document strings, sounds;
    ASSERT_TRUE(strings.load_file((kData / "GameStrings.xml").c_str()));
    ASSERT_TRUE(sounds.load_file((kData / "Sounds" / "GameSounds.xml").c_str()));
    for (const char* id : {"loading", "sending", "load_caravan", "send_caravan", "caravan_ready", "golden_flag",
             "silver_flag", "blue_flag"})
        EXPECT_TRUE(strings.child("GameStrings").child("Strings").find_child_by_attribute("s", "id", id)) << id;
    for (const char* id : {"btn_hovered", "caravan_load", "gold_fanfar", "silver_fanfar", "gold_missed",
             "silver_missed", "new_resource", "wrong_action"})
        EXPECT_TRUE(sounds.select_node(("//Sound[@id='" + std::string(id) + "']").c_str())) << id;
}

} // namespace
