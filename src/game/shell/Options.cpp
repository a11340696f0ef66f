// The options screen.
#include "game/shell/Options.h"

#include "engine/core/Constants.h"
#include "engine/core/Guard.h"
#include "engine/core/Settings.h"
#include "engine/graphics/Graphics.h"
#include "engine/resource/ResourceManager.h"
#include "engine/sound/SoundManager.h"

#include <cmath>

using namespace Engine;

namespace {

// Shows the current volumes and window mode in the controls and passes the user's changes on. For
// the window mode the stored setting decides: a click on the box writes it, and process copies it
// back to the box, so a refused click is undone on the next frame. A slider's change goes two
// ways, to the sound manager as a whole percent and to the bar beside the slider unchanged. The
// callbacks are static and reach the bars through the singleton, while settings, sound and
// graphics are each used only when present.
Bool fullScreenSetting() {
    Bool fullscreen = false;
    if (cSettings* settings = cSettings::instance()) settings->getPropertyT("graphics", "fullscreen", fullscreen);
    return fullscreen;
}

// Without the constants, or when the property is not found, the build counts as free to go full
// screen.
Bool onlyWindowed() {
    Bool only = false;
    if (cConstants* constants = cConstants::instance()) constants->getPropertyT("graphics", "only_windowed", only);
    return only;
}

// A volume in whole percents, whatever range the slider's document gives.
UInt wholePercent(Float _value) {
    // Both limits are tested before the cast, because converting a negative or too large float to
    // an unsigned integer is undefined. The negated test also sends a NaN to 0. So -3 gives 0,
    // 57.9 gives 57 and 250 gives 100.
    if (!(_value > 0)) return 0;
    if (_value >= 100) return 100;
    return static_cast<UInt>(std::floor(_value));
}

void showValue(cProgressFloat* _bar, Float _value) {
    if (!_bar) return;
    _bar->m_currentValue = _value;
    // The value is written straight into the field, so the bar has to be told of the change.
    _bar->progressChanged();
}

void placeAt(cScrollBox* _slider, Float _value) {
    if (!_slider) return;
    _slider->setValue(_value);
    // placeSlider takes no position, so the value must be set before it is called.
    _slider->placeSlider();
}

} // namespace

cOptions::cOptions() : cBack(nullptr) {
    guard("cOptions::cOptions()", [&] {
        // All views are created before loadXML, which skips empty handles both for the document's
        // elements and for the current values.
        m_ok = new cCaptionButton(this);
        m_fullScreen = new cCheckButton(this);
        m_soundSlider = new cScrollBox(this);
        m_musicSlider = new cScrollBox(this);
        m_soundBar = new cProgressFloat(this);
        m_musicBar = new cProgressFloat(this);
        m_ok->setOnClick(&cOptions::onOk);
        m_fullScreen->setOnCheck(&cOptions::onFullScreen);
        m_soundSlider->setOnChange(&cOptions::onSoundChange);
        m_musicSlider->setOnChange(&cOptions::onMusicChange);
        iXML* document = cResourceManager::instance()->getXML(DOCUMENT);
        loadXML(document);
        document->release();
    });
}

cOptions::~cOptions() noexcept { deleteChildren(); }

void cOptions::loadXML(iXML* _xml_doc) {
    guard("void cOptions::loadXML(iXML* _xml_doc)", [&] {
        cBack::loadXML(_xml_doc);
        const std::pair<const char*, cView*> children[] = {{"OkButton", m_ok.get()},
            {"SoundVolume", m_soundSlider.get()}, {"MusicVolume", m_musicSlider.get()},
            {"FullScreen", m_fullScreen.get()}, {"SoundProgress", m_soundBar.get()},
            {"MusicProgress", m_musicBar.get()}};
        for (const auto& [tag, view] : children) {
            iXML* element = nullptr;
            if (view && _xml_doc->getChild(tag, element) && element) view->loadXML(element);
        }
        // The box is set after its element is read, so the stored setting wins over the document.
        if (cCheckButton* box = m_fullScreen.get()) box->setChecked(fullScreenSetting());
        cSoundManager* sound = cSoundManager::instance();
        // A missing manager and a disabled one both switch the sliders off, but only a missing one
        // ends the method below; with sound disabled the sliders and bars still show the stored
        // volumes.
        if (!sound || sound->isDisabled()) {
            if (cScrollBox* slider = m_soundSlider.get()) slider->disable();
            if (cScrollBox* slider = m_musicSlider.get()) slider->disable();
        }
        if (!sound) return;
        const Float soundVolume = static_cast<Float>(sound->getSoundVolume());
        const Float musicVolume = static_cast<Float>(sound->getMusicVolume());
        placeAt(m_soundSlider.get(), soundVolume);
        showValue(m_soundBar.get(), soundVolume);
        placeAt(m_musicSlider.get(), musicVolume);
        showValue(m_musicBar.get(), musicVolume);
    });
}

void cOptions::process() {
    guard("void cOptions::process()", [&] {
        cBack::process();
        cCheckButton* box = m_fullScreen.get();
        const Bool fullscreen = fullScreenSetting();
        // The box is touched only when it differs from the setting, not on every frame.
        if (box && box->isChecked() != fullscreen) box->setChecked(fullscreen);
    });
}

// The sound manager gets the floored value and the bar the exact one: 57.9 sets the volume to 57
// while the bar stands at 57.9. The volume is set even when no options screen exists.
void cOptions::onSoundChange(cScrollBox*, Float _value) {
    guard("static void cOptions::onSoundChange(cScrollBox* _slider, Float _value)", [&] {
        if (cSoundManager* sound = cSoundManager::instance()) sound->setSoundVolume(wholePercent(_value));
        if (cOptions* options = instance()) showValue(options->m_soundBar.get(), _value);
    });
}

void cOptions::onMusicChange(cScrollBox*, Float _value) {
    guard("static void cOptions::onMusicChange(cScrollBox* _slider, Float _value)", [&] {
        if (cSoundManager* sound = cSoundManager::instance()) sound->setMusicVolume(wholePercent(_value));
        if (cOptions* options = instance()) showValue(options->m_musicBar.get(), _value);
    });
}

// The setting still holds the old mode when it is checked here, as the new one is stored only
// afterwards. In a build that stays windowed, a tick returns early, and an untick passes only
// while the stored mode is full screen.
void cOptions::onFullScreen(cView*, Bool _checked) {
    guard("static void cOptions::onFullScreen(cView* _box, Bool _checked)", [&] {
        cSettings* settings = cSettings::instance();
        if (!settings) return;
        // As Alt+Enter: a build that stays windowed turns a full screen into a window and never
        // the other way.
        if (onlyWindowed() && (_checked || !fullScreenSetting())) return;
        // Stored before the reset is requested, so that the reset finds the new mode.
        settings->setPropertyT("graphics", "fullscreen", _checked);
        if (iGraphics* graphics = iGraphics::instance()) graphics->setNeedReset(true);
    });
}

void cOptions::onOk(cView*) {
    guard("static void cOptions::onOk(cView* _button)", [&] {
        cOptions* options = instance();
        // A second click during the fade would show the return view and discard this screen again.
        if (!options || options->isFadingOut()) return;
        // The return view may never have been set or may be gone by now; the options then simply
        // close.
        if (cView* back = options->getReturnView()) {
            back->showTransparently();
            back->enable();
        }
        options->discardTransparently();
    });
}
