// The mill tests' tiny level: every mill kind reads the test mill's prototype (six levels, its
// unload button, ticks and crew places, tests/fixtures/buildings/Mill.xml), with the game's texts,
// the tutorial, the award manager and a sound table that plays only the ids a test listens for.
#pragma once

#include "engine/core/Strings.h"
#include "game/buildings/Mill.h"
#include "game/interface/ScaleOscillator.h"
#include "game/interface/Tips.h"
#include "game/interface/UpgradeButton.h"
#include "game/services/AwardManager.h"
#include "game/services/GameSounds.h"
#include "game/services/GameStrings.h"
#include "game/services/TutorialManager.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

class cMillLevel : public cTinyLevel {
protected:
    void SetUp() override {
        // The game's texts, which the level's data set leaves out.
        for (const char* name : {"GameStrings.xml", "YesNoStrings.xml"})
            std::filesystem::copy(std::filesystem::path(QUORVIN_DATA_DIR) / name, root() / name,
                std::filesystem::copy_options::overwrite_existing);
        m_dataDirs.push_back("Awards");
        cTinyLevel::SetUp();
        for (const char* kind : {"FoodMill", "WoodMill", "StoneMill", "IronMill"})
            std::filesystem::copy(std::filesystem::path(QUORVIN_FIXTURES) / "buildings/Mill.xml",
                root() / "GameLogic" / (std::string(kind) + ".xml"), std::filesystem::copy_options::overwrite_existing);
        if (!cAwardManager::instance()) new cAwardManager();
        cAwardManager::instance()->reset();
        if (!cGameStrings::instance()) m_strings = std::make_unique<cGameStrings>();
        if (!cTutorialManager::instance()) startTutorial();
    }
    void TearDown() override {
        cTinyLevel::TearDown();
        m_strings.reset();
    }

    cMill* millOf(const std::string& _name) const { return dynamic_cast<cMill*>(building(_name)); }
    cTutorialManager& tutorial() const { return *cTutorialManager::instance(); }
    // The requests to show that tip, oldest first.
    std::vector<cTutorialManager::sShowRequest> requestsOf(Int _tip) const {
        std::vector<cTutorialManager::sShowRequest> out;
        for (const cTutorialManager::sShowRequest& request : tutorial().getShowRequests())
            if (request.tip == _tip) out.push_back(request);
        return out;
    }

    // Only the sounds of these ids play from now on (each a short sample): a test counts the
    // channels started to tell whether one of them played.
    void hearOnly(const std::vector<std::string>& _ids) {
        std::string entries;
        for (const std::string& id : _ids) entries += "<Sound id='" + id + "' path='Sounds/click.wav'/>";
        cGameSounds::instance()->loadXML(parseXml("<GameSounds><Sounds>" + entries + "</Sounds></GameSounds>").get());
    }
    // Whether the action played the sound of that id (whatever else it played).
    bool plays(const std::string& _id, const std::function<void()>& _action) {
        hearOnly({_id});
        m_sounds->getMixer().stopAll();
        const std::size_t before = playing();
        _action();
        return playing() > before;
    }

    std::unique_ptr<cGameStrings> m_strings;
};

} // namespace TestSupport
