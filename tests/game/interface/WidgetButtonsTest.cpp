// The buy, upgrade and tile buttons: the picture shown and the sounds for each parent, flag and
// asked state; a greyed button under the mouse; the refresh after a change of the buyable flag; the
// tile's overlay following its angle and size; the copy; the tooltip records handed out; and the
// record's clear.
#include "game/interface/BuyButton.h"
#include "game/interface/TileButton.h"
#include "game/interface/UpgradeButton.h"

#include "support/LevelFixture.h"

#include <functional>
#include <vector>

using namespace Engine;

namespace {

// The callbacks are plain functions without a capture, so they record into this namespace-scope
// list. It outlives a single button and has to be emptied before each sequence that is compared as
// a whole.
std::vector<std::string> g_log;
void logClick(cView*) { g_log.push_back("click"); }
void logHover(cView*) { g_log.push_back("hover"); }
void logPress(cView*) { g_log.push_back("press"); }

// Defined ahead of the two element strings because they append it while they are initialised, and
// namespace-scope objects of one file are initialised in order of definition.
const std::string kSounds = "<Sounds Click='Sounds/click.wav' Hover='Sounds/coin.wav'/>";
// The strip's frames: 0 disabled, 1 normal, 2 hover, 3 pressed.
const std::string kBuy =
    "<B Visible='1' Enable='1' position='100,100' size='40,40' Picture='Textures/card.png' anim_columns='4' "
    "frames_count='4' anim_length='1' frame_disabled='0' frame_normal='1' frame_hover='2' frame_pressed='3'>" +
    kSounds + "</B>";
// A texture per state: normal card, hover solid, pressed mask, disabled grey.
const std::string kOverlay =
    "<B Visible='1' Enable='1' position='100,100' size='40,40' Picture='Textures/card.png' "
    "texture_hover='Textures/solid.png' texture_pressed='Textures/mask.png' texture_disabled='Textures/grey.jpg'>" +
    kSounds + "</B>";

enum class eKind { Buy, Upgrade, Tile };
enum class eParent { None, Plain, Connected, NotConnected };

class WidgetButtonsTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        // The test level objects are targets, whose views the level screen holds.
        startHiddenLevel();
        g_log.clear();
    }
    // A root view or a test level object as the parent the case asks for.
    cView* parent(eParent _parent) {
        // None gives a button without a parent. Plain gives one whose parent is an ordinary view
        // with no connection to ask about, which has to count as connected.
        switch (_parent) {
            case eParent::None: return nullptr;
            case eParent::Plain: return make<cView>("<P Visible='1' Enable='1'/>");
            case eParent::Connected:
            case eParent::NotConnected: {
                // The object sits far from the buttons. A button under it still answers the mouse
                // at 100,100, so the parent's position does not shift the child.
                auto* object =
                    make<TestSupport::cTestLevelObject>("<L Visible='1' Enable='1' position='600,500' size='10,10'/>");
                object->setPlayerConnected(_parent == eParent::Connected);
                return object;
            }
        }
        return nullptr;
    }
    // The flag is set after loading, so loading itself runs with the flag's default. For the buy
    // button the setter leaves the picture alone, so a caller must ask for a state, refresh or
    // move the mouse before judging the look.
    cButtonPrototype* button(eKind _kind, cView* _parent, Bool _flag) {
        switch (_kind) {
            case eKind::Buy: {
                auto* b = make<cBuyButton>(kBuy, _parent);
                b->setBuyable(_flag);
                return b;
            }
            case eKind::Upgrade: {
                auto* b = make<cUpgradeButton>(kOverlay, _parent);
                b->setUsable(_flag);
                return b;
            }
            case eKind::Tile: {
                auto* b = make<cTileButton>(kOverlay, _parent);
                b->setUsable(_flag);
                return b;
            }
        }
        return nullptr;
    }
    // The state whose look the button shows: the frame of a buy button, the texture of the others.
    Int shown(eKind _kind, cButtonPrototype* _button) {
        // The element numbers its frames in the same order as the results below, so the raw frame
        // index is already the answer: frame 2 is hover, as is the hover texture of the other
        // kinds.
        if (_kind == eKind::Buy) return static_cast<Int>(_button->getCurrentFrame());
        // This unchecked cast holds for the upgrade and tile buttons only, so the buy button has
        // to return before it.
        auto* b = static_cast<cButton*>(_button);
        iResource* picture = b->getPicture();
        // Textures are compared by pointer, and the first match wins. That works because the
        // element names a different file for each state; two states sharing a texture would both
        // report the lower number. A picture that matches none gives -1, which no case expects.
        if (picture == b->getDisabledTexture()) return 0;
        if (picture == b->getNormalTexture()) return 1;
        if (picture == b->getHoverTexture()) return 2;
        if (picture == b->getPressedTexture()) return 3;
        return -1;
    }
};

TEST_F(WidgetButtonsTest, TheLookAndTheSoundsFollowTheFlagAndForTheUpgradeButtonTheParentsConnection) {
    // The expected state is the asked one only if nothing greys the button. An upgrade button with
    // its flag true, asked for Hover, shows 2 under a connected parent but 0 without sounds under
    // one that is not connected. The tile button with the same flag and unconnected parent still
    // shows 2.
    const struct {
        eKind kind;
        eParent parent;
        Bool flag; // buyable or usable
        eButtonState asked;
        Int shownState;
        Bool sounds;
    } cases[] = {
        {eKind::Buy, eParent::None, true, eButtonState::Hover, 2, true},
        {eKind::Buy, eParent::None, true, eButtonState::Pressed, 3, true},
        {eKind::Buy, eParent::None, false, eButtonState::Hover, 0, false},
        {eKind::Buy, eParent::None, false, eButtonState::Pressed, 0, false},
        {eKind::Buy, eParent::NotConnected, true, eButtonState::Normal, 1, true}, // the connection means nothing to it
        {eKind::Upgrade, eParent::None, true, eButtonState::Hover, 2, true},
        {eKind::Upgrade, eParent::Plain, true, eButtonState::Hover, 2, true},
        {eKind::Upgrade, eParent::Connected, true, eButtonState::Pressed, 3, true},
        {eKind::Upgrade, eParent::NotConnected, true, eButtonState::Hover, 0, false},
        {eKind::Upgrade, eParent::NotConnected, true, eButtonState::Normal, 0, false},
        {eKind::Upgrade, eParent::None, false, eButtonState::Hover, 0, false},
        {eKind::Upgrade, eParent::Connected, false, eButtonState::Normal, 0, false},
        {eKind::Tile, eParent::None, true, eButtonState::Hover, 2, true},
        {eKind::Tile, eParent::NotConnected, true, eButtonState::Hover, 2, true},
        {eKind::Tile, eParent::Connected, false, eButtonState::Hover, 0, false},
        {eKind::Tile, eParent::NotConnected, false, eButtonState::Pressed, 0, false},
    };
    for (const auto& c : cases) {
        // Scoped enums have no stream output, so they are cast to numbers to name the failing
        // case.
        SCOPED_TRACE(::testing::Message()
            << "kind " << static_cast<int>(c.kind) << ", parent " << static_cast<int>(c.parent) << ", flag " << c.flag
            << ", asked " << static_cast<int>(c.asked));
        cButtonPrototype* b = button(c.kind, parent(c.parent), c.flag);
        // The state is asked for directly, without the mouse, so the result depends only on the
        // parent, the flag and the asked state.
        b->setStatePicture(c.asked);
        EXPECT_EQ(shown(c.kind, b), c.shownState);
        EXPECT_EQ(b->getSoundEnabled(), c.sounds);
        // The buy button is left out because the cast to an overlay button would not be valid for
        // it. For the others, 2 and 3 are hover and pressed, so a greyed button asked for Hover
        // must keep its overlay hidden.
        if (c.kind != eKind::Buy) {
            // The tint shows only over a shown hover or press.
            EXPECT_EQ(static_cast<cOverlayButton*>(b)->getOverlay()->getVisible(), c.shownState >= 2);
        }
        b->hide();
        // A button with a parent goes together with that parent; one without is discarded itself.
        discard(b->getParent() ? b->getParent() : b, ENGINE_WHERE);
    }
}

TEST_F(WidgetButtonsTest, AGreyedButtonStillHoversAndClicksSilentlyAndShowsItsStateOnceBuyable) {
    for (eKind kind : {eKind::Buy, eKind::Upgrade, eKind::Tile}) {
        SCOPED_TRACE(static_cast<int>(kind));
        g_log.clear();
        // The flag is false for every kind, and the upgrade button also gets an unconnected
        // parent, so both of its reasons to be grey apply at once.
        cButtonPrototype* b = button(kind, kind == eKind::Upgrade ? parent(eParent::NotConnected) : nullptr, false);
        b->setOnClick(&logClick);
        b->setOnHover(&logHover);
        b->setOnPress(&logPress);
        // Sounds are compared with a count taken beforehand, so anything already playing does not
        // disturb the check.
        const std::size_t before = playing();
        moveTo(100, 100);
        // The state and the look are separate: the state follows the mouse to Hover and Pressed,
        // while the picture stays at 0. The later refresh relies on that kept state.
        EXPECT_EQ(b->getState(), eButtonState::Hover);
        EXPECT_EQ(shown(kind, b), 0);
        press();
        EXPECT_EQ(b->getState(), eButtonState::Pressed);
        release();
        // The release happens over the button, so it returns to hover before the click is
        // reported; hence the second "hover" ahead of "click".
        EXPECT_EQ(g_log, (std::vector<std::string>{"hover", "press", "hover", "click"}));
        EXPECT_EQ(shown(kind, b), 0);
        EXPECT_EQ(playing(), before);
        // Leaving and entering again is a new hover, the event that plays one sound on a buyable
        // button.
        moveTo(300, 300);
        moveTo(100, 100);
        EXPECT_EQ(playing(), before);
        b->hide();
        discard(b->getParent() ? b->getParent() : b, ENGINE_WHERE);
        // The next button loads at the same place. With the cursor still there it would load
        // already hovered, before its callbacks are set, and the first "hover" would be missing
        // from the log.
        moveTo(300, 300);
    }
    // Made buyable, the buy button shows its current state at the refresh and plays its sounds.
    auto* b = static_cast<cBuyButton*>(button(eKind::Buy, nullptr, false));
    moveTo(100, 100);
    EXPECT_EQ(b->getCurrentFrame(), 0u);
    b->setBuyable(true);
    EXPECT_EQ(b->getCurrentFrame(), 0u); // setting the flag alone changes nothing
    // The refresh applies the kept Hover state again, now with the flag true, so the frame goes
    // from 0 to 2.
    b->refreshStatePicture();
    EXPECT_EQ(b->getCurrentFrame(), 2u);
    // Counted after the refresh, so the single extra sound belongs to the cursor's return; leaving
    // adds none.
    const std::size_t before = playing();
    moveTo(300, 300);
    moveTo(100, 100);
    EXPECT_EQ(playing(), before + 1);
}

TEST_F(WidgetButtonsTest, AnUpgradeButtonLoadedUnderTheCursorTintsOnlyWhenItsParentIsConnected) {
    // The cursor is in place before the button exists, so loading alone has to find the hover; no
    // mouse move follows.
    moveTo(100, 100);
    for (const eParent p : {eParent::Connected, eParent::NotConnected}) {
        SCOPED_TRACE(static_cast<int>(p));
        auto* b = make<cUpgradeButton>(kOverlay, parent(p));
        // Both buttons must be in Hover, otherwise a missing tint could come from a missed hover
        // instead of the parent's connection.
        ASSERT_EQ(b->getState(), eButtonState::Hover);
        const Bool connected = p == eParent::Connected;
        EXPECT_EQ(shown(eKind::Upgrade, b), connected ? 2 : 0);
        EXPECT_EQ(b->getOverlay()->getVisible(), connected);
        b->hide();
        discard(b->getParent(), ENGINE_WHERE);
    }
}

TEST_F(WidgetButtonsTest, ATileButtonHandsItsAngleAndSizeToTheOverlayFirstAndMarksItselfOnlyOnAChange) {
    auto* tile = make<cTileButton>(kOverlay);
    cPicture* overlay = tile->getOverlay();
    tile->setAngle(15);
    tile->setSize(Vector2(30, 20));
    EXPECT_FLOAT_EQ(overlay->getAngle(), 15);
    EXPECT_EQ(overlay->getSize(), Vector2(30, 20));
    // Asking for the sprite takes off the changed mark left by the setters above, which the later
    // checks need as their starting point.
    tile->getSprite();
    // The overlay is put out of step on purpose. Setting the tile's unchanged 15 degrees and 30 by
    // 20 must still repair it, so the values have to be handed on before the tile's test for an
    // equal value ends the call.
    overlay->setAngle(0);
    overlay->setSize(Vector2(1, 1));
    ASSERT_FALSE(tile->isChanged());
    tile->setAngle(15);
    tile->setSize(Vector2(30, 20));
    EXPECT_FLOAT_EQ(overlay->getAngle(), 15);
    EXPECT_EQ(overlay->getSize(), Vector2(30, 20));
    EXPECT_FALSE(tile->isChanged());
    tile->setAngle(20);
    EXPECT_TRUE(tile->isChanged());
    EXPECT_FLOAT_EQ(tile->getAngle(), 20);
}

// With a positive seed every value set here differs from its default, so a field that is not
// copied or cleared shows up. The seed tells records apart: 20 gives the amounts 20 to 24.
sInfoTipData fullRecord(Int _seed) {
    sInfoTipData r;
    r.amounts = {_seed, _seed + 1, _seed + 2, _seed + 3, _seed + 4};
    r.men = -1;
    r.text = u"build";
    r.useLevelStock = true;
    r.showOnlyIcons = true;
    r.showWithPlus = true;
    r.base = Vector2(3, 4);
    r.extValues = {0, 3, 1};
    r.showExt = true;
    return r;
}

TEST_F(WidgetButtonsTest, TheButtonsHandOutExactlyTheRecordsLastSetAndACopyKeepsThem) {
    auto* buy = make<cBuyButton>(kBuy);
    auto* upgrade = make<cUpgradeButton>(kOverlay);
    // Each button is paired with a function that sets its records on the concrete class, while
    // reading goes through the shared interface.
    std::vector<std::pair<iExtendedInfoTip*, std::function<void(sInfoTipData, sInfoTipData)>>> buttons = {
        {buy,
            [&](sInfoTipData a, sInfoTipData b) {
                buy->setInfoTipCargo(a);
                buy->setInfoTipPrice(b);
            }},
        {upgrade,
            [&](sInfoTipData a, sInfoTipData b) {
                upgrade->setInfoTipCargo(a);
                upgrade->setInfoTipPrice(b);
            }},
    };
    for (auto& [tip, set] : buttons) {
        // The output starts full, so a button without records must overwrite it with defaults;
        // leaving it untouched would fail.
        sInfoTipData out = fullRecord(9);
        tip->updateInfoTipCargo(out);
        EXPECT_EQ(out, sInfoTipData());
        out = fullRecord(9);
        tip->updateInfoTipPrice(out);
        EXPECT_EQ(out, sInfoTipData());
        sInfoTipData cargo = fullRecord(1), price = fullRecord(20);
        price.text = u"road";
        set(cargo, price);
        // The output is reused, so the price must replace the whole cargo record. Different
        // amounts and texts reveal the two being swapped.
        tip->updateInfoTipCargo(out);
        EXPECT_EQ(out, cargo);
        tip->updateInfoTipPrice(out);
        EXPECT_EQ(out, price);
        // Neither button has a parent, and that counts as connected.
        EXPECT_TRUE(tip->isPlayerConnected());
    }
    // Set before the copy is made, so the copy has to take over the flag along with the records
    // left by the loop.
    upgrade->setUsable(false);
    auto* copy = new cUpgradeButton(*upgrade);
    sInfoTipData out;
    copy->updateInfoTipCargo(out);
    EXPECT_EQ(out, fullRecord(1));
    copy->updateInfoTipPrice(out);
    EXPECT_EQ(out.amounts[0], 20);
    EXPECT_FALSE(copy->getUsable());
    ASSERT_NE(copy->getOverlay(), nullptr);
    // The copy needs an overlay of its own, parented to itself; with a shared one, tinting either
    // button would tint both.
    EXPECT_NE(copy->getOverlay(), upgrade->getOverlay());
    EXPECT_EQ(copy->getOverlay()->getParent(), copy);
}

TEST(InfoTipDataTest, ClearGivesEveryDefaultBack) {
    sInfoTipData r = fullRecord(5);
    // Makes sure there is something to clear, so the later check for an empty list proves
    // something.
    ASSERT_EQ(r.extValues.size(), 3u);
    r.clear();
    EXPECT_EQ(r, sInfoTipData());
    // The fields are also checked one by one against literal values, because the comparison above
    // would pass if a default itself changed.
    EXPECT_EQ(r.amounts, (std::array<Int, 5>{0, 0, 0, 0, 0}));
    EXPECT_EQ(r.men, 0);
    EXPECT_TRUE(r.text.empty());
    EXPECT_TRUE(r.extValues.empty());
    EXPECT_FALSE(r.useLevelStock || r.showOnlyIcons || r.showWithPlus || r.showExt);
    EXPECT_EQ(r.base, Vector2(0, 0));
}

} // namespace
