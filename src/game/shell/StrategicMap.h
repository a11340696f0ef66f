// The world map, as far as the levels can be reached without their own screens: a button per level
// of "GameUI/Strategic/StrategicMap.xml" that starts it on the level screen, with the centre and
// scale the level screen zooms from, a caption listing the levels with a saved state, and the
// main-menu button that saves and leads back to the main menu. Its own zoom, the medal flags and
// the previous levels are only recorded, and whether every level is open is answered as a test sets it.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/math/Vector2.h"
#include "engine/ui/AnimButton.h"
#include "engine/ui/Back.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/TextLine.h"
#include "engine/ui/ViewHandle.h"

#include <cstddef>
#include <vector>

class cStrategicMap : public Engine::cBack, public Engine::cSingleton<cStrategicMap> {
public:
    using cCaptionButton = Engine::cTextButtonT<Engine::cAnimButton, Engine::cTextLine>;
    static constexpr const char* DOCUMENT = "GameUI/Strategic/StrategicMap.xml";

    // Reads the document, then creates the level screen under the game object, hidden, disabled
    // and out of the absolute processing. A second world map throws "Object already exist.".
    explicit cStrategicMap(Engine::cView* _parent);
    ~cStrategicMap() noexcept override;

    // The background keys; "MainMenuButton" and "MapCaptionText" into their views; one node per
    // child of "LevelNodes", each read from "NodeButton", standing at its "position" and labelled
    // with its level number from "NumberPrototype".
    void loadXML(Engine::iXML* _xml_doc) override;

    // Opens the level ("LevelOpen" and the level), makes it "CurrentLevel" and starts it on the
    // level screen with the replay flag. A level that cannot be built leaves both as they were.
    void startLevel(Int _level, Bool _replay);
    // The nodes shown and enabled, the caption listing the levels with a saved state.
    void updateView();
    // Shows or hides the nodes, the main-menu button and the caption.
    void showUI(Bool _show);
    // The medal flags of a level just left; recorded.
    void updateLevelFlags(Int _level);
    // Whether each of the first count levels is open with a best mark of at least the minimum.
    // The nodes keep no marks yet: the answer is the one a test set (false until set), and every
    // question is recorded.
    static Bool isAllLevelsOpened(Int _min_mark, Int _count);
    struct sOpenedQuestion {
        Int minMark = 0;
        Int count = 0;
    };
    static void setAllLevelsOpenedAnswer(Bool _answer);
    // The latest questions (at most MAX_EFFECT_CALLS), oldest first.
    static const std::vector<sOpenedQuestion>& getOpenedQuestions();
    // The answer false and no question asked.
    static void resetAllLevelsOpened();
    // The level the node of the current level was opened from; a level without a node keeps none.
    void setPreviousLevel(Int _current_level, Int _prev_level);
    Int getPreviousLevel(Int _level) const;

    // The zoom centre ("effect_center", default (0, 0)) and scale ("initial_scale_factor", default
    // 0.05) of a level's node; false for a level without a node.
    Bool getNodeEffect(Int _level, Engine::Vector2& _center, Float& _scale) const;

    // The world map's own zoom while the level screen zooms; recorded.
    void setEffectBegin(Float _time, const Engine::Vector2& _center, Float _scale);
    void rollEffect(Float _dt, Bool _increase);
    void restoreOriginalSizes();
    enum class eEffectCall { Begin, Roll, Restore };
    struct sEffectCall {
        eEffectCall call = eEffectCall::Begin;
        Float time = 0;   // the begin's time, the roll's step
        Engine::Vector2 center;
        Float scale = 0;
        Bool increase = false;
    };
    // The latest calls (at most MAX_EFFECT_CALLS), oldest first; the flags' levels likewise.
    static constexpr std::size_t MAX_EFFECT_CALLS = 4096;
    const std::vector<sEffectCall>& getEffectCalls() const { return m_effectCalls; }
    void clearEffectCalls() { m_effectCalls.clear(); }
    const std::vector<Int>& getLevelFlagCalls() const { return m_levelFlagCalls; }

    // The click of every node: the level is the node's user word.
    static void onStartLevel(Engine::cView* _node);
    // Writes the profile save file, discards the game menu, the world map and the game object and
    // leads through the main-menu loading screen to a new main menu.
    static void onMainMenu(Engine::cView* _button = nullptr);
    static void showMainMenu();

    std::size_t getNodeCount() const { return m_nodes.size(); }
    cCaptionButton* getNode(std::size_t _index) const {
        return _index < m_nodes.size() ? m_nodes[_index].get() : nullptr;
    }
    cCaptionButton* getMainMenuButton() const { return m_mainMenuButton.get(); }
    Engine::cTextLine* getCaption() const { return m_caption.get(); }

private:
    Engine::cViewHandle<cCaptionButton> m_mainMenuButton;
    Engine::cViewHandle<Engine::cTextLine> m_caption;
    std::vector<Engine::cViewHandle<cCaptionButton>> m_nodes;
    // What each node keeps beside its button, by level.
    struct sNodeInfo {
        Engine::Vector2 effectCenter;
        Float initialScaleFactor = 0.05f;
        Int prevLevel = -1;
    };
    std::vector<sNodeInfo> m_nodeInfo;
    std::vector<sEffectCall> m_effectCalls;
    std::vector<Int> m_levelFlagCalls;
    void recordEffectCall(const sEffectCall& _call);
    // The caption's text as the document gives it; the saved levels follow it.
    WString m_captionText;
};
