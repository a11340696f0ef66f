// The profile creation screen: the name field's checks, the OK button's state and the new profile.
#include "engine/ui/NewProfile.h"

#include "engine/core/Guard.h"
#include "engine/core/Profile.h"
#include "engine/core/iXML.h"
#include "engine/input/Input.h"
#include "engine/resource/ResourceManager.h"

namespace Engine {

namespace {

constexpr eControl KEY_ENTER = static_cast<eControl>(0x1C);

} // namespace

// The button and the field must exist before loadXML(), which only fills views that are already
// there. Their handlers are static and find the screen through instance().
cNewProfile::cNewProfile() : cBack(nullptr) {
    guard("cNewProfile::cNewProfile()", [&] {
        auto* ok = new cCaptionButton(this);
        ok->setOnClick(&cNewProfile::onOk);
        m_okButton = ok;
        auto* edit = new cTextBox(this);
        edit->setOnConfirmChar(&cNewProfile::OnConfirmChar);
        edit->setOnChange(&cNewProfile::onNameChange);
        m_nameEdit = edit;
        cResourceManager* cache = cResourceManager::instance();
        if (!cache) throw "No resource cache.";
        iXML* document = cache->getXML(DOCUMENT);
        loadXML(document);
        document->release();
    });
}

cNewProfile::~cNewProfile() noexcept {
    // The binding holds this pointer, so it must not outlive the screen, even when the screen is
    // destroyed while still enabled.
    if (cInput* input = cInput::instance()) input->unbind(KEY_ENTER, ControlHandler {&cNewProfile::onOk, this});
    deleteChildren();
}

void cNewProfile::loadXML(iXML* _xml_doc) {
    guard("void cNewProfile::loadXML(iXML* _xml_doc)", [&] {
        cBack::loadXML(_xml_doc);
        iXML* element = nullptr;
        if (_xml_doc->getChild("NameEdit", element) && element && m_nameEdit) m_nameEdit->loadXML(element);
        // Cleared so that the button's lookup cannot pick up the name field's node.
        element = nullptr;
        if (_xml_doc->getChild("OkButton", element) && element && m_okButton) m_okButton->loadXML(element);
        iXML* texts = nullptr;
        if (_xml_doc->getChild("Texts", texts) && texts) {
            // The children are read by index until get() answers false, and each becomes a line of
            // its own.
            for (UInt k = 0; texts->get(k, element); ++k) {
                auto* line = new cTextLine(this);
                addCreated(line);
                line->loadXML(element);
            }
        }
    });
}

Bool cNewProfile::isNameEmpty() const { return getName().empty(); }

WString cNewProfile::getName() const { return m_nameEdit ? m_nameEdit->getText() : WString(); }

// Refuses the character when the screen, its field or the character is missing. wchar_t is wider
// than 16 bits on some platforms, hence the cast.
Bool cNewProfile::OnConfirmChar(const wchar_t* _char) {
    cNewProfile* screen = instance();
    cTextBox* edit = screen ? screen->m_nameEdit.get() : nullptr;
    return edit && _char && edit->acceptsNameChar(static_cast<char16_t>(*_char), MAX_NAME_CHARS);
}

// Keeps OK usable only while there is a name; onOk() tests the name again, because Enter reaches
// it without the button.
void cNewProfile::onNameChange(cTextBox*) {
    cNewProfile* screen = instance();
    cCaptionButton* ok = screen ? screen->m_okButton.get() : nullptr;
    if (!ok) return;
    if (screen->isNameEmpty()) ok->disable();
    else if (!ok->isEnabled()) ok->enable();
}

void cNewProfile::onOk(cView*) {
    guard("static void cNewProfile::onOk(cView*)", [&] {
        cNewProfile* screen = instance();
        // One confirmation: Enter and a click in the same frame make one profile.
        if (!screen || screen->m_confirmed || screen->isNameEmpty()) return;
        // Set before the work starts, so a second call during it returns at the check above.
        screen->m_confirmed = true;
        // The current profile is written before it goes.
        if (cProfile* current = cProfile::instance()) {
            current->save();
            delete current;
        }
        // The pointer is not kept here: profiles are reached through cProfile::instance(), which
        // is why the old one is deleted first.
        new cProfile(screen->getName());
        // The screen is still used on the next line, so this call must only begin its removal and
        // not delete it at once.
        screen->discardTransparently();
        screen->callUserOk();
    });
}

void cNewProfile::callUserOk() {
    if (m_userOk) m_userOk();
}

// Enter is bound only while the screen is enabled, so it cannot confirm a disabled one.
void cNewProfile::enabled() {
    cBack::enabled();
    if (cInput* input = cInput::instance()) input->bind(KEY_ENTER, &cNewProfile::onOk, this);
}

void cNewProfile::disabled() {
    cBack::disabled();
    // Must name the same key, function and object as the bind in enabled().
    if (cInput* input = cInput::instance()) input->unbind(KEY_ENTER, ControlHandler {&cNewProfile::onOk, this});
}

} // namespace Engine
