// TinyLevel for the start point: a level the size of the screen whose start point reads a prototype
// of the test's own (speed, margin, the pieces' widths, the caravan's pitch), entered with the
// caravan still to drive; the tutorial, the sounds a test listens for, the pieces and the drive.
#pragma once

#include "engine/ui/Picture.h"
#include "engine/ui/UI.h"
#include "game/buildings/StartPoint.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/TutuorialBackButton.h"
#include "game/level/Utils.h"
#include "game/services/GameSounds.h"
#include "game/services/TutorialManager.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace TestSupport {

class cStartPointLevel : public cTinyLevel {
public:
    // What the test's start point prototype carries.
    struct sProto {
        std::string speed = "50"; // "" leaves "speed" out
        Float margin = 0;
        Float backWidth = 40;
        Float tileWidth = 40;
        Float caravanPitch = 0; // degrees
    };

protected:
    void SetUp() override {
        cTinyLevel::SetUp();
        m_size = Vector2(800, 600);
        m_caravanAtOnce = false;
        if (!cTutorialManager::instance()) startTutorial();
    }

    // The prototype "GameLogic/StartPoint.xml" of the data root, read by every start point made after.
    void prototype(const sProto& _proto) {
        std::ofstream out(root() / "GameLogic" / "StartPoint.xml", std::ios::trunc);
        out << "<StartPoint size='48,48' ellipse_a='20' ellipse_b='10' Picture='Textures/solid.png'"
            << (_proto.speed.empty() ? "" : " speed='" + _proto.speed + "'") << " caravan_angle='180' screen_margin='"
            << _proto.margin << "'>"
            << "<States><State id='init_state' Picture='Textures/card.png'/>"
            << "<State id='normal_state' Picture='Textures/grey.jpg'/></States>"
            << "<Caravan Visible='1' Enable='1' Picture='Textures/card.png' size='30,20' pitch='" << _proto.caravanPitch
            << "'/>"
            << "<BridgeRight Visible='1' Enable='1' Picture='Textures/solid.png' size='" << _proto.backWidth << ",16'/>"
            << "<BridgeTile Visible='1' Enable='1' Picture='Textures/solid.png' size='" << _proto.tileWidth << ",16'/>"
            << "<BridgeBase Visible='1' Enable='1' Picture='Textures/grey.jpg' size='10,12'/>"
            << "</StartPoint>";
    }

    // The level with its start point on "S" at that position holding those goods, its bridge at that
    // angle in degrees, its men and previous level; entered, the caravan setting out.
    void enterWith(Vector2 _at, Float _degrees, Int _men = 0, Int _prev_level = -1, const sResourceCargo& _stock = {},
        Int _capacity = 100) {
        point("S", _at);
        startPoint("S", _stock, _men, 8, _capacity);
        enter();
        cStartPoint* s = start();
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(tacticMap()->getScrollOffset(), 0);
        // The level file's angle and previous level, as the bridge is laid when the level starts.
        s->setBridgeAngle(_degrees * 0.017453292f);
        s->setPrevLevel(_prev_level);
        s->stretchBridge();
        s->updateView(false);
    }

    cStartPoint* start() const { return tacticMap()->getStartPoint(); }
    cTutorialManager& tutorial() const { return *cTutorialManager::instance(); }
    std::vector<cTutorialManager::sShowRequest> requestsOf(Int _tip) const {
        std::vector<cTutorialManager::sShowRequest> out;
        for (const cTutorialManager::sShowRequest& request : tutorial().getShowRequests())
            if (request.tip == _tip) out.push_back(request);
        return out;
    }
    // Only the sounds of these ids play from now on: a test counts the channels started.
    void hearOnly(const std::vector<std::string>& _ids) {
        std::string entries;
        for (const std::string& id : _ids) entries += "<Sound id='" + id + "' path='Sounds/click.wav'/>";
        cGameSounds::instance()->loadXML(parseXml("<GameSounds><Sounds>" + entries + "</Sounds></GameSounds>").get());
        m_sounds->getMixer().stopAll();
    }
    // Frames until the start point's men are born; false when they are not within the count.
    Bool untilBorn(Int _most) {
        for (Int k = 0; k < _most && start()->getMenBorn() == 0; ++k)
            if (!frame()) return false;
        return start()->getMenBorn() == 1;
    }
    static Bool finite(const Vector2& _v) { return std::isfinite(_v.x) && std::isfinite(_v.y); }
    // The tile prototype's projected length along a bridge of that angle, as the start point lays it.
    Float tileLength() const {
        const Vector2 n(std::cos(start()->getBridgeAngle()), std::sin(start()->getBridgeAngle()));
        const Float pitch = start()->getCaravan()->getPitch();
        const Float yaw = std::atan2((1 + std::sin(pitch)) * n.y, n.x);
        return cUtils::getProjectedLength(start()->getTilePrototype()->getSize().x, yaw, pitch, 1);
    }
};

} // namespace TestSupport
