// TinyLevel for the men's tests: the friendly man's prototype written by the test (his keys, every
// look of a friendly man, each with an animation length of its own, the shadow, the tool and the
// five-item stolen-cargo list), a level whose ambient draws (birds, clouds, idle gestures) are
// switched off so that the men's own draws are the only ones of the generator, the name of the
// look a man or his tool shows, and a log that keeps the trace lines.
#pragma once

#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Control.h"
#include "game/men/Man.h"
#include "support/TinyLevel.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

// A log that keeps its lines, to attach as the level's trace channel.
class cRecordingLog : public Engine::iLog {
public:
    void printf(const char* _format, ...) override {
        char line[1024];
        va_list args;
        va_start(args, _format);
        std::vsnprintf(line, sizeof line, _format, args);
        va_end(args);
        lines.emplace_back(line);
    }
    void printf(const wchar_t*, ...) override { lines.emplace_back("<wide>"); }
    Bool has(const std::string& _line) const { return std::find(lines.begin(), lines.end(), _line) != lines.end(); }

    std::vector<std::string> lines;
};

class cManLevel : public cTinyLevel {
protected:
    using KEYS = std::map<std::string, std::string>;

    void SetUp() override {
        cTinyLevel::SetUp();
        writePrototype(prototype());
    }

    // Every look of a friendly man and the animation length each has in the prototype.
    static const std::vector<std::pair<std::string, Float>>& looks() {
        static const std::vector<std::pair<std::string, Float>> out = [] {
            std::vector<std::pair<std::string, Float>> list;
            Float length = 10;
            for (const char* look : {"wait_no_cargo", "walk_no_cargo", "walk_no_cargo_offroad", "collision",
                     "build_road", "build_road_tool", "upgrade", "upgrade_tool"})
                list.emplace_back(look, length++);
            for (const char* cargo : {"money", "food", "wood", "stone", "iron"}) {
                list.emplace_back(std::string("walk_with_") + cargo, length++);
                list.emplace_back(std::string("walk_with_") + cargo + "_tool", length++);
            }
            list.emplace_back("i_am_free", 0.5f);
            return list;
        }();
        return out;
    }
    static Float lengthOf(const std::string& _look) {
        for (const auto& [look, length] : looks())
            if (look == _look) return length;
        ADD_FAILURE() << "no look " << _look;
        return 0;
    }
    // The keys of the man's root element; an empty value leaves the key out.
    static KEYS defaultKeys() {
        return {{"Visible", "0"}, {"Enable", "1"}, {"AbsoluteEnable", "1"}, {"size", "20,28"}, {"speed_by_road", "10"},
            {"cross_country_speed", "0.5"}, {"speed_with_cargo", "0.8"}, {"walk_animation_speed", "1.5"},
            {"default_capacity", "2"}};
    }
    // The prototype with the keys changed as given and without the looks named.
    static std::string prototype(const KEYS& _changed = {}, const std::vector<std::string>& _without = {}) {
        KEYS keys = defaultKeys();
        for (const auto& [key, value] : _changed) keys[key] = value;
        std::ostringstream out;
        out << "<FriendMan";
        for (const auto& [key, value] : keys)
            if (!value.empty()) out << " " << key << "=\"" << value << "\"";
        out << "><States>";
        for (const auto& [look, length] : looks()) {
            if (std::find(_without.begin(), _without.end(), look) != _without.end()) continue;
            out << "<State id=\"" << look << "\" anim_length=\"" << length << "\"/>";
        }
        out << "</States><Shadow Visible=\"1\" deep=\"1\" size=\"32,16\"/><Tool Visible=\"1\" scale=\"8,4,4\"/>"
               "<StolenCargo Visible=\"1\" Enable=\"1\"><Prices>";
        for (const char* icon : {"money", "food", "wood", "stone", "iron"})
            out << "<Item Visible=\"1\" Enable=\"1\" Localized=\"0\" Font=\"Fonts/main.fnt\" "
                   "Texture=\"Fonts/main.dds\">"
                   "<Icon Visible=\"1\" Enable=\"1\" Picture=\"Textures/Widgets/icon_"
                << icon << ".png\" size=\"24,24\"/></Item>";
        out << "</Prices></StolenCargo></FriendMan>";
        return out.str();
    }
    // The friendly men made from now on read this prototype.
    void writePrototype(const std::string& _xml) {
        Engine::cFileManager::instance()->replaceFile("GameLogic/FriendMan.xml", _xml);
    }

    // The level entered, its ambient draws switched off.
    void enterQuiet() {
        enter();
        m_map->setBirdsEnabled(false);
        m_map->setCloudsEnabled(false);
        cTacticMap::sTuning tuning = m_map->getTuning();
        tuning.manIdleTime = 1e6f;
        m_map->setTuning(tuning);
        m_map->setIdleTimer(1e6f);
    }

    // The look of the man's that the control shows, "" when it shows none of them.
    static std::string lookOf(const cMan& _man, const Engine::cControl& _control) {
        for (const auto& [id, state] : _man.getVisualStates())
            if (!(static_cast<const Engine::cState&>(_control) != state)) return id;
        return "";
    }
    static std::string lookOf(const cMan& _man) { return lookOf(_man, _man); }
};

} // namespace TestSupport
