// The options screen, read from "UI/Options.xml": two sliders for the sound and the music volume,
// each mirrored by a bar, a check box for the full screen, and the Ok button that brings back the
// screen that opened it.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/AnimButton.h"
#include "engine/ui/Back.h"
#include "engine/ui/CheckButton.h"
#include "engine/ui/ProgressFloat.h"
#include "engine/ui/ScrollBox.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/ViewHandle.h"

class cOptions : public Engine::cSingleton<cOptions>, public Engine::cBack {
public:
    using cCaptionButton = Engine::cTextButtonT<Engine::cAnimButton, Engine::cTextLine>;
    static constexpr const char* DOCUMENT = "UI/Options.xml";

    // A second options screen throws "Object already exist.".
    cOptions();
    ~cOptions() noexcept override;

    // The background keys; "OkButton", "SoundVolume", "MusicVolume", "FullScreen", "SoundProgress"
    // and "MusicProgress", each when present; the box from the "fullscreen" setting; both sliders
    // disabled when sound is; sliders and bars at the two volumes.
    void loadXML(Engine::iXML* _xml_doc) override;
    // The view's process, then the box follows the "fullscreen" setting without its callback, so
    // a mode change made elsewhere shows here.
    void process() override;

    // The screen Ok brings back, held weakly.
    Engine::cView* getReturnView() const { return m_returnView.get(); }
    void setReturnView(Engine::cView* _view) { m_returnView = _view; }

    // The slider's value to its bar; its whole part, limited to 0 to 100, to the sound manager.
    static void onSoundChange(Engine::cScrollBox* _slider, Float _value);
    static void onMusicChange(Engine::cScrollBox* _slider, Float _value);
    // Stores the "fullscreen" setting and asks the renderer for a reset, which switches the mode.
    // A build that must stay windowed ("only_windowed") takes no tick: it stores nothing and the
    // box is set back on the next frame; an untick there still makes a full screen a window.
    static void onFullScreen(Engine::cView* _box, Bool _checked);
    // Fades the return view in and enables it, then discards the screen with a fade.
    static void onOk(Engine::cView* _button);

    cCaptionButton* getOkButton() const { return m_ok.get(); }
    Engine::cCheckButton* getFullScreenBox() const { return m_fullScreen.get(); }
    Engine::cScrollBox* getSoundSlider() const { return m_soundSlider.get(); }
    Engine::cScrollBox* getMusicSlider() const { return m_musicSlider.get(); }
    Engine::cProgressFloat* getSoundBar() const { return m_soundBar.get(); }
    Engine::cProgressFloat* getMusicBar() const { return m_musicBar.get(); }

private:
    Engine::cViewHandle<Engine::cScrollBox> m_soundSlider;
    Engine::cViewHandle<Engine::cScrollBox> m_musicSlider;
    Engine::cViewHandle<Engine::cProgressFloat> m_soundBar;
    Engine::cViewHandle<Engine::cProgressFloat> m_musicBar;
    Engine::cViewHandle<cCaptionButton> m_ok;
    Engine::cViewHandle<Engine::cCheckButton> m_fullScreen;
    Engine::cViewHandle<Engine::cView> m_returnView;
};
