// Flying numbers on 0.25 s frames: the texts and colours of the amounts, the flight and its end,
// the depth under a control, the random start offset from a seeded generator, a flight of no time,
// documents without the icon asked for, and a missing document.
#include "game/interface/effects/FlyingNumber.h"

#include "engine/core/Random.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "support/EffectsFixture.h"

#include <climits>
#include <cmath>
#include <string>

using namespace Engine;

namespace {

// A flying-number document with these attributes on its root and this inside it.
std::string flyingNumber(const std::string& _attributes, const std::string& _inside) {
    // The number sits 4 right of the root's point, so a flight starting at x 200 has its text at x
    // 204. `_attributes` go on the root and `_inside` follows the number, which lets a test leave
    // out the icons or vary their count.
    return "<FlyingNumber Visible='1' Enable='1' size='0,0' " + _attributes +
        ">"
        "<Number Visible='1' Enable='1' Localized='0' Font='Fonts/main.fnt' Texture='Fonts/main.dds' Color='FF40C0FF' "
        "position='4,0'/>" +
        _inside + "</FlyingNumber>";
}

// Five icons, so 0 to 4 are valid indices and -1 and 5 fall just outside.
const std::string kIcons =
    "<Icons><Icon Visible='1' size='24,24' position='-10,0'/><Icon Visible='1' size='24,24' position='-10,0'/>"
    "<Icon Visible='1' size='24,24' position='-10,0'/><Icon Visible='1' size='24,24' position='-10,0'/>"
    "<Icon Visible='1' size='24,24' position='-10,0'/></Icons>";

// Adds a document with round numbers to the shared fixture. A test that doesn't call
// flightDocument() runs on the fixture's own sample document instead.
class FlyingNumberTest : public TestSupport::cEffectsFixture {
protected:
    // The flight of the test: 60 units up over 2 s, without offset.
    void flightDocument(const std::string& _inside = kIcons, const std::string& _time = "2") {
        // "fly_up_dir" is the whole way, not a speed: 60 up over 2 s gives a velocity of -30,
        // which is 7.5 units on a 0.25 s frame. The radius matters only to a number made with the
        // randomise flag.
        document("Effects/FlyingNumber.xml",
            flyingNumber("fly_up_dir='0,-60' fly_up_time='" + _time + "' random_radius='10'", _inside));
    }
};

TEST_F(FlyingNumberTest, PositiveAmountsShowAPlusInTheTextsColourTheOthersAMinusInTheNegativeColour) {
    begin();
    struct sCase {
        Int value;
        const char16_t* text;
        Bool negative;
    };
    // Zero counts with the negative amounts, in both sign and colour. INT_MIN is here because its
    // magnitude doesn't fit in an Int, so its digits can't come from simply negating the value.
    for (const sCase& c : {sCase{25, u"+25", false}, sCase{-7, u"-7", true}, sCase{0, u"-0", true},
             sCase{INT_MIN, u"-2147483648", true}, sCase{INT_MAX, u"+2147483647", false}}) {
        auto* number = new cFlyingNumber(nullptr, Vector2(100, 100), c.value, 2, false);
        cTextLine* text = number->getNumberText();
        EXPECT_EQ(text->getText(), c.text);
        // The sample document's text colour is white, its negative colour 0xFFFF6060.
        EXPECT_EQ(text->getColor().pack(), c.negative ? 0xFFFF6060u : 0xFFFFFFFFu) << c.value;
        EXPECT_TRUE(text->isVisible());
        EXPECT_TRUE(number->isVisible());
        // One letter for each character, the sign included: "+25" makes three.
        EXPECT_EQ(text->getLetters().size(), std::u16string(c.text).size());
        // The icon of the resource, shown; the sample document puts the number 20 above its point.
        EXPECT_TRUE(number->getIcon()->isVisible());
        EXPECT_NE(number->getIcon()->getTexture(), nullptr);
        EXPECT_EQ(number->getPosition(), Vector2(100, 80));
    }
}

TEST_F(FlyingNumberTest, ItRisesAndFadesEachFrameAndIsDeletedInTheEighthFrameWithoutMoving) {
    flightDocument();
    begin();
    auto* parent = new cPicture(nullptr);
    parent->setDeep(10);
    parent->show();
    parent->enable();
    // Counted after the parent is made, so the count at the end matches only if the number has
    // gone with its text and icon while the parent stays.
    const std::size_t live = liveCount();
    auto* number = new cFlyingNumber(parent, Vector2(200, 300), 5, 1, false);
    cViewHandle<cFlyingNumber> handle = number;
    // One above the parent's depth of 10.
    EXPECT_EQ(number->getDeep(), 11);
    EXPECT_EQ(number->getVelocity(), Vector2(0, -30));
    const Vector2 textStart = number->getNumberText()->getPosition();
    EXPECT_EQ(textStart, Vector2(204, 300));
    // Seven frames make 1.75 s of the 2 s: at k = 7 the height is 300 - 52.5 = 247.5 and the alpha
    // 0.125. Text and icon must follow the number in both.
    for (Int k = 1; k <= 7; ++k) {
        frame();
        ASSERT_TRUE(handle.isValid()) << k;
        EXPECT_FLOAT_EQ(number->getPosition().y, 300 - 7.5f * static_cast<Float>(k)) << k;
        EXPECT_FLOAT_EQ(number->getNumberText()->getPosition().y, 300 - 7.5f * static_cast<Float>(k));
        EXPECT_FLOAT_EQ(number->getIcon()->getPosition().y, 300 - 7.5f * static_cast<Float>(k));
        const Float alpha = 1 - 0.125f * static_cast<Float>(k);
        EXPECT_FLOAT_EQ(number->getAlpha(), alpha) << k;
        EXPECT_FLOAT_EQ(number->getNumberText()->getAlpha(), alpha);
        EXPECT_FLOAT_EQ(number->getIcon()->getAlpha(), alpha);
    }
    // The eighth frame's process pass: the time runs out, the number stays where it was and goes.
    number->process();
    // Still the height of the seventh frame; an eighth step would have given 240.
    EXPECT_FLOAT_EQ(number->getPosition().y, 247.5f);
    EXPECT_TRUE(cScavenger::isDiscarded(number));
    // The discarded number can still be read until this frame frees it, which is why the process
    // pass was run on its own above.
    frame();
    EXPECT_FALSE(handle.isValid());
    EXPECT_EQ(liveCount(), live);
}

TEST_F(FlyingNumberTest, RandomisedItIsOffsetByTwoDrawsOfTheGenerator) {
    flightDocument();
    begin();
    // The same seed is used twice: first to learn the draws in advance, then to let the
    // constructor take them itself.
    seedRandom(77);
    const Float r1 = static_cast<Float>(randomInt()), r2 = static_cast<Float>(randomInt());
    const Int after = randomInt();
    seedRandom(77);
    auto* number = new cFlyingNumber(nullptr, Vector2(100, 100), 3, 0, true);
    // Each axis has its own draw, x first: 0 gives -10, 32767 gives +10, so the start lies in a
    // square from 90 to 110, not in a circle.
    EXPECT_FLOAT_EQ(number->getPosition().x, 100 + (r1 * 2 / 32767 - 1) * 10);
    EXPECT_FLOAT_EQ(number->getPosition().y, 100 + (r2 * 2 / 32767 - 1) * 10);
    EXPECT_EQ(randomInt(), after); // two draws, no more
    // Without the flag no draw is taken.
    seedRandom(77);
    auto* still = new cFlyingNumber(nullptr, Vector2(100, 100), 3, 0, false);
    EXPECT_EQ(still->getPosition(), Vector2(100, 100));
    EXPECT_EQ(randomInt(), static_cast<Int>(r1));
}

TEST_F(FlyingNumberTest, AFlightOfNoTimeGoesOnItsFirstFrame) {
    for (const char* time : {"0", "-1"}) {
        SCOPED_TRACE(time);
        // The framework has already set the fixture up once, so each pass tears that down first
        // and leaves a fresh one for the framework's own teardown at the end.
        TearDown();
        SetUp();
        flightDocument(kIcons, time);
        begin();
        const std::size_t live = liveCount();
        cViewHandle<cFlyingNumber> number = new cFlyingNumber(nullptr, Vector2(100, 100), -4, 3, false);
        // A time of 0 or below gives no velocity at all, rather than 60 divided by it.
        EXPECT_EQ(number->getVelocity(), Vector2(0, 0));
        frame();
        EXPECT_FALSE(number.isValid());
        EXPECT_EQ(liveCount(), live);
    }
}

TEST_F(FlyingNumberTest, WithoutTheIconAskedForTheNumberFliesWithoutOne) {
    struct sCase {
        std::string inside;
        Int icon;
    };
    const std::string two = "<Icons><Icon Visible='1' size='24,24'/><Icon Visible='1' size='24,24'/></Icons>";
    // In turn: no "Icons" at all, an index past a shorter list, one below the first, one past the
    // last, and an empty list.
    for (const sCase& c : {sCase{"", 0}, sCase{two, 3}, sCase{kIcons, -1}, sCase{kIcons, 5}, sCase{"<Icons/>", 0}}) {
        SCOPED_TRACE(c.icon);
        TearDown();
        SetUp();
        flightDocument(c.inside);
        begin();
        const std::size_t live = liveCount();
        cViewHandle<cFlyingNumber> number = new cFlyingNumber(nullptr, Vector2(100, 100), 8, c.icon, false);
        // The icon object exists even when the document has none to give it; it's only hidden, so
        // callers get a pointer they can use.
        EXPECT_FALSE(number->getIcon()->isVisible());
        EXPECT_EQ(number->getNumberText()->getText(), u"+8");
        frames(4);
        // Four frames of 7.5 take it from 100 to 70; four more use up the 2 s, so a missing icon
        // changes neither the path nor the end.
        EXPECT_FLOAT_EQ(number->getPosition().y, 70);
        frames(4);
        EXPECT_FALSE(number.isValid());
        EXPECT_EQ(liveCount(), live);
    }
}

TEST_F(FlyingNumberTest, AMissingDocumentFailsWithTheFileLayersMessageAndLeavesNoView) {
    std::filesystem::remove(root() / "Effects/FlyingNumber.xml");
    begin();
    const std::size_t live = liveCount();
    std::string trace;
    try {
        // The constructor throws, so there's no pointer to keep or discard.
        new cFlyingNumber(nullptr, Vector2(100, 100), 8, 0, false);
    } catch (const std::string& e) {
        trace = e;
    }
    EXPECT_NE(trace.find("not found."), std::string::npos) << trace;
    // The trace must also name the constructor it passed through, spelled as here, so a change to
    // its parameters has to be repeated in this text.
    EXPECT_NE(
        trace.find(
            "cFlyingNumber::cFlyingNumber(cView* _parent, Vector2 _position, Int _value, Int _icon, Bool _randomize)"),
        std::string::npos)
        << trace;
    // No frame runs before this count: whatever the constructor had built must be gone by the time
    // the error is caught.
    EXPECT_EQ(liveCount(), live);
}

} // namespace
