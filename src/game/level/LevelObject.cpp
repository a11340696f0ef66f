// The level-object base: visual states, the look by connection, the tutorial's gate on the mouse.
#include "game/level/LevelObject.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "game/level/graph/LevelGraphHost.h"
#include "game/services/TutorialManager.h"

using namespace Engine;

cLevelObject::cLevelObject(cView* _parent) : Base(_parent) {}

// The input bindings hold this object's raw pointer, so they must go before the object does; a
// later press or release would otherwise call into freed memory.
cLevelObject::~cLevelObject() {
    unbindOwnHandlers();
    m_visualStates.clear();
    removeAllListeners();
}

void cLevelObject::loadXML(iXML* _xml_doc) {
    guard("void cLevelObject::loadXML(iXML* _xml_doc)", [&] {
        Base::loadXML(_xml_doc);
        // Cleared before the search for "States", so a document without that child leaves no
        // states from an earlier load.
        m_visualStates.clear();
        iXML* states = nullptr;
        if (!_xml_doc->getChild("States", states) || !states) return;
        const UInt count = states->getNodeCount();
        for (UInt k = 0; k < count; ++k) {
            iXML* element = nullptr;
            if (!states->get(k, element) || !element) continue;
            // The id's first word.
            String id = wstringToString((*element)[u"id"]);
            // Leading blanks go first, then everything from the next blank on: " idle 2" becomes
            // "idle 2" and then "idle". An id of nothing but blanks becomes the empty key.
            const std::size_t begin = id.find_first_not_of(" \t\r\n");
            id = begin == String::npos ? String() : id.substr(begin);
            id = id.substr(0, id.find_first_of(" \t\r\n"));
            // A fresh state for each element, so that no setting carries over from the element
            // before.
            cState state;
            state.loadXML(element);
            m_visualStates[id] = state;
        }
    });
}

const cState* cLevelObject::findVisualState(const String& _id) const {
    auto it = m_visualStates.find(_id);
    // The pointer leads into the map and is good only until the next loadXML, which clears it.
    return it == m_visualStates.end() ? nullptr : &it->second;
}

void cLevelObject::setInitState() {
    guard("void cLevelObject::setInitState()", [&] { hide(); });
}

void cLevelObject::updateView(Bool _hide) {
    guard("void cLevelObject::updateView(Bool _hide)", [&] {
        if (_hide) {
            hide();
        } else if (!getVisible()) {
            show();
        }
        // Done for a hidden object too, so its look follows a connection or state that changed
        // while it was out of sight.
        setStatePicture(getState());
    });
}

Bool cLevelObject::isEnemyBuilding() { return iLevelGraphHost::isEnemyBuilding(getType()); }

void cLevelObject::setVisualState(const cState& _state) {
    guard("void cLevelObject::setVisualState(const cState& _state)", [&] {
        // Through the control's assignment: its mesh and animation blending sees the change, and
        // the records are rebuilt.
        static_cast<cControl&>(*this) = _state;
        // A state's picture is the object's look from now on: the button's state pictures would
        // otherwise put back the picture it was loaded with at its next view update.
        if (iResource* picture = const_cast<cState&>(_state).getPicture()) {
            setNormalTexture(picture);
            // Goes through this class's override, so an object not joined to the player's network
            // still ends up with the disabled look.
            setStatePicture(getState());
        }
    });
}

void cLevelObject::changeVisualState(const cState& _state) {
    guard("void cLevelObject::changeVisualState(const cState& _state)", [&] {
        // The cast limits the comparison to the state part of the object; differences elsewhere in
        // the button do not count.
        if (static_cast<const cState&>(*this) != _state) setVisualState(_state);
    });
}

void cLevelObject::setStatePicture(eButtonState _state) {
    guard("void cLevelObject::setStatePicture(eButtonState _state)", [&] {
        // The requested state is not kept when the disabled look replaces it. Once the connection
        // or the flag changes, someone has to apply the look again, as updateView does with
        // getState().
        if (isPlayerConnected() && m_useStatePictures) {
            Base::setStatePicture(_state);
            setDeepProcessing(true);
        } else {
            Base::setStatePicture(eButtonState::Disabled);
            setDeepProcessing(false);
        }
    });
}

// ---- the mouse -------------------------------------------------------------------------------------

void cLevelObject::enabled() {
    guard("void cLevelObject::enabled()", [&] {
        // The button's activation has to come first: it binds the standard handlers that are then
        // taken out. In the other order they would stay bound beside the level object's and act
        // without asking the tutorial.
        Base::enabled();
        if (cInput* input = cInput::instance()) {
            input->unbind(CONTROL_MOUSE_PRESSED, ControlHandler{standardPressHandler(), this});
            input->unbind(CONTROL_MOUSE_RELEASED, ControlHandler{standardReleaseHandler(), this});
            input->bind(CONTROL_MOUSE_PRESSED, &cLevelObject::levelObjectPressed, this);
            input->bind(CONTROL_MOUSE_RELEASED, &cLevelObject::levelObjectReleased, this);
        }
    });
}

void cLevelObject::disabled() {
    guard("void cLevelObject::disabled()", [&] {
        // The button's deactivation knows nothing of the handlers bound by this class, so they are
        // removed here.
        unbindOwnHandlers();
        Base::disabled();
    });
}

// Called from disabled() and from the destructor, so the handlers may already be gone. Each pair
// names the function and this object, which leaves the bindings of other level objects alone.
void cLevelObject::unbindOwnHandlers() {
    cInput* input = cInput::instance();
    if (!input) return;
    input->unbind(CONTROL_MOUSE_PRESSED, ControlHandler{&cLevelObject::levelObjectPressed, this});
    input->unbind(CONTROL_MOUSE_RELEASED, ControlHandler{&cLevelObject::levelObjectReleased, this});
}

void cLevelObject::levelObjectPressed(cView* _view) {
    guard("static void cLevelObject::levelObjectPressed(cView* _view)", [&] {
        auto* object = static_cast<cLevelObject*>(_view);
        cTutorialManager* tutorial = cTutorialManager::instance();
        // The cursor test comes first, so the tutorial is asked only about the object under the
        // cursor. Without a tutorial manager the press is ignored.
        if (!object->pointInRect(UI::getCursorPosition()) || !tutorial || !tutorial->canPressButton(object)) return;
        object->mousePressed();
    });
}

void cLevelObject::levelObjectReleased(cView* _view) {
    guard("static void cLevelObject::levelObjectReleased(cView* _view)", [&] {
        auto* object = static_cast<cLevelObject*>(_view);
        cTutorialManager* tutorial = cTutorialManager::instance();
        // The button's release acts on a pressed object, or on a press still waiting for its
        // process when both came in one frame.
        if (!tutorial || !tutorial->canPressButton(object)) return;
        object->mouseReleased();
    });
}

void cLevelObject::hid() {
    guard("void cLevelObject::hid()", [&] {
        Base::hid();
        cTutorialManager* tutorial = cTutorialManager::instance();
        // Only a tip pointing at this very object is stopped; hiding another object leaves the
        // current tip running.
        if (tutorial && tutorial->isPointedNowAt(this)) tutorial->stopCurrentTip();
    });
}
