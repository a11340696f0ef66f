// The bridge tests' tiny level: a screen-sized level whose bridge reads a prototype of the test's own
// (the pieces' widths, the caravan's looks by level with its closing look, the gates' looks, the
// goods pictures, the flags, the bar and the clocks), standing on its way point with its cargo
// records, times and next level; optionally a warehouse joined to it by a road. With the game's
// texts, the tutorial, the award manager and a sound table that plays only the ids a test listens for.
//
//   prototype ....... sBridgeProto, prototype (SetUp writes the default one)
//   the level ....... sBridgeSpec (sBridgeCargo, bridgeCargo), placeBridge, enterWith (the bridge alone or joined to a warehouse)
//   handles ......... bridge, tutorial, requestsOf, text
//   sounds .......... hearOnly, plays
#pragma once

#include "engine/core/Strings.h"
#include "game/buildings/Bridge.h"
#include "game/services/AwardManager.h"
#include "game/services/GameSounds.h"
#include "game/services/GameStrings.h"
#include "game/services/TutorialManager.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

// Goods by type: money, food, wood, stone, iron.
inline sResourceCargo bridgeCargo(Int _money, Int _food, Int _wood, Int _stone, Int _iron) {
    sResourceCargo out;
    out[0] = _money;
    out[1] = _food;
    out[2] = _wood;
    out[3] = _stone;
    out[4] = _iron;
    return out;
}

// What the test's bridge prototype carries.
struct sBridgeProto {
    Float speed = 100;
    Float margin = 0;
    Float gatesWidth = 40;
    Float tileWidth = 40;
    Float farWidth = 60;
    Float pieceHeight = 16;
    Float baseHeight = 12;
    Float pitch = 0; // degrees, of the caravan and the tile prototype
    Int cargoLevels = 4;
    // Seconds of the caravan's closing look.
    Float closingLength = 0.5f;
    // False leaves every part's element out: the parts stay as constructed.
    Bool parts = true;
};

// One cargo record: its price and its men.
struct sBridgeCargo {
    sResourceCargo price;
    Int men = 1;
};

// The bridge's element in the level file.
struct sBridgeSpec {
    Vector2 at{600, 300};
    Float degrees = 0;
    Float gold = 180;
    Float silver = 300;
    Int next = 1;
    Int number = 0;
    // The three records of the shipped level 0: food 5 and wood 5; money 50 and stone 5; none.
    std::vector<sBridgeCargo> records = {
        {bridgeCargo(0, 5, 5, 0, 0), 1}, {bridgeCargo(50, 0, 0, 5, 0), 1}, {sResourceCargo(), 1}};
};

class cBridgeLevel : public cTinyLevel {
protected:
    void SetUp() override {
        // The game's texts, which the level's data set leaves out.
        for (const char* name : {"GameStrings.xml", "YesNoStrings.xml"})
            std::filesystem::copy(std::filesystem::path(QUORVIN_DATA_DIR) / name, root() / name,
                std::filesystem::copy_options::overwrite_existing);
        m_dataDirs.push_back("Awards");
        cTinyLevel::SetUp();
        m_size = Vector2(800, 600);
        prototype(sBridgeProto());
        if (!cAwardManager::instance()) new cAwardManager();
        cAwardManager::instance()->reset();
        if (!cGameStrings::instance()) m_strings = std::make_unique<cGameStrings>();
        if (!cTutorialManager::instance()) startTutorial();
    }
    void TearDown() override {
        cTinyLevel::TearDown();
        m_strings.reset();
    }

    // ---- the prototype ----------------------------------------------------------------------------

    // The pieces' hover and disabled pictures, each its own.
    static constexpr const char* PIECE_LOOKS =
        " texture_hover='Textures/card.png' texture_pressed='Textures/card.png' texture_disabled='Textures/grey.jpg'";

    // The prototype "GameLogic/Bridge.xml" of the data root, read by every bridge made after. Each
    // kind of piece has its own picture; every look the bridge names is there.
    void prototype(const sBridgeProto& _proto) {
        std::ofstream out(root() / "GameLogic" / "Bridge.xml", std::ios::trunc);
        out << "<Bridge size='64,32' ellipse_a='30' ellipse_b='15' Picture='Textures/solid.png' speed='" << _proto.speed
            << "' caravan_angle='180' screen_margin='" << _proto.margin << "' cargo_tip_offset='0,-40'"
            << " cargo_levels_amount='" << _proto.cargoLevels << "'>";
        out << "<States><State id='normal' Picture='Textures/solid.png'/>";
        for (const char* level : {"0", "1", "2"}) {
            out << "<State id='wait_state_upgrade_" << level << "' Picture='Textures/card.png'/>";
            out << "<State id='wait_state_upgrade_" << level << "_closing' Picture='Textures/card.png' anim_length='"
                << _proto.closingLength << "' anim_loop='0'/>";
        }
        for (const char* gates : {"bridge_left_open", "bridge_left_closed"})
            out << "<State id='" << gates << "' Picture='Textures/mask.png'/>";
        for (Int k = 0; k < _proto.cargoLevels; ++k)
            out << "<State id='cargo_" << k << "' Picture='Textures/grey.jpg'/>";
        for (const char* flag : {"golden_flag", "silver_flag", "blue_flag"})
            out << "<State id='" << flag << "' Picture='Textures/solid.png' anim_length='1'/>";
        out << "</States>";
        if (_proto.parts) {
            out << "<Caravan Visible='1' Enable='1' Picture='Textures/card.png' size='30,20' pitch='" << _proto.pitch
                << "'/>"
                << "<Flag Visible='1' Enable='1' Picture='Textures/solid.png' size='16,24' position='0,-40'/>"
                << "<BridgeLeft Visible='1' Enable='1' Picture='Textures/mask.png'" << PIECE_LOOKS << " size='"
                << _proto.gatesWidth << "," << _proto.pieceHeight << "' pitch='" << _proto.pitch << "'/>"
                << "<BridgeTile Visible='1' Enable='1' Picture='Textures/mask.png'" << PIECE_LOOKS << " size='"
                << _proto.tileWidth << "," << _proto.pieceHeight << "' pitch='" << _proto.pitch << "'/>"
                << "<BridgeRight Visible='1' Enable='1' Picture='Textures/mask.png'" << PIECE_LOOKS << " size='"
                << _proto.farWidth << "," << _proto.pieceHeight << "' pitch='" << _proto.pitch << "'/>"
                << "<BridgeBase Visible='1' Enable='1' Picture='Textures/grey.jpg' size='10," << _proto.baseHeight
                << "'/>"
                << "<TimeProgress Visible='1' Enable='1' Picture='Textures/solid.png' size='40,4' position='0,-56'/>"
                << "<Clock Visible='1' Enable='1' Localized='0' Font='Fonts/main.fnt' Texture='Fonts/main.dds'"
                << " position='0,-64' size='60,16' Color='FFFFFF'/>"
                << "<DbgClock Visible='0' Enable='1' Localized='0' Font='Fonts/main.fnt' Texture='Fonts/main.dds'"
                << " position='0,-80' size='60,16' Color='FFFFFF'/>"
                << "<Goods Visible='1' Enable='1' Picture='Textures/grey.jpg' size='20,10'/>";
        }
        out << "<CargoProgress Visible='0' Enable='1' Picture='Textures/solid.png' size='64,4' Side='1'/>"
            << "<Progress Visible='0' Enable='1' Picture='Textures/solid.png' size='64,4' Side='1'/>"
            << "</Bridge>";
    }

    // ---- the level --------------------------------------------------------------------------------

    // The bridge's element on a point "B" of its own at the spec's position.
    void placeBridge(const sBridgeSpec& _spec) {
        point("B", _spec.at);
        std::ostringstream attributes;
        attributes << "BridgeNumber='" << _spec.number << "' Angle='" << _spec.degrees << "' GoldTime='" << _spec.gold
                   << "' SilverTime='" << _spec.silver << "' NextLevel='" << _spec.next << "'";
        static const char* const KEYS[] = {"Money", "Food", "Wood", "Stone", "Iron"};
        std::ostringstream records;
        records << "<Upgrades>";
        for (std::size_t k = 0; k < _spec.records.size(); ++k) {
            records << "<Upgrade UpgradeNumber='" << k << "' MenAmount='" << _spec.records[k].men << "'";
            for (Int type = 0; type < sResourceCargo::COUNT; ++type)
                if (_spec.records[k].price[type] != 0)
                    records << " " << KEYS[type] << "='" << _spec.records[k].price[type] << "'";
            records << "/>";
        }
        records << "</Upgrades>";
        buildingElement("bridge", OT_BRIDGE, "B", attributes.str(), records.str());
    }
    // The level with its bridge, entered. With a stock, the bridge is joined to the player's
    // network: a warehouse "wh" holding the stock on a point "W" 200 to the left of the bridge, a
    // start point on "S" 200 further left, roads S–W and W–B. Without, the start point stands apart.
    void enterWith(const sBridgeSpec& _spec = sBridgeSpec(), const sResourceCargo* _stock = nullptr) {
        placeBridge(_spec);
        if (_stock) {
            point("W", Vector2(_spec.at.x - 200, _spec.at.y));
            point("S", Vector2(_spec.at.x - 400, _spec.at.y));
            store("wh", OT_WAREHOUSE, "W", *_stock);
            startPoint("S");
            arc("S", "W");
            arc("W", "B");
        }
        enter();
        ASSERT_NE(bridge(), nullptr);
    }

    // ---- handles ----------------------------------------------------------------------------------

    cBridge* bridge() const { return dynamic_cast<cBridge*>(building("bridge")); }
    cTutorialManager& tutorial() const { return *cTutorialManager::instance(); }
    // The requests to show that tip, oldest first.
    std::vector<cTutorialManager::sShowRequest> requestsOf(Int _tip) const {
        std::vector<cTutorialManager::sShowRequest> out;
        for (const cTutorialManager::sShowRequest& request : tutorial().getShowRequests())
            if (request.tip == _tip) out.push_back(request);
        return out;
    }
    // The game's text of that id.
    static WString text(const char* _id) { return cGameStrings::text(_id); }

    // ---- sounds -----------------------------------------------------------------------------------

    // Only the sounds of these ids play from now on (each a short sample): a test counts the
    // channels started to tell whether one of them played.
    void hearOnly(const std::vector<std::string>& _ids) {
        std::string entries;
        for (const std::string& id : _ids) entries += "<Sound id='" + id + "' path='Sounds/click.wav'/>";
        cGameSounds::instance()->loadXML(parseXml("<GameSounds><Sounds>" + entries + "</Sounds></GameSounds>").get());
        m_sounds->getMixer().stopAll();
    }
    // Whether the action played the sound of that id (whatever else it played).
    bool plays(const std::string& _id, const std::function<void()>& _action) {
        hearOnly({_id});
        const std::size_t before = playing();
        _action();
        return playing() > before;
    }

    std::unique_ptr<cGameStrings> m_strings;
};

} // namespace TestSupport
