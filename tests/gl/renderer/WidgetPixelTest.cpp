// The widget kit drawn on an offscreen OpenGL context through the frame driver's draw: a field
// object with "HeightOffset" 20 stands 20 pixels above its position, a buy button that is not
// buyable shows its disabled frame while hovered (its hover frame once buyable), a shown tooltip
// draws the corner frame of its quadrant, and an upgrade price its background mirrored by quadrant.
#include "engine/app/Logic.h"
#include "engine/core/Timer.h"
#include "engine/core/XML.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "game/interface/BuyButton.h"
#include "game/interface/FieldObject.h"
#include "game/interface/Tips.h"
#include "game/interface/UpgradePrice.h"
#include "platform/codecs/DdsWriter.h"
#include "platform/gl/EglGpu.h"
#include "support/GraphicsFixture.h"
#include "support/MemoryFile.h"

#include <memory>

using namespace Engine;
using namespace Platform;

namespace {

constexpr UInt kBack = 0xFF204060u;
constexpr UInt kRed = 0xFFFF0000u;
// The buy button's frames: disabled, normal, hover, pressed.
constexpr UInt kFrames[4] = {0xFF808080u, 0xFF00C000u, 0xFFFFC000u, 0xFFC00000u};
// The tooltip's corner frames: up left, up right, down left, down right.
constexpr UInt kCorners[4] = {0xFF0000FFu, 0xFF00FFFFu, 0xFFFF00FFu, 0xFFFFFFFFu};
// The quarters of the upgrade price's background as drawn: top left, top right, bottom left,
// bottom right.
constexpr UInt kQuarters[4] = {0xFF00FF00u, 0xFFFF8000u, 0xFF8000FFu, 0xFFFFFF00u};

sImage solid(Int _width, Int _height, UInt _colour) {
    sImage image;
    image.width = _width;
    image.height = _height;
    image.hasAlpha = true;
    image.pixels.assign(static_cast<std::size_t>(_width * _height), _colour);
    return image;
}

// Four 4 × 4 frames in one row.
sImage strip() {
    sImage image = solid(16, 4, 0);
    for (Int y = 0; y < 4; ++y) {
        for (Int x = 0; x < 16; ++x) image.pixels[static_cast<std::size_t>(y * 16 + x)] = kFrames[x / 4];
    }
    return image;
}

// An 8 × 8 picture of four 4 × 4 quarters.
sImage quarters() {
    sImage image = solid(8, 8, 0);
    for (Int y = 0; y < 8; ++y) {
        for (Int x = 0; x < 8; ++x) image.pixels[static_cast<std::size_t>(y * 8 + x)] = kQuarters[(y / 4) * 2 + x / 4];
    }
    return image;
}

class WidgetPixels : public TestSupport::cGraphicsFixture {
protected:
    void SetUp() override {
        cGraphicsFixture::SetUp();
        Platform::services().gpu = &m_gpu;
        constants("<graphics back_color='0x204060'/>");
        settings("width='64' height='48'");
        image("red.dds", solid(4, 4, kRed));
        image("strip.dds", strip());
        image("tip.dds", solid(8, 8, kRed));
        for (Int k = 0; k < 4; ++k) image(("corner" + std::to_string(k) + ".dds").c_str(), solid(8, 8, kCorners[k]));
        image("quarters.dds", quarters());
        start();
        m_timer = std::make_unique<cTimer>(cTimer::CLOCK_MILLISECONDS);
    }
    void TearDown() override {
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
        m_timer.reset();
        cGraphicsFixture::TearDown();
    }
    void image(const char* _name, const sImage& _picture) {
        const std::vector<unsigned char> dds = encodeDds(_picture);
        TestSupport::writeFile(root() / "Textures" / _name, std::string(dds.begin(), dds.end()));
    }
    template <class T>
    T* make(const std::string& _element) {
        TestSupport::cMemoryFile file(_element);
        cXML xml(&file, "widget.xml");
        auto* view = new T(nullptr);
        view->loadXML(&xml);
        return view;
    }
    // The shown controls drawn as the frame driver draws them.
    sImage frame() {
        graphics().beginRender();
        UI::forEachVisible(&cLogic::draw);
        graphics().endRender();
        sImage out;
        EXPECT_EQ(graphics().getDevice()->readBackBuffer(out), S_OK);
        return out;
    }
    static UInt at(const sImage& _image, Int _x, Int _y) {
        return _image.pixels[static_cast<std::size_t>(_y * _image.width + _x)];
    }

    // The clock moves by 0.1 s.
    void tick() {
        Platform::Headless::clock().m_now += 100;
        m_timer->process();
    }

    Gl::cEglGpu m_gpu;
    std::unique_ptr<cTimer> m_timer;
};

TEST_F(WidgetPixels, AFieldObjectWithHeightOffset20IsDrawn20PixelsAboveItsPosition) {
    auto* post =
        make<cFieldObject<cPicture>>("<F Visible='1' size='4,4' Picture='Textures/red.dds' HeightOffset='20'/>");
    post->setPosition(Vector2(32, 30));
    const sImage out = frame();
    // The 4 × 4 square at (30, 8) to (34, 12), nothing at the position itself.
    for (Int y = 0; y < 48; ++y) {
        for (Int x = 0; x < 64; ++x) {
            const Bool inside = x >= 30 && x < 34 && y >= 8 && y < 12;
            ASSERT_EQ(at(out, x, y), inside ? kRed : kBack) << x << ", " << y;
        }
    }
    EXPECT_EQ(post->getPosition(), Vector2(32, 30));
}

TEST_F(WidgetPixels, ANotBuyableBuyButtonShowsItsDisabledFrameWhileHovered) {
    auto* buy =
        make<cBuyButton>("<B Visible='1' position='12,40' size='4,4' Picture='Textures/strip.dds' anim_columns='4' "
                         "frames_count='4' anim_length='1' frame_disabled='0' frame_normal='1' frame_hover='2' "
                         "frame_pressed='3'/>");
    buy->hovered();
    ASSERT_EQ(buy->getState(), eButtonState::Hover);
    sImage out = frame();
    for (Int y = 38; y < 42; ++y) {
        for (Int x = 10; x < 14; ++x) ASSERT_EQ(at(out, x, y), kFrames[0]) << x << ", " << y;
    }
    buy->setBuyable(true);
    buy->refreshStatePicture();
    out = frame();
    for (Int y = 38; y < 42; ++y) {
        for (Int x = 10; x < 14; ++x) ASSERT_EQ(at(out, x, y), kFrames[2]) << x << ", " << y;
    }
    EXPECT_EQ(at(out, 9, 40), kBack);
    EXPECT_EQ(at(out, 14, 40), kBack);
}

TEST_F(WidgetPixels, AShownTooltipDrawsTheCornerFrameOfItsQuadrant) {
    // Objects near the four corners of the 64 × 48 screen; each panel opens 10 toward the centre.
    const struct {
        Int x, y;
        Int corner;
    } cases[] = {{54, 38, 0}, {10, 38, 1}, {54, 10, 2}, {10, 10, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.corner);
        std::string tip = "<B Visible='1' position='" + std::to_string(c.x) + "," + std::to_string(c.y) +
                          "' size='4,4' Picture='Textures/red.dds'><Tip Offset='10,10' WaitTime='0' "
                          "TipsAlphaChangeTime='0.01'><Image Visible='1' size='8,8' deep='5' "
                          "Picture='Textures/tip.dds'/>";
        const char* corners[4] = {"UpLeftImage", "UpRightImage", "DownLeftImage", "DownRightImage"};
        for (Int k = 0; k < 4; ++k) {
            tip += std::string("<") + corners[k] + " Picture='Textures/corner" + std::to_string(k) + ".dds'/>";
        }
        auto* b = make<cTips<cBuyButton>>(tip + "</Tip></B>");
        UI::getCursorPosition() = Vector2(static_cast<Float>(c.x), static_cast<Float>(c.y));
        b->hovered();
        tick();
        b->process();
        ASSERT_GE(b->getTipAlpha(), 1);
        const sImage out = frame();
        const Int px = c.x + (c.corner == 0 || c.corner == 2 ? -10 : 10);
        const Int py = c.y + (c.corner <= 1 ? -10 : 10);
        for (Int y = py - 4; y < py + 4; ++y) {
            for (Int x = px - 4; x < px + 4; ++x) ASSERT_EQ(at(out, x, y), kCorners[c.corner]) << x << ", " << y;
        }
        EXPECT_EQ(at(out, px - 5, py), kBack);
        b->hide();
        discard(b, ENGINE_WHERE);
    }
}

TEST_F(WidgetPixels, AnUpgradePriceDrawsItsBackgroundMirroredByQuadrant) {
    // Which quarter of the picture shows in the top left and the bottom right of the background.
    const struct {
        Vector2 point;
        Int topLeft, bottomRight;
    } cases[] = {{{50, 36}, 2, 1}, {{14, 36}, 3, 0}, {{50, 12}, 0, 3}, {{14, 12}, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topLeft);
        auto* p = make<cUpgradePrice>(
            "<U Visible='1' Enable='1' size='0,0' cursor_offset='10,10' Base='200,200'><Prices><P Visible='1'>"
            "<Icon Visible='1' size='0,0'/></P></Prices>"
            "<Background Visible='1' size='8,8' deep='5' Picture='Textures/quarters.dds'/></U>");
        p->setPrice(0, 3);
        p->updateView();
        p->setSmartPosition(c.point);
        const Int cx = static_cast<Int>(p->getPosition().x), cy = static_cast<Int>(p->getPosition().y);
        const sImage out = frame();
        for (Int d = 0; d < 4; ++d) {
            ASSERT_EQ(at(out, cx - 4 + d % 2, cy - 4 + d / 2), kQuarters[c.topLeft]) << d;
            ASSERT_EQ(at(out, cx + 2 + d % 2, cy + 2 + d / 2), kQuarters[c.bottomRight]) << d;
        }
        p->hide();
        discard(p, ENGINE_WHERE);
    }
}

} // namespace
