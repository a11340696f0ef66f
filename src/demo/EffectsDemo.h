// The effects panel of the demo program's game kit screen ("GameUI/EffectsDemo.xml"): buttons that
// make each effect as its creators in the level will (the flying numbers of a price, each timed
// effect at a point, each simple effect shown and hidden, sparks over a button, an award burst at a
// point), a row of ticks under a picture that two buttons grow and shrink, and a progress bar with
// a back whose value a slider sets. Like a mill, the panel is itself the holder of its tick row.
#pragma once

#include "engine/ui/Back.h"
#include "engine/ui/Button.h"
#include "engine/ui/Picture.h"
#include "engine/ui/ScrollBox.h"
#include "engine/ui/ViewHandle.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/interface/effects/SimpleEffect.h"
#include "game/interface/effects/TicksHolder.h"
#include "game/level/graph/ResourceCargo.h"

#include <array>

class cEffectsDemo : public Engine::cBack, public cTicksHolder {
public:
    static constexpr const char* DOCUMENT = "GameUI/EffectsDemo.xml";
    // The timed effects in the order of their buttons: "ExplosionButton", "NewProductButton",
    // "KillEnemyButton".
    static constexpr std::array<const char*, 3> TIMED_EFFECTS{
        "Effects/ExplosionEffect.xml", "Effects/NewProductEffect.xml", "Effects/KillEnemyEffect.xml"};
    // The simple effects in the order of their buttons: "UpgradeButton", "FenceButton", "RoadButton",
    // "DestroyRoadButton".
    static constexpr std::array<const char*, 4> SIMPLE_EFFECTS{"Effects/MakeUpgradeEffect.xml",
        "Effects/BuildFenceEffect.xml", "Effects/BuildRoadEffect.xml", "Effects/DestroyRoadEffect.xml"};

    // Reads the document: its backdrop and labels, the buttons with their callbacks, the price, the
    // point of the timed effects, the award point ("AwardPoint"), the simple effects (made hidden, each at the spot its element
    // names), the tick row under "TickBase", the bar and the slider.
    explicit cEffectsDemo(Engine::cView* _parent);
    ~cEffectsDemo() noexcept override;

    // One flying number per resource of the price that is not 0, as a building does when an upgrade
    // is ordered: −amount with that resource's icon, under the numbers' button, side by side above it.
    void makePriceNumbers();
    // The timed effect of that index (0 to 2) at the effects' point, shown.
    void makeTimedEffect(Int _index);
    // Shows the simple effect of that index (0 to 3) when it is hidden, else hides it.
    void toggleSimpleEffect(Int _index);
    // The bar's value, redrawn.
    void setProgress(Float _value);
    // Sparks over the sparks' button, as a control makes them when an upgrade or a purchase becomes
    // available on it: over its rectangle, at its depth + 1, shown.
    void makeSparks();
    // An award burst with no parent at the award point, as the bridge launches them.
    void makeAwardBurst();

    Engine::cButton* getNumbersButton() const { return m_numbersButton.get(); }
    Engine::cButton* getTimedButton(Int _index) const {
        return m_timedButtons.at(static_cast<std::size_t>(_index)).get();
    }
    Engine::cButton* getSimpleButton(Int _index) const {
        return m_simpleButtons.at(static_cast<std::size_t>(_index)).get();
    }
    Engine::cButton* getAddTickButton() const { return m_addTickButton.get(); }
    Engine::cButton* getSparksButton() const { return m_sparksButton.get(); }
    Engine::cButton* getAwardButton() const { return m_awardButton.get(); }
    const Vector2& getAwardPoint() const { return m_awardPoint; }
    Engine::cButton* getRemoveTickButton() const { return m_removeTickButton.get(); }
    cSimpleEffect* getSimpleEffect(Int _index) const {
        return m_simpleEffects.at(static_cast<std::size_t>(_index)).get();
    }
    Engine::cPicture* getTickBase() const { return m_tickBase.get(); }
    cProgressFloatExt* getProgress() const { return m_progress.get(); }
    Engine::cScrollBox* getSlider() const { return m_slider.get(); }
    const sResourceCargo& getPrice() const { return m_price; }
    const Vector2& getEffectPoint() const { return m_effectPoint; }

private:
    // A child of the kind read from the document's element of that tag, when there is one.
    template <class T>
    T* create(const char* _tag);
    Engine::cButton* button(const char* _tag, void (*_onClick)(Engine::cView*), std::uintptr_t _index = 0);

    Engine::cViewHandle<Engine::cButton> m_numbersButton;
    std::array<Engine::cViewHandle<Engine::cButton>, 3> m_timedButtons;
    std::array<Engine::cViewHandle<Engine::cButton>, 4> m_simpleButtons;
    Engine::cViewHandle<Engine::cButton> m_addTickButton;
    Engine::cViewHandle<Engine::cButton> m_removeTickButton;
    Engine::cViewHandle<Engine::cButton> m_sparksButton;
    Engine::cViewHandle<Engine::cButton> m_awardButton;
    std::array<Engine::cViewHandle<cSimpleEffect>, 4> m_simpleEffects;
    Engine::cViewHandle<Engine::cPicture> m_tickBase;
    Engine::cViewHandle<cProgressFloatExt> m_progress;
    Engine::cViewHandle<Engine::cScrollBox> m_slider;
    sResourceCargo m_price;
    Vector2 m_effectPoint;
    Vector2 m_awardPoint;
    // The element the children are read from while the constructor runs.
    Engine::iXML* m_document = nullptr;
};
