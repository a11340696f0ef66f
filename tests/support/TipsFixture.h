// The tooltip's tests: the widget fixture with the tutorial, the game texts and a level screen whose
// stock a test sets, frames of 0.125 s, and the panel element the tests read: a background 100 × 60,
// the four corner frames as four pictures, a cargo list of five resources and men, a price list of
// the same, an extended list of three, the two texts and one extra text line.
#pragma once

#include "game/level/TacticMap.h"
#include "game/services/GameStrings.h"
#include "game/services/TutorialManager.h"
#include "support/LevelMen.h"
#include "support/WidgetFixture.h"

#include <filesystem>
#include <memory>
#include <string>

namespace TestSupport {

// The corner frames' pictures, in corner order: up left, up right, down left, down right.
inline const char* const kCornerPictures[4] = {
    "Textures/card.png", "Textures/mask.png", "Textures/grey.jpg", "Textures/solid.png"};

// A list element of that tag with n items; the list itself draws nothing (size 0).
inline std::string tipList(const std::string& _tag, Int _items, const std::string& _attributes = "") {
    std::string out = "<" + _tag + " Visible='1' Enable='1' size='0,0' " + _attributes + "><Prices>";
    for (Int k = 0; k < _items; ++k) {
        out += "<P Visible='1' Enable='1' position='" + std::to_string(20 * k) +
            ",0' deep='61'><Icon Visible='1' Enable='1' size='16,16' position='-10,0' deep='61' "
            "Picture='Textures/card.png' anim_columns='4' frames_count='4' frame_disabled='2' frame_normal='0' "
            "frame_hover='0' frame_pressed='0'/></P>";
    }
    return out + "</Prices></" + _tag + ">";
}

// The "Tip" element with these attributes and this much inside besides the standard views.
inline std::string tipElement(const std::string& _attributes = "WaitTime='0.5' TipsAlphaChangeTime='0.25'",
    Int _cargoItems = 6, Int _priceItems = 6, Int _extItems = 3) {
    std::string out = "<Tip " + _attributes + ">";
    out += "<Image Visible='1' Enable='1' Picture='Textures/solid.png' size='100,60' position='0,0' deep='60'/>";
    const char* corners[4] = {"UpLeftImage", "UpRightImage", "DownLeftImage", "DownRightImage"};
    for (Int k = 0; k < 4; ++k) out += std::string("<") + corners[k] + " Picture='" + kCornerPictures[k] + "'/>";
    out += tipList("Cargo", _cargoItems, "position='0,-10' deep='61'");
    out += "<CargoText Visible='1' Enable='1' position='0,-20' deep='61' Localized='0'/>";
    out += tipList("Price", _priceItems, "position='0,10' deep='61'");
    out += "<PriceText Visible='1' Enable='1' position='0,20' deep='61' Localized='0'/>";
    out += tipList("PriceListExt", _extItems, "position='0,30' deep='61'");
    out += "<Texts><T Visible='1' Enable='1' position='0,-25' deep='62' Localized='0' String='tip'/></Texts>";
    return out + "</Tip>";
}

// A buy button's element at that place, 40 × 40, with the panel inside.
inline std::string tipButton(Float _x, Float _y, const std::string& _tip = tipElement()) {
    return "<B Visible='1' Enable='1' position='" + std::to_string(_x) + "," + std::to_string(_y) +
        "' size='40,40' deep='10' Picture='Textures/card.png' anim_columns='4' frames_count='4' frame_disabled='0' "
        "frame_normal='1' frame_hover='2' frame_pressed='3'>" +
        _tip + "</B>";
}

class cTipsFixture : public cWidgetFixture {
protected:
    void SetUp() override {
        const std::filesystem::path data = QUORVIN_DATA_DIR;
        for (const char* name : {"GameStrings.xml", "YesNoStrings.xml"})
            std::filesystem::copy(data / name, root() / name);
        // A level screen of no views whose stock and men the tests set, and the level's empty
        // control panel and game menu.
        writeFile(root() / "GameUI/TacticMap.xml", "<L/>");
        writeFile(root() / "GameUI/ControlPanel.xml", "<C/>");
        writeFile(root() / "UI/GameMenu.xml", "<G/>");
        m_dataDirs.push_back("Tutorial");
        // The men of the level's count carry the dust of road building.
        m_dataDirs.push_back("Effects");
        m_dataDirs.push_back("Textures/Effects");
        cWidgetFixture::SetUp();
        m_strings = std::make_unique<cGameStrings>();
        // Views, deleted with the others when the test ends.
        m_tutorial = new cTutorialManager();
        m_level = new cTacticMap();
        m_screen = make<Engine::cView>("<S Visible='1' Enable='1'/>");
    }
    void TearDown() override {
        cWidgetFixture::TearDown();
        m_strings.reset();
    }

    void step(Int _frames = 1) {
        for (Int k = 0; k < _frames; ++k) frame(125);
    }
    // The cursor moves there, one frame of 0.125 s.
    void cursorTo(Float _x, Float _y) {
        Engine::UI::getCursorPosition() = Vector2(_x, _y);
        Platform::Headless::input().mouseMove(1, 0);
        step();
    }
    void pressAt() {
        Platform::Headless::input().mouseButton(0, true);
        step();
    }
    void releaseAt() {
        Platform::Headless::input().mouseButton(0, false);
        step();
    }
    // The alpha the last frame drew the 100-wide background with, -1 when it was not drawn.
    Float drawnPanelAlpha() {
        const std::vector<Engine::sSpriteVertex> vertices = drawnVertices();
        for (std::size_t k = 0; k + 3 < vertices.size(); k += 4) {
            if (vertices[k + 1].x - vertices[k].x == 100) return static_cast<Float>(vertices[k].color >> 24) / 255.0f;
        }
        return -1;
    }
    // The centre at which the last frame drew the background.
    Vector2 drawnPanelCentre() {
        const std::vector<Engine::sSpriteVertex> vertices = drawnVertices();
        for (std::size_t k = 0; k + 3 < vertices.size(); k += 4) {
            if (vertices[k + 1].x - vertices[k].x == 100) {
                return Vector2((vertices[k].x + vertices[k + 3].x) / 2, (vertices[k].y + vertices[k + 3].y) / 2);
            }
        }
        return Vector2(-1, -1);
    }
    void setStock(const sResourceCargo& _stock, Int _men) {
        m_level->setGlobalCargo(_stock);
        setLevelMen(*m_level, _men);
    }

    std::unique_ptr<cGameStrings> m_strings;
    cTutorialManager* m_tutorial = nullptr;
    cTacticMap* m_level = nullptr;
    Engine::cView* m_screen = nullptr;
};

} // namespace TestSupport
