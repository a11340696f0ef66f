// The widget kit drawn on an offscreen OpenGL context through the frame driver's draw: a field
// object with "HeightOffset" 20 stands 20 pixels above its position, and a buy button that is not
// buyable shows its disabled frame while hovered (its hover frame once buyable).
#include "engine/app/Logic.h"
#include "engine/core/XML.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "game/interface/BuyButton.h"
#include "game/interface/FieldObject.h"
#include "platform/codecs/DdsWriter.h"
#include "platform/gl/EglGpu.h"
#include "support/GraphicsFixture.h"
#include "support/MemoryFile.h"

using namespace Engine;
using namespace Platform;

namespace {

constexpr UInt kBack = 0xFF204060u;
constexpr UInt kRed = 0xFFFF0000u;
// The buy button's frames: disabled, normal, hover, pressed.
constexpr UInt kFrames[4] = {0xFF808080u, 0xFF00C000u, 0xFFFFC000u, 0xFFC00000u};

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

class WidgetPixels : public TestSupport::cGraphicsFixture {
protected:
    void SetUp() override {
        cGraphicsFixture::SetUp();
        Platform::services().gpu = &m_gpu;
        constants("<graphics back_color='0x204060'/>");
        settings("width='64' height='48'");
        image("red.dds", solid(4, 4, kRed));
        image("strip.dds", strip());
        start();
    }
    void TearDown() override {
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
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

    Gl::cEglGpu m_gpu;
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

} // namespace
