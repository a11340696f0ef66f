// The button base: mouse handlers, states, callbacks, sounds, the hit mask and deep processing.
#include "engine/ui/ButtonPrototype.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/iResource.h"
#include "engine/sound/SoundManager.h"
#include "engine/ui/UI.h"
#include "engine/ui/ViewHandle.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// What the captured deep button does in its next process. A press and its release dispatched in
// the same frame (a quick click) leave both for it: the press alone would leave the button pressed
// with its release already gone, and the click lost.
enum class ePending { None, Hover, Press, Click };

// The deep button that holds the cursor, by weak handle: a captured button that died is none.
cViewHandle<cButtonPrototype> g_captured;
ePending g_pending = ePending::None;

void pressHandler(cView* _view) { static_cast<cButtonPrototype*>(_view)->mousePressed(); }
void releaseHandler(cView* _view) { static_cast<cButtonPrototype*>(_view)->mouseReleased(); }
void moveHandler(eControl, Long, cView* _view) { static_cast<cButtonPrototype*>(_view)->mouseMoved(); }

iResource* take(iResource* _resource) {
    if (_resource) _resource->addRef();
    return _resource;
}

void giveBack(iResource*& _resource) {
    if (_resource) _resource->release();
    _resource = nullptr;
}

Bool isCaptured(const cButtonPrototype* _button) { return g_captured.get() == _button; }

} // namespace

cButtonPrototype::cButtonPrototype(cView* _parent) : cPicture(_parent) {}

cButtonPrototype::cButtonPrototype(const cButtonPrototype& _other)
    : cPicture(_other), m_state(_other.m_state), m_onClick(_other.m_onClick), m_onHover(_other.m_onHover),
      m_onUnhover(_other.m_onUnhover), m_onPress(_other.m_onPress), m_onUser(_other.m_onUser),
      m_clickSound(take(_other.m_clickSound)), m_hoverSound(take(_other.m_hoverSound)), m_mask(_other.m_mask),
      m_hasMask(_other.m_hasMask), m_soundEnabled(_other.m_soundEnabled), m_deepProcessing(_other.m_deepProcessing),
      m_soundOnUnclick(_other.m_soundOnUnclick) {}

cButtonPrototype::~cButtonPrototype() {
    deleteChildren();
    if (isCaptured(this)) g_captured.reset();
    unbindHandlers();
    giveBack(m_clickSound);
    giveBack(m_hoverSound);
}

cButtonPrototype* cButtonPrototype::getCaptured() { return g_captured.get(); }

cButtonPrototype::fCallback cButtonPrototype::standardPressHandler() { return &pressHandler; }

cButtonPrototype::fCallback cButtonPrototype::standardReleaseHandler() { return &releaseHandler; }

// ---- activation -------------------------------------------------------------------------------

void cButtonPrototype::enabled() {
    guard("void cButtonPrototype::enabled()", [&] {
        cPicture::enabled();
        if (cInput* input = cInput::instance()) {
            input->bind(CONTROL_MOUSE_PRESSED, &pressHandler, this);
            input->bind(CONTROL_MOUSE_RELEASED, &releaseHandler, this);
            input->bindMouse(&moveHandler, this);
        }
        // A button that becomes active under the cursor is hovered without waiting for a move.
        mouseMoved();
        if (!pointInRect(UI::getCursorPosition())) setState(eButtonState::Normal);
    });
}

void cButtonPrototype::disabled() {
    guard("void cButtonPrototype::disabled()", [&] {
        cPicture::disabled();
        if (m_deepProcessing && isCaptured(this)) g_captured.reset();
        unbindHandlers();
        setState(eButtonState::Disabled);
    });
}

void cButtonPrototype::unbindHandlers() {
    cInput* input = cInput::instance();
    if (!input) return;
    input->unbind(CONTROL_MOUSE_PRESSED, ControlHandler{&pressHandler, this});
    input->unbind(CONTROL_MOUSE_RELEASED, ControlHandler{&releaseHandler, this});
    input->unbindMouse(&moveHandler, this);
}

// ---- the mouse ----------------------------------------------------------------------------------

void cButtonPrototype::mouseMoved() {
    guard("void cButtonPrototype::mouseMoved()", [&] {
        if (pointInRect(UI::getCursorPosition())) {
            if (m_state == eButtonState::Hover || m_state == eButtonState::Pressed) return;
            if (!m_deepProcessing) {
                hovered();
                return;
            }
            // A captured button as deep as this one or deeper keeps the cursor.
            cButtonPrototype* captured = g_captured.get();
            if (captured && captured->getDeep() >= getDeep()) return;
            if (captured) captured->unhovered();
            g_captured = this;
            g_pending = ePending::Hover;
            return;
        }
        if (m_state == eButtonState::Hover) unhovered();
        if (isCaptured(this)) g_captured.reset();
    });
}

void cButtonPrototype::mousePressed() {
    guard("void cButtonPrototype::mousePressed()", [&] {
        if (!pointInRect(UI::getCursorPosition())) return;
        if (!m_deepProcessing) {
            clicked();
        } else if (isCaptured(this)) {
            g_pending = ePending::Press;
        }
    });
}

void cButtonPrototype::mouseReleased() {
    guard("void cButtonPrototype::mouseReleased()", [&] {
        if (m_state == eButtonState::Pressed) {
            unclicked();
        } else if (m_deepProcessing && isCaptured(this) && g_pending == ePending::Press) {
            g_pending = ePending::Click;
        }
    });
}

void cButtonPrototype::process() {
    guard("void cButtonPrototype::process()", [&] {
        cPicture::process();
        if (!m_deepProcessing || !isCaptured(this)) return;
        const ePending pending = g_pending;
        g_pending = ePending::None;
        if (pending == ePending::Hover) {
            hovered();
        } else if (pending == ePending::Press) {
            clicked();
        } else if (pending == ePending::Click) {
            clicked();
            if (m_state == eButtonState::Pressed) unclicked();
        }
    });
}

// ---- states and reactions -----------------------------------------------------------------------

void cButtonPrototype::setState(eButtonState _state) {
    guard("void cButtonPrototype::setState(eButtonState _state)", [&] {
        if (_state == m_state) return;
        setStatePicture(_state);
        m_state = _state;
    });
}

void cButtonPrototype::playSound(iResource* _sound) {
    cSoundManager* sounds = cSoundManager::instance();
    if (!_sound || !sounds || !m_soundEnabled) return;
    try {
        sounds->playSoundImmediately(_sound);
    } catch (...) {
        // A sound is decoration: the button works without it.
    }
}

void cButtonPrototype::hovered() {
    guard("void cButtonPrototype::hovered()", [&] {
        if (isLocked()) return;
        setState(eButtonState::Hover);
        if (m_onHover) m_onHover(this);
        // The hover callback may have changed the state; a hover sound keeps no channel.
        if (m_state == eButtonState::Hover) playSound(m_hoverSound);
    });
}

void cButtonPrototype::unhovered() {
    guard("void cButtonPrototype::unhovered()", [&] {
        if (isLocked()) return;
        if (m_deepProcessing && isCaptured(this)) g_captured.reset();
        setState(eButtonState::Normal);
        if (m_onUnhover) m_onUnhover(this);
    });
}

void cButtonPrototype::clicked() {
    guard("void cButtonPrototype::clicked()", [&] {
        if (isLocked()) return;
        if (!m_soundOnUnclick) playSound(m_clickSound);
        if (isEnabled() && getParentEnabled()) {
            setState(eButtonState::Pressed);
            if (m_onUnhover) m_onUnhover(this);
            if (m_onPress) m_onPress(this);
        } else {
            setState(eButtonState::Disabled);
        }
    });
}

void cButtonPrototype::unclicked() {
    guard("void cButtonPrototype::unclicked()", [&] {
        if (isLocked()) return;
        if (m_soundOnUnclick) playSound(m_clickSound);
        if (pointInRect(UI::getCursorPosition())) {
            setState(eButtonState::Hover);
            if (m_onHover) m_onHover(this);
            if (m_onClick) m_onClick(this);
        } else {
            unhovered();
        }
    });
}

// ---- hit test -----------------------------------------------------------------------------------

Bool cButtonPrototype::pointInRect(const Vector2& _point) {
    if (!m_hasMask) return pointInControl(_point);
    if (!pointInControl(_point)) return false;
    // An empty mask has no opaque pixel.
    if (m_mask.empty() || m_mask.front().empty()) return false;
    // Turned back by the angle about the centre, then taken from the left-top corner.
    const Vector2 local = toLocal(_point);
    const Float dx = local.x, dy = local.y;
    const Vector2& size = getSize();
    const Float lx = dx + size.x / 2, ly = dy + size.y / 2;
    const std::size_t columns = m_mask.size();
    const std::size_t rows = m_mask.front().size();
    // The cell, clamped into the mask: an edge pixel counts for the points on the edge.
    const auto cell = [](Float length, Float extent, std::size_t count) {
        const Float f = extent != 0 ? std::floor(static_cast<Float>(count - 1) * length / extent) : 0.0f;
        if (!(f > 0)) return std::size_t{0};
        return std::min(static_cast<std::size_t>(f), count - 1);
    };
    const std::vector<Bool>& column = m_mask[cell(lx, size.x, columns)];
    if (column.empty()) return false;
    return column[std::min(cell(ly, size.y, rows), column.size() - 1)];
}

// ---- loading ------------------------------------------------------------------------------------

void cButtonPrototype::loadXML(iXML* _xml_doc) {
    guard("void cButtonPrototype::loadXML(iXML* _xml_doc)", [&] {
        cPicture::loadXML(_xml_doc);
        iXML& xml = *_xml_doc;
        fromString(m_deepProcessing, xml[u"IsDeepProcessing"]);
        fromString(m_soundOnUnclick, xml[u"SoundOnUnclick"]);
        const String mask = wstringToString(xml[u"texture_mask"]);
        m_hasMask = !mask.empty();
        m_mask.clear();
        if (m_hasMask) {
            iGraphics* graphics = iGraphics::instance();
            if (!graphics) throw "No renderer.";
            graphics->getMask(mask, m_mask);
        }
        iXML* sounds = nullptr;
        if (xml.getChild("Sounds", sounds) && sounds) {
            const String click = wstringToString((*sounds)[u"Click"]);
            const String hover = wstringToString((*sounds)[u"Hover"]);
            cResourceManager* cache = cResourceManager::instance();
            if ((!click.empty() || !hover.empty()) && !cache) throw "No resource cache.";
            if (!click.empty()) {
                iResource* sound = cache->getSound(click);
                giveBack(m_clickSound);
                m_clickSound = sound;
            }
            if (!hover.empty()) {
                iResource* sound = cache->getSound(hover);
                giveBack(m_hoverSound);
                m_hoverSound = sound;
            }
        }
        // The view keys made the button active before its place and size were read: it takes the
        // state the cursor gives it where it now is.
        if (isEnabled() && getParentEnabled() && isVisible()) {
            mouseMoved();
            if (!pointInRect(UI::getCursorPosition())) setState(eButtonState::Normal);
        }
    });
}

} // namespace Engine
