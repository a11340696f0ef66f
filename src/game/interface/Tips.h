// cTips<_Button>: the tooltip panel added to any view class (a button, a picture, a game button or a
// level object). When the cursor rests on the object the panel fades in after a wait, opens toward
// the screen centre, lists what the object holds and what its next action costs against the level's
// stock, and, pressed while that cannot be paid, shows "not_enough" with only the missing amounts.
//
//   the layers below cTips ......... TipsDetail: the added operations, the button operations
//   construction, loading ........... cTips, loadXML, loadTipXML
//   per frame, mouse, activation .... process, the tip reactions, enabled, disabled, hide
//   filling ......................... updateTipData, updateTipCargo, updateTipPrice
//   placing, pressing ............... updatePosition, objectClicked
#pragma once

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/math/Vector2.h"
#include "engine/ui/MultilineText.h"
#include "engine/ui/Picture.h"
#include "engine/ui/State.h"
#include "engine/ui/TextLine.h"
#include "engine/ui/UI.h"
#include "engine/ui/ViewHandle.h"
#include "game/interface/InfoTipData.h"
#include "game/interface/PriceList.h"
#include "game/interface/ScreenCentre.h"
#include "game/interface/iExtendedInfoTip.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <type_traits>
#include <vector>

// ---- the layers below cTips -----------------------------------------------------------------------

namespace TipsDetail {

// Buttons and level objects react to the mouse; pictures do not.
template <class B>
concept IsButton = requires(B& _b) {
    _b.hovered();
    _b.unhovered();
    _b.clicked();
    _b.unclicked();
};
// The level-object base declares the refresh of its tooltip itself.
template <class B>
concept DeclaresUpdateTipData = requires(B& _b) {
    _b.updateTipData();
};
template <class B>
concept HasPointInRect = requires(B& _b, const Engine::Vector2& _point) {
    { _b.pointInRect(_point) } -> std::same_as<Bool>;
};

// What the tooltip asks of the game around it, each answering as if the service were idle when it
// does not exist: whether a tutorial tip points at the view; the level's stock and men (zero
// without a level screen); the game text "not_enough"; the frame's time step.
Bool pointedNowAt(const Engine::cView* _view);
void levelStock(std::array<Int, 5>& _amounts, Int& _men);
WString notEnoughText();
Float frameTime();

// The two operations the tooltip adds after the base's own, in this order: hide, then
// updateTipData unless the base declares that one, which the tooltip then overrides.
template <class B, bool = DeclaresUpdateTipData<B>>
class cSlots : public B {
public:
    using B::B;
    virtual void hide() = 0;
    virtual void updateTipData() = 0;
};

template <class B>
class cSlots<B, true> : public B {
public:
    using B::B;
    virtual void hide() = 0;
};

// The mouse operations of a base that has them: the base's first, then the tooltip's reaction.
template <class B, class Tips, bool = IsButton<B>>
class cInput : public cSlots<B> {
public:
    using cSlots<B>::cSlots;
};

template <class B, class Tips>
class cInput<B, Tips, true> : public cSlots<B> {
public:
    using cSlots<B>::cSlots;

    void hovered() override {
        Engine::guard("void cTips<_Button>::hovered()", [&] {
            B::hovered();
            tips().tipHovered();
        });
    }
    void unhovered() override {
        Engine::guard("void cTips<_Button>::unhovered()", [&] {
            B::unhovered();
            tips().tipUnhovered();
        });
    }
    void clicked() override {
        Engine::guard("void cTips<_Button>::clicked()", [&] {
            B::clicked();
            tips().tipPressed();
        });
    }
    void unclicked() override {
        Engine::guard("void cTips<_Button>::unclicked()", [&] {
            B::unclicked();
            tips().tipPressed();
        });
    }

private:
    Tips& tips() { return static_cast<Tips&>(*this); }
};

inline Engine::Vector2 plus(const Engine::Vector2& _a, const Engine::Vector2& _b) { return {_a.x + _b.x, _a.y + _b.y}; }

} // namespace TipsDetail

// ---- cTips ------------------------------------------------------------------------------------------

template <class _Button>
class cTips : public TipsDetail::cInput<_Button, cTips<_Button>> {
    using Base = TipsDetail::cInput<_Button, cTips<_Button>>;
    friend Base;

public:
    // The corner frames by index: the panel opens down and right from a point in the upper left
    // quarter, and so on.
    enum : Int { UP_LEFT = 0, UP_RIGHT = 1, DOWN_LEFT = 2, DOWN_RIGHT = 3 };
    // Where a panel view stands relative to the panel's origin, and its depth, as loaded.
    struct sTipLayout {
        Engine::Vector2 position;
        Float deep = 0;
    };

    // The base with the parent, then the panel's widgets as children of the object: the
    // background, the three lists and the two texts. None is a panel view until loadTipXML.
    explicit cTips(Engine::cView* _parent = nullptr) : Base(_parent) {
        Engine::guard("cTips<_Button>::cTips( cView* parent )", [&] {
            m_tipImage = new Engine::cPicture(this);
            m_cargoList = new cPriceList(this);
            m_priceList = new cPriceList(this);
            m_extPriceList = new cPriceList(this);
            m_cargoText = new Engine::cMultilineText(this);
            m_priceText = new Engine::cMultilineText(this);
            m_screenCentre = screenCentre();
        });
    }
    // Non-throwing, as the destructors of the mixins a level object may carry are, so that the
    // tooltip can wrap every level object.
    ~cTips() noexcept override = default;
    // A clone: the base's copy, the tooltip's settings by value (timings, offsets, flags, the
    // screen centre, the loaded layout, the corner frames) and the source's very widgets, which
    // stay the source's children; none is made. Every clone of one prototype shows its panel
    // through the same widgets. The clone holds them weakly and skips any that has died with its
    // source; it never deletes or moves them to another parent.
    cTips(const cTips& _other)
        : Base(_other), m_tipViews(_other.m_tipViews), m_tipLayout(_other.m_tipLayout), m_waitTime(_other.m_waitTime),
          m_alphaChangeTime(_other.m_alphaChangeTime), m_tipPosition(_other.m_tipPosition),
          m_tipOffset(_other.m_tipOffset), m_tipImage(_other.m_tipImage), m_cornerStates(_other.m_cornerStates),
          m_screenCentre(_other.m_screenCentre), m_cargoList(_other.m_cargoList), m_priceList(_other.m_priceList),
          m_extPriceList(_other.m_extPriceList), m_hasCargo(_other.m_hasCargo), m_hasPrice(_other.m_hasPrice),
          m_hasExtPrice(_other.m_hasExtPrice), m_cargoText(_other.m_cargoText), m_priceText(_other.m_priceText) {}

    // ---- construction, loading ---------------------------------------------------------------------

    // The base's keys, then the panel from the node's child "Tip".
    void loadXML(Engine::iXML* _xml_doc) override {
        Engine::guard("void cTips<_Button>::loadXML( iXML* xml_doc )", [&] {
            _Button::loadXML(_xml_doc);
            loadTipXML(_xml_doc);
        });
    }

    // The panel from the child "Tip": "Position", "Offset", "TipsAlphaChangeTime" and "WaitTime";
    // the background from "Image"; the lists and texts of "Cargo", "CargoText", "Price",
    // "PriceText" and "PriceListExt" (each text only beside its list); the four corner frames; new
    // text lines, pictures and text blocks from the children of "Texts", "Pics" and "MultiTexts".
    // The panel views, in the order image, texts, pictures, text blocks, cargo list, cargo text,
    // price list, price text, extended list, start hidden at alpha 0 with their layout kept.
    // Without "Tip" nothing is read and the panel has no views.
    void loadTipXML(Engine::iXML* _xml_doc) {
        Engine::guard("void cTips<_Button>::loadTipXML( iXML* xml_doc )", [&] {
            Engine::iXML* tip = nullptr;
            if (!_xml_doc->getChild("Tip", tip) || !tip) return;
            Engine::iXML& xml = *tip;
            Engine::fromString(m_tipPosition, xml[u"Position"]);
            Engine::fromString(m_tipOffset, xml[u"Offset"]);
            Engine::fromString(m_alphaChangeTime, xml[u"TipsAlphaChangeTime"]);
            Engine::fromString(m_waitTime, xml[u"WaitTime"]);

            Engine::iXML* child = nullptr;
            if (xml.getChild("Image", child) && child) load(m_tipImage.get(), child);
            if (m_tipImage) m_tipViews.push_back(m_tipImage.get());

            m_hasCargo = xml.getChild("Cargo", child) && child;
            if (m_hasCargo) {
                load(m_cargoList.get(), child);
                if (xml.getChild("CargoText", child) && child) load(m_cargoText.get(), child);
            }
            m_hasPrice = xml.getChild("Price", child) && child;
            if (m_hasPrice) {
                load(m_priceList.get(), child);
                if (xml.getChild("PriceText", child) && child) load(m_priceText.get(), child);
            }
            m_hasExtPrice = xml.getChild("PriceListExt", child) && child;
            if (m_hasExtPrice) load(m_extPriceList.get(), child);

            const char* corners[4] = {"UpLeftImage", "UpRightImage", "DownLeftImage", "DownRightImage"};
            for (std::size_t k = 0; k < 4; ++k) {
                if (xml.getChild(corners[k], child) && child) m_cornerStates[k].loadXML(child);
            }

            createViews<Engine::cTextLine>(xml, "Texts");
            createViews<Engine::cPicture>(xml, "Pics");
            createViews<Engine::cMultilineText>(xml, "MultiTexts");
            for (const Engine::cViewHandle<Engine::cControl>& view : m_tipViews) addLayout(view.get());

            if (m_hasCargo) {
                addView(m_cargoList.get());
                addView(m_cargoText.get());
            }
            if (m_hasPrice) {
                addView(m_priceList.get());
                addView(m_priceText.get());
            }
            if (m_hasExtPrice) addView(m_extPriceList.get());
        });
    }

    // ---- per frame, activation ---------------------------------------------------------------------

    // The base's process, then the panel: taken away when a tutorial tip points at the object or
    // the cursor has left it; the wait counted down; a shown panel following its object; a fade
    // step otherwise, the views shown while the alpha is above 0 and hidden at 0.
    void process() override {
        Engine::guard("void cTips<_Button>::process()", [&] {
            _Button::process();
            // The idle panel asks neither the tutorial nor the hit test.
            if (m_tipState == 0 && TipsDetail::pointedNowAt(this)) m_tipState = 1;
            if (m_tipState == 0 && !hitTest()) m_tipState = 1;
            const Float dt = TipsDetail::frameTime();
            if (m_tipState == 0 && m_waitTimer != 0) {
                m_waitTimer -= dt;
                if (m_waitTimer <= 0) m_waitTimer = 0;
                return;
            }
            if (m_tipAlpha >= 1 && m_tipState == 0) {
                updatePosition();
                return;
            }
            if (m_tipAlpha <= 0 && m_tipState == 1) return;
            // No upper clamp: the last step of a fade-in may end slightly above 1.
            m_tipAlpha += (m_tipState == 0 ? dt : -dt) / m_alphaChangeTime;
            for (const Engine::cViewHandle<Engine::cControl>& handle : m_tipViews) {
                Engine::cControl* view = handle.get();
                if (!view) continue;
                view->setAlpha(m_tipAlpha);
                if (m_tipAlpha <= 0) {
                    m_tipAlpha = 0;
                    view->hide();
                } else if (!view->isVisible()) {
                    view->show();
                }
            }
        });
    }

    // Hides the object itself, then every panel view; the panel's state stays.
    void hide() override {
        Engine::guard("void cTips<_Button>::hide()", [&] {
            Engine::cView::hide();
            hideViews();
        });
    }

    // ---- filling -----------------------------------------------------------------------------------

    // Fills the panel from the object's iExtendedInfoTip: the cargo record into the cargo list and
    // text, then the price record (cleared first) into the extended and price lists and the price
    // text; an empty text leaves its view's text. An object without the interface fills nothing.
    void updateTipData() override {
        Engine::guard("cTips<_Button>::updateTipData", [&] {
            iExtendedInfoTip* info = extendedInfoTip();
            if (!info) return;
            sInfoTipData data;
            info->updateInfoTipCargo(data);
            updateTipCargo(data);
            if (!data.text.empty()) {
                if (Engine::cMultilineText* text = m_cargoText.get()) text->setText(data.text, false);
            }
            data.clear();
            info->updateInfoTipPrice(data);
            updateTipPrice(data);
            if (!data.text.empty()) {
                if (Engine::cMultilineText* text = m_priceText.get()) text->setText(data.text, false);
            }
        });
    }

    // The cargo list from the record, against the level's stock when it says so; its icons-only
    // and plus flags and its base from the record.
    void updateTipCargo(const sInfoTipData& _data) {
        Engine::guard("void cTips<_Button>::updateTipCargo( const sInfoTipData& data )", [&] {
            cPriceList* list = m_cargoList.get();
            if (!list) return;
            fillList(*list, _data);
            list->setShowOnlyIcons(_data.showOnlyIcons);
            list->setShowWithPlus(_data.showWithPlus);
            list->setBase(_data.base);
            list->updateView();
        });
    }

    // The extended list from the record's values (icons only) or all at price 0; then the price
    // list as the cargo list is filled, with the record's icons-only flag and base. A record that
    // shows the extended list counts as not affordable.
    void updateTipPrice(const sInfoTipData& _data) {
        Engine::guard("void cTips<_Button>::updateTipPrice( const sInfoTipData& data )", [&] {
            if (cPriceList* ext = m_extPriceList.get()) {
                if (_data.showExt) {
                    // Values beyond the list's items have no item to go to.
                    const Int count = std::min(ext->getItemCount(), static_cast<Int>(_data.extValues.size()));
                    for (Int i = 0; i < count; ++i) ext->setPrice(i, _data.extValues[static_cast<std::size_t>(i)]);
                    ext->setShowOnlyIcons(true);
                    ext->setBase(_data.base);
                } else {
                    for (Int i = 0; i < ext->getItemCount(); ++i) ext->setPrice(i, 0);
                }
                ext->updateView();
            }
            cPriceList* list = m_priceList.get();
            if (list) fillList(*list, _data);
            if (_data.showExt) m_affordable = false;
            if (!list) return;
            list->setShowOnlyIcons(_data.showOnlyIcons);
            list->setBase(_data.base);
            list->updateView();
        });
    }

    // ---- placing -----------------------------------------------------------------------------------

    // Places the panel toward the screen centre from its anchor (the object's position plus
    // "Position"): the corner frame and the signs of "Offset" by quadrant, a point on the centre
    // counting as upper left; every view at the anchor plus the offset plus its loaded position,
    // with its loaded depth back. The panel is not clamped to the screen.
    void updatePosition() {
        Engine::guard("void cTips<_Button>::updatePosition()", [&] {
            const Engine::Vector2 anchor = TipsDetail::plus(this->getPosition(), m_tipPosition);
            const Bool right = anchor.x > m_screenCentre.x;
            const Bool lower = anchor.y > m_screenCentre.y;
            const Int corner = lower ? (right ? UP_LEFT : UP_RIGHT) : (right ? DOWN_LEFT : DOWN_RIGHT);
            const Engine::Vector2 offset(
                right ? -m_tipOffset.x : m_tipOffset.x, lower ? -m_tipOffset.y : m_tipOffset.y);
            // Clones of one prototype share the image: its state is compared, never remembered.
            const Engine::cState& state = m_cornerStates[static_cast<std::size_t>(corner)];
            if (Engine::cPicture* image = m_tipImage.get()) {
                if (static_cast<const Engine::cState&>(*image) != state) static_cast<Engine::cControl&>(*image) = state;
            }
            const Engine::Vector2 origin = TipsDetail::plus(anchor, offset);
            for (std::size_t i = 0; i < m_tipViews.size() && i < m_tipLayout.size(); ++i) {
                Engine::cControl* view = m_tipViews[i].get();
                if (!view) continue;
                // A view that stands where it belongs is left alone: a move or a new depth walks
                // its children and rebuilds their records. A change of the object's depth shifted
                // its children's with it, so the depth is given back.
                const Engine::Vector2 at = TipsDetail::plus(origin, m_tipLayout[i].position);
                if (!(view->getPosition() == at)) view->setPosition(at);
                if (view->getDeep() != m_tipLayout[i].deep) view->setDeep(m_tipLayout[i].deep);
            }
        });
    }

    // A press or release on a fully shown panel. Affordable: the panel fades out. Otherwise, once
    // per hover: the cargo text becomes "not_enough", the price text goes, and the list that has
    // missing amounts (the price list, else the cargo list) shows only them, each short.
    void objectClicked() {
        Engine::guard("void cTips<_Button>::objectClicked()", [&] {
            if (m_affordable) {
                m_tipState = 1;
                return;
            }
            if (m_notEnoughShown || m_tipState != 0 || m_waitTimer != 0) return;
            m_notEnoughShown = true;
            if (Engine::cMultilineText* text = m_cargoText.get()) text->setText(TipsDetail::notEnoughText(), false);
            if (Engine::cMultilineText* text = m_priceText.get()) text->hide();
            cPriceList* price = m_priceList.get();
            cPriceList* cargo = m_cargoList.get();
            if (price && reduceToMissing(*price)) {
                price->setBase(Engine::Vector2());
                price->show();
                price->updateView();
                m_hasPrice = true;
                if (cargo) cargo->hide();
                m_hasCargo = false;
            } else {
                if (cargo) reduceToMissing(*cargo);
                if (price) price->hide();
                m_hasPrice = false;
                if (cargo) {
                    cargo->show();
                    cargo->updateView();
                }
                m_hasCargo = true;
            }
            updatePosition();
        });
    }

    // ---- what tests and owners read ----------------------------------------------------------------

    Int getTipState() const { return m_tipState; }
    Float getTipAlpha() const { return m_tipAlpha; }
    Float getWaitTimer() const { return m_waitTimer; }
    Float getWaitTime() const { return m_waitTime; }
    void setWaitTime(Float _wait_time) { m_waitTime = _wait_time; }
    Float getAlphaChangeTime() const { return m_alphaChangeTime; }
    const Engine::Vector2& getTipPosition() const { return m_tipPosition; }
    const Engine::Vector2& getTipOffset() const { return m_tipOffset; }
    void setTipOffset(const Engine::Vector2& _offset) { m_tipOffset = _offset; }
    Bool isAffordable() const { return m_affordable; }
    Bool isNotEnoughShown() const { return m_notEnoughShown; }
    Bool hasCargo() const { return m_hasCargo; }
    Bool hasPrice() const { return m_hasPrice; }
    Bool hasExtPrice() const { return m_hasExtPrice; }
    const std::vector<Engine::cViewHandle<Engine::cControl>>& getTipViews() const { return m_tipViews; }
    const std::vector<sTipLayout>& getTipLayout() const { return m_tipLayout; }
    const Engine::cState& getCornerState(Int _corner) const {
        return m_cornerStates.at(static_cast<std::size_t>(_corner));
    }
    const Engine::Vector2& getTipScreenCentre() const { return m_screenCentre; }
    Engine::cPicture* getTipImage() const { return m_tipImage.get(); }
    cPriceList* getCargoList() const { return m_cargoList.get(); }
    cPriceList* getPriceList() const { return m_priceList.get(); }
    cPriceList* getExtPriceList() const { return m_extPriceList.get(); }
    Engine::cMultilineText* getCargoText() const { return m_cargoText.get(); }
    Engine::cMultilineText* getPriceText() const { return m_priceText.get(); }

protected:
    // The base's hook; then the panel hidden at alpha 0 and, with the cursor inside the object,
    // the wait started (the content is not refilled and the tutorial is not asked).
    void enabled() override {
        Engine::guard("void cTips<_Button>::enabled()", [&] {
            _Button::enabled();
            hideViews();
            m_tipAlpha = 0;
            if (!hitTest()) return;
            m_affordable = true;
            m_notEnoughShown = false;
            m_tipState = 0;
            updatePosition();
            m_waitTimer = m_waitTime;
        });
    }
    // The panel views hidden first, then the base's hook; the panel is hidden at once.
    void disabled() override {
        Engine::guard("void cTips<_Button>::disabled()", [&] {
            hideViews();
            _Button::disabled();
            m_tipAlpha = 0;
            m_tipState = 1;
        });
    }

private:
    // ---- the tip reactions of the mouse --------------------------------------------------------------

    // After the base's hover, unless a tutorial tip points at the object: the panel filled and the
    // wait started; the alpha stays, so a hover during a fade-out fades in again from there.
    void tipHovered() {
        if (TipsDetail::pointedNowAt(this)) return;
        m_affordable = true;
        m_notEnoughShown = false;
        updateTipData();
        m_waitTimer = m_waitTime;
        m_tipState = 0;
        updatePosition();
    }
    void tipUnhovered() { m_tipState = 1; }
    void tipPressed() {
        if (!m_notEnoughShown && m_tipState == 0 && m_waitTimer == 0 && m_tipAlpha >= 1) objectClicked();
    }

    // The base's hit test of the cursor: the buttons' and level objects' rectangle and mask, a
    // picture's rectangle.
    Bool hitTest() {
        const Engine::Vector2& cursor = Engine::UI::getCursorPosition();
        if constexpr (TipsDetail::HasPointInRect<_Button>) {
            return this->pointInRect(cursor);
        } else {
            return this->pointInControl(cursor);
        }
    }

    iExtendedInfoTip* extendedInfoTip() {
        if constexpr (std::is_base_of_v<iExtendedInfoTip, _Button>) {
            return this;
        } else {
            return dynamic_cast<iExtendedInfoTip*>(this);
        }
    }

    void hideViews() {
        for (const Engine::cViewHandle<Engine::cControl>& handle : m_tipViews) {
            if (Engine::cControl* view = handle.get()) view->hide();
        }
    }

    // Prices and available amounts of the list from the record. A men item is the last item when
    // the record gives men; resource item i takes amount i. An item beyond the five amounts (or a
    // last item under a record without men, beyond them) has no amount: price and available 0.
    void fillList(cPriceList& _list, const sInfoTipData& _data) {
        std::array<Int, 5> amounts = _data.amounts;
        Int men = _data.men;
        if (_data.useLevelStock) TipsDetail::levelStock(amounts, men);
        Int n = _list.getItemCount();
        if (_data.men != -1 && n >= 1) {
            _list.setPrice(n - 1, _data.men);
            _list.setAvailable(n - 1, men);
            if (men < _data.men) m_affordable = false;
            --n;
        }
        for (Int i = 0; i < n; ++i) {
            const Bool hasAmount = i < static_cast<Int>(amounts.size());
            const Int price = hasAmount ? _data.amounts[static_cast<std::size_t>(i)] : 0;
            const Int available = hasAmount ? amounts[static_cast<std::size_t>(i)] : 0;
            _list.setPrice(i, price);
            _list.setAvailable(i, available);
            if (available < price) m_affordable = false;
        }
    }

    // Every priced item keeps only what its available amount does not cover; then nothing counts
    // as available. True when some item was short.
    static Bool reduceToMissing(cPriceList& _list) {
        Bool missing = false;
        for (Int i = 0; i < _list.getItemCount(); ++i) {
            const Int price = _list.getPrice(i);
            if (price <= 0) continue;
            const Int available = _list.getAvailable(i);
            _list.setPrice(i, price > available ? price - available : 0);
            if (price > available) missing = true;
        }
        for (Int i = 0; i < _list.getItemCount(); ++i) _list.setAvailable(i, 0);
        return missing;
    }

    // New views of that kind from the children of the group, appended to the panel views.
    template <class T>
    void createViews(Engine::iXML& _tip, const char* _group) {
        Engine::iXML* group = nullptr;
        if (!_tip.getChild(_group, group) || !group) return;
        const UInt count = group->getNodeCount();
        for (UInt k = 0; k < count; ++k) {
            Engine::iXML* element = nullptr;
            if (!group->get(k, element) || !element) continue;
            auto* view = new T(this);
            view->loadXML(element);
            m_tipViews.push_back(view);
        }
    }
    static void load(Engine::cView* _view, Engine::iXML* _element) {
        if (_view) _view->loadXML(_element);
    }
    // The view starts hidden at alpha 0; its loaded place is kept.
    void addLayout(Engine::cControl* _view) {
        if (!_view) {
            m_tipLayout.push_back({});
            return;
        }
        _view->setAlpha(0.0f);
        _view->hide();
        m_tipLayout.push_back({_view->getPosition(), _view->getDeep()});
    }
    void addView(Engine::cControl* _view) {
        if (!_view) return;
        m_tipViews.push_back(_view);
        addLayout(_view);
    }

    std::vector<Engine::cViewHandle<Engine::cControl>> m_tipViews; // the panel views, children of their maker
    std::vector<sTipLayout> m_tipLayout; // parallel to m_tipViews
    Float m_waitTime = 0.5f; // seconds from hover to fade-in ("WaitTime")
    Float m_waitTimer = 0;
    Float m_alphaChangeTime = 0.1f; // seconds of a full fade ("TipsAlphaChangeTime")
    Float m_tipAlpha = 0;
    Int m_tipState = 1; // 0 wanted (waiting, fading in, shown), 1 not (fading out, hidden)
    Engine::Vector2 m_tipPosition; // the anchor relative to the object ("Position")
    Engine::Vector2 m_tipOffset{65, 65}; // from the anchor to the panel's origin, signs by quadrant ("Offset")
    Engine::cViewHandle<Engine::cPicture> m_tipImage;
    std::array<Engine::cState, 4> m_cornerStates;
    Engine::Vector2 m_screenCentre;
    Engine::cViewHandle<cPriceList> m_cargoList;
    Engine::cViewHandle<cPriceList> m_priceList;
    Engine::cViewHandle<cPriceList> m_extPriceList;
    Bool m_hasCargo = false;
    Bool m_hasPrice = false;
    Bool m_hasExtPrice = false;
    Engine::cViewHandle<Engine::cMultilineText> m_cargoText;
    Engine::cViewHandle<Engine::cMultilineText> m_priceText;
    Bool m_affordable = true; // no fill since the hover found a shortfall
    Bool m_notEnoughShown = false; // the not-enough view was shown during this hover
};
