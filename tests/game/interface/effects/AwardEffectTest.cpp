// The award burst and its comets: a comet's curve after 0.5 s for several frame splits, a comet
// shorter than the burst leaving early, the comets still flying cut short by the burst's end, a
// comet that never flies, documents without "Comets" or with wrong numbers, a burst of no show
// time, and a missing document.
#include "game/interface/effects/AwardEffect.h"

#include "engine/ui/Scavenger.h"
#include "support/EffectsFixture.h"

#include <filesystem>
#include <string>

using namespace Engine;

namespace {

// A burst document: its show time and its comets, each given as its keys.
std::string burst(const std::string& _show_time, const std::vector<std::string>& _comets, Bool _list = true) {
    std::string text = "<A Visible='1' Enable='1' size='0,0' position='10,-10' show_time='" + _show_time + "'>";
    if (_list) text += "<Comets>";
    for (const std::string& comet : _comets) text += "<Comet Visible='1' Enable='1' size='0,0' " + comet + "/>";
    if (_list) text += "</Comets>";
    return text + "</A>";
}

class AwardEffectTest : public TestSupport::cEffectsFixture {
protected:
};

TEST_F(AwardEffectTest, ACometIsWhereItsCurveSaysHalfASecondInWhateverTheFrames) {
    document("Effects/AwardEffect.xml",
        burst("5", {"number='0' show_time='1' speed_vector='100,-200' accel_vector='0,400'"}));
    begin();
    const std::vector<std::vector<Float>> splits{{0.5f}, {0.25f, 0.25f}, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, {0.3f, 0.2f}};
    for (const std::vector<Float>& split : splits) {
        SCOPED_TRACE(split.size());
        auto* fx = new cAwardEffect(nullptr, Vector2(300, 300));
        EXPECT_EQ(fx->getStartPosition(), Vector2(310, 290)); // the document's position added
        ASSERT_EQ(fx->getComets().size(), 1u);
        cComet* comet = fx->getComets()[0];
        const Vector2 start = comet->getPosition();
        EXPECT_EQ(comet->getTail()->getPosition(), Vector2(310, 290));
        for (Float step : split) {
            m_timer->setStep(step);
            frame();
        }
        EXPECT_NEAR(comet->getPosition().x - start.x, 50, 1e-3);
        EXPECT_NEAR(comet->getPosition().y - start.y, -50, 1e-3);
        EXPECT_NEAR(comet->getSpeed().x, 100, 1e-3);
        EXPECT_NEAR(comet->getSpeed().y, 0, 1e-3);
        // The tail, a child, has moved with it.
        EXPECT_NEAR(comet->getTail()->getPosition().x, 310 + 50, 1e-3);
        discard(fx, ENGINE_WHERE);
        frame();
    }
}

TEST_F(AwardEffectTest, ACometShorterThanTheBurstLeavesEarlyAndTheEndCutsTheOthersShort) {
    document("Effects/AwardEffect.xml",
        burst("1",
            {"number='0' show_time='0.5' speed_vector='0,-100'", "number='1' show_time='3' speed_vector='0,-100'"}));
    begin(0.25f);
    const std::size_t live = liveCount();
    cViewHandle<cAwardEffect> fx = new cAwardEffect(nullptr, Vector2(300, 300));
    const std::vector<cComet*> comets = fx->getComets();
    ASSERT_EQ(comets.size(), 2u);
    cViewHandle<cComet> early = comets[0], late = comets[1];
    frames(2); // the first comet's flight ends in the second frame
    EXPECT_FALSE(early.isValid());
    EXPECT_EQ(fx->getComets(), (std::vector<cComet*>{nullptr, late.get()}));
    frame();
    ASSERT_TRUE(late.isValid());
    frame(); // the burst's end: the second comet still flies and goes with it
    EXPECT_FALSE(fx.isValid());
    EXPECT_FALSE(late.isValid());
    frames(3); // the tails' particles a frame later, the glows after their show time
    EXPECT_EQ(liveCount(), live);
}

TEST_F(AwardEffectTest, ACometOfNoFlightNeverMovesAndItsTailEmitsUntilTheBurstEnds) {
    document(
        "Effects/AwardEffect.xml", burst("1", {"number='0' show_time='0' speed_vector='50,50' accel_vector='10,10'"}));
    begin(0.25f);
    const std::size_t live = liveCount();
    auto* fx = new cAwardEffect(nullptr, Vector2(300, 300));
    cComet* comet = fx->getComets()[0];
    const Vector2 start = comet->getPosition();
    cViewHandle<cTailEffect> tail = comet->getTail();
    EXPECT_TRUE(tail->isEndless());
    frames(3);
    EXPECT_EQ(comet->getPosition(), start);
    EXPECT_TRUE(tail->isActive());
    EXPECT_FALSE(tail->getParticles().empty());
    frame();
    EXPECT_FALSE(tail.isValid());
    frames(3);
    EXPECT_EQ(liveCount(), live);
}

TEST_F(AwardEffectTest, DocumentsWithoutCometsOrWithWrongNumbersRunAndEnd) {
    struct sCase {
        const char* name;
        std::string document;
        std::size_t comets;
    };
    const std::vector<sCase> cases{
        {"no Comets", burst("0.5", {}, false), 0},
        {"an empty Comets", burst("0.5", {}), 0},
        {"numbers that are not the index",
            burst("1", {"show_time='0.25'", "number='0' show_time='0.5'", "number='7' show_time='0.25'"}), 3},
        {"no show time", burst("0", {"number='0' show_time='1'"}), 1},
    };
    for (std::size_t k = 0; k < cases.size(); ++k)
        document("Effects/Case" + std::to_string(k) + ".xml", cases[k].document);
    begin(0.25f);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].name);
        std::filesystem::copy_file(root() / ("Effects/Case" + std::to_string(k) + ".xml"),
            root() / "Effects/AwardEffect.xml", std::filesystem::copy_options::overwrite_existing);
        cache().releaseResource(String("effects/awardeffect.xml"));
        const std::size_t live = liveCount();
        cViewHandle<cAwardEffect> fx = new cAwardEffect(nullptr, Vector2(300, 300));
        EXPECT_EQ(fx->getComets().size(), cases[k].comets);
        EXPECT_EQ(fx->getCometCount(), cases[k].comets == 0 && k == 0 ? 3 : static_cast<Int>(cases[k].comets));
        const std::vector<cComet*> made = fx->getComets();
        fx->deleteComet(-1);
        fx->deleteComet(7);
        frame();
        if (k == 2) {
            // The two short comets leave by identity, whatever their numbers say; the other stays.
            EXPECT_EQ(fx->getComets(), (std::vector<cComet*>{nullptr, made[1], nullptr}));
        }
        if (k == 3) {
            EXPECT_FALSE(fx.isValid()); // ended on its first frame
        }
        frames(4);
        EXPECT_FALSE(fx.isValid());
        frames(3);
        EXPECT_EQ(liveCount(), live);
    }
}

TEST_F(AwardEffectTest, AMissingDocumentFailsWithTheFileLayersMessageAndLeavesNoView) {
    // The burst's own document, or the tails' when the comets start.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Effects/AwardEffect.xml", "cAwardEffect::cAwardEffect(cView* _parent, Vector2 _position)"},
        {"Effects/AwardTail.xml", "void cComet::start(Vector2 _start_pos)"}};
    for (const auto& [missing, signature] : cases) {
        SCOPED_TRACE(missing);
        std::filesystem::rename(root() / missing, root() / "Effects/aside.xml");
        begin();
        const std::size_t live = liveCount();
        std::string trace;
        try {
            new cAwardEffect(nullptr, Vector2(1, 2));
        } catch (const std::string& e) {
            trace = e;
        }
        EXPECT_NE(trace.find("not found."), std::string::npos) << trace;
        EXPECT_NE(trace.find(signature), std::string::npos) << trace;
        EXPECT_NE(trace.find("cAwardEffect::cAwardEffect(cView* _parent, Vector2 _position)"), std::string::npos)
            << trace;
        frame();
        EXPECT_EQ(liveCount(), live);
        m_logic.reset();
        m_sound.reset();
        m_timer.reset();
        stop();
        std::filesystem::rename(root() / "Effects/aside.xml", root() / missing);
    }
}

} // namespace
