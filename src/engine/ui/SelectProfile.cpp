// The profile selection screen: the list of profiles, typing, picking, confirming, leaving and
// deleting through the yes/no dialog.
#include "engine/ui/SelectProfile.h"

#include "engine/core/Guard.h"
#include "engine/core/Profile.h"
#include "engine/core/iXML.h"
#include "engine/input/Input.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/YesNo.h"

namespace Engine {

namespace {

// Runs the screen on which a profile name is typed or picked and then confirmed, left or deleted.
// The callbacks are static and find the screen through instance(), so they have to cope with its
// absence. The text of the name box decides what OK and delete act on; picking a row fills the box
// and also switches the current profile at once. OK and leaving end in close, which sets m_closed
// against a second run. Deleting hides the screen behind a yes/no dialog, and both answers bring
// it back.
constexpr eControl KEY_ENTER = static_cast<eControl>(0x1C);
constexpr eControl KEY_ESCAPE = static_cast<eControl>(0x01);

// Loads the view from the named child element; when the view is gone or the element is missing,
// nothing changes.
template <class T>
void readChild(iXML& _xml, const char* _tag, T* _view) {
    iXML* element = nullptr;
    if (_view && _xml.getChild(_tag, element) && element) _view->loadXML(element);
}

} // namespace

cSelectProfile::cSelectProfile(Bool _no_exit, Bool _load_now) : cBack(nullptr), m_noExit(_no_exit) {
    guard("cSelectProfile::cSelectProfile(Bool _no_exit, Bool _load_now)", [&] {
        m_background = new cPicture(this);
        m_bigLogo = new cPicture(this);
        m_nameBackground = new cPicture(this);
        m_enterNameText = new cTextLine(this);
        auto* list = new cListBox(this);
        list->setOnSelect(&cSelectProfile::onNameSelect);
        m_userList = list;
        auto* edit = new cTextBox(this);
        edit->setOnConfirmChar(&cSelectProfile::OnConfirmChar);
        edit->setOnChange(&cSelectProfile::onNameChange);
        m_nameEdit = edit;
        auto* ok = new cCaptionButton(this);
        ok->setOnClick(&cSelectProfile::onOk);
        m_okButton = ok;
        auto* exit = new cCaptionButton(this);
        exit->setOnClick(&cSelectProfile::onCancel);
        m_exitButton = exit;
        auto* del = new cCaptionButton(this);
        del->setOnClick(&cSelectProfile::onDelete);
        m_deleteButton = del;
        if (_load_now) loadXML();
    });
}

cSelectProfile::~cSelectProfile() noexcept {
    // The bindings hold this, so they are taken back before the screen goes, also when it was not
    // disabled first.
    if (cInput* input = cInput::instance()) {
        input->unbind(KEY_ENTER, ControlHandler {&cSelectProfile::onOk, this});
        input->unbind(KEY_ESCAPE, ControlHandler {&cSelectProfile::onCancel, this});
    }
    deleteChildren();
}

void cSelectProfile::loadXML() {
    guard("void cSelectProfile::loadXML()", [&] {
        cResourceManager* cache = cResourceManager::instance();
        if (!cache) throw "No resource cache.";
        iXML* document = cache->getXML(DOCUMENT);
        loadXML(document);
        document->release();
    });
}

void cSelectProfile::loadXML(iXML* _xml_doc) {
    guard("void cSelectProfile::loadXML(iXML* _xml_doc)", [&] {
        cBack::loadXML(_xml_doc);
        iXML& xml = *_xml_doc;
        m_okText = xml[u"StringOK"];
        m_newText = xml[u"StringNew"];
        m_confirmText = xml[u"StringConfirm"];
        readChild(xml, "Background", m_background.get());
        readChild(xml, "BigLogo", m_bigLogo.get());
        readChild(xml, "PodlogkaPodImia", m_nameBackground.get());
        readChild(xml, "EnterNameText", m_enterNameText.get());
        readChild(xml, "NameEdit", m_nameEdit.get());
        readChild(xml, "OkButton", m_okButton.get());
        readChild(xml, "ExitButton", m_exitButton.get());
        readChild(xml, "DeleteButton", m_deleteButton.get());
        readChild(xml, "UserList", m_userList.get());
        // After the children have loaded, so these hides have the last word. A hidden exit button
        // also makes onCancel refuse, which covers KEY_ESCAPE.
        if (m_noExit && m_exitButton) m_exitButton->hide();
        if (m_deleteButton) m_deleteButton->hide();
        updateList();
    });
}

void cSelectProfile::updateList() {
    guard("void cSelectProfile::updateList()", [&] {
        cListBox* list = m_userList.get();
        if (!list) return;
        // Emptied first, so repeated calls do not list a name twice. Without a current profile
        // there is nothing to ask for names and the list stays empty.
        list->clearItems();
        if (cProfile* profile = cProfile::instance()) {
            cProfile::NAME_LIST names;
            profile->getNames(names);
            for (const WString& name : names) list->addItem(name);
        }
    });
}

// Ties the OK button to the name box in each frame: onNameChange handles whether it is shown, this
// whether it is enabled. The isEnabled tests keep enable and disable to real changes.
void cSelectProfile::process() {
    cBack::process();
    if (cCaptionButton* ok = m_okButton.get()) {
        if (name().empty()) {
            if (ok->isEnabled()) ok->disable();
        } else if (!ok->isEnabled()) {
            ok->enable();
        }
    }
}

WString cSelectProfile::name() const { return m_nameEdit ? m_nameEdit->getText() : WString(); }

Bool cSelectProfile::isNameInsideList() const {
    cListBox* list = m_userList.get();
    if (!list) return false;
    const WString typed = name();
    for (UInt k = 0; k < list->getCount(); ++k) {
        cTextButton* row = list->getRow(k);
        if (row && row->getCaption() && row->getCaption()->getText() == typed) return true;
    }
    return false;
}

Bool cSelectProfile::OnConfirmChar(const wchar_t* _char) {
    cSelectProfile* screen = instance();
    cTextBox* edit = screen ? screen->m_nameEdit.get() : nullptr;
    return edit && _char && edit->acceptsNameChar(static_cast<char16_t>(*_char), MAX_NAME_CHARS);
}

// Whole names are compared: with "abc" in the list, typing "ab" shows the new-name text and no
// delete button, and the next letter brings the OK text and the delete button.
void cSelectProfile::onNameChange(cTextBox*) {
    cSelectProfile* screen = instance();
    if (!screen) return;
    cCaptionButton* ok = screen->m_okButton.get();
    cCaptionButton* del = screen->m_deleteButton.get();
    if (screen->name().empty()) {
        if (ok) ok->hide();
        if (del) del->hide();
        return;
    }
    if (ok) ok->show();
    if (screen->isNameInsideList()) {
        if (ok) ok->setText(screen->m_okText);
        if (del && !del->getVisible()) del->show();
    } else {
        if (ok) ok->setText(screen->m_newText);
        if (del) del->hide();
    }
}

void cSelectProfile::switchTo(const WString& _name) {
    // The current profile is written before it goes.
    if (cProfile* current = cProfile::instance()) {
        current->save();
        delete current;
    }
    // With an empty name the old profile is still saved and deleted, and none is created.
    if (!_name.empty()) new cProfile(_name);
}

void cSelectProfile::onNameSelect(UInt _index, cListBox* _list) {
    guard("static void cSelectProfile::onNameSelect(UInt _index, cListBox* _list)", [&] {
        cSelectProfile* screen = instance();
        cTextButton* row = _list ? _list->getRow(_index) : nullptr;
        if (!screen || !row || !row->getCaption()) return;
        const WString caption = row->getCaption()->getText();
        if (screen->m_nameEdit) screen->m_nameEdit->setText(caption);
        screen->m_selected = static_cast<Int>(_index);
        // The profile becomes current on the pick itself, before OK is pressed; onOk later
        // switches again, to the name then in the box.
        switchTo(caption);
        if (cCaptionButton* del = screen->m_deleteButton.get()) {
            del->show();
            del->enable();
        }
        if (cCaptionButton* ok = screen->m_okButton.get()) {
            ok->show();
            ok->setText(screen->m_okText);
        }
    });
}

void cSelectProfile::close() {
    // Set first, so a further OK or cancel that still reaches the screen is ignored.
    m_closed = true;
    disable();
    discardTransparently();
}

void cSelectProfile::onOk(cView*) {
    guard("static void cSelectProfile::onOk(cView*)", [&] {
        cSelectProfile* screen = instance();
        // KEY_ENTER comes here past the OK button, so the empty name has to be refused here as
        // well.
        if (!screen || screen->m_closed || screen->name().empty()) return;
        switchTo(screen->name());
        screen->close();
        // m_userOk is read from the screen after close, so close must leave the object alive until
        // then.
        if (screen->m_userOk) screen->m_userOk();
    });
}

void cSelectProfile::onCancel(cView*) {
    guard("static void cSelectProfile::onCancel(cView*)", [&] {
        cSelectProfile* screen = instance();
        if (!screen || screen->m_closed) return;
        cListBox* list = screen->m_userList.get();
        cCaptionButton* exit = screen->m_exitButton.get();
        // KEY_ESCAPE does not pass through the exit button, so its state is tested here: an empty
        // list, or a button that is hidden, disabled or under a disabled parent, refuses the exit.
        if (!list || list->getCount() == 0 || !exit || !exit->isVisible() || !exit->isEnabled() || !exit->getParentEnabled())
            return;
        screen->close();
        if (screen->m_userCancel) screen->m_userCancel();
    });
}

void cSelectProfile::onDelete(cView*) {
    guard("static void cSelectProfile::onDelete(cView*)", [&] {
        cSelectProfile* screen = instance();
        if (!screen) return;
        screen->disable();
        screen->hide();
        // Created without a parent, so hiding the screen does not take the dialog with it.
        auto* dialog = new cYesNo(nullptr);
        dialog->setYesCallback(&cSelectProfile::onDeleteConfirm);
        dialog->setNoCallback(&cSelectProfile::onDeleteCancel);
        dialog->setText(screen->m_confirmText);
        dialog->show();
        dialog->enable();
    });
}

void cSelectProfile::onDeleteConfirm(cView* _dialog) {
    guard("static void cSelectProfile::onDeleteConfirm(cView* _dialog)", [&] {
        cSelectProfile* screen = instance();
        // The name box, not m_selected, says which profile goes, so it is cleared below only after
        // the deletion has read it.
        if (screen && !screen->name().empty()) {
            if (cProfile* profile = cProfile::instance()) {
                // Deleting another profile keeps the current one; deleting the current one makes
                // the first remaining one current.
                profile->deleteProfile(screen->name());
            }
            screen->updateList();
            if (screen->m_deleteButton) screen->m_deleteButton->hide();
            if (screen->m_nameEdit) screen->m_nameEdit->setText(WString());
            if (screen->m_exitButton) screen->m_exitButton->hide();
            // A copy, as switchTo deletes the profile the name comes from.
            const WString current = cProfile::instance() ? cProfile::instance()->getCurrentUser() : WString();
            switchTo(current);
        }
        // Deferred, since the dialog's own callback is still running. This and the return of the
        // screen stand outside the name test, so an empty name still closes the dialog.
        discard(_dialog, ENGINE_WHERE);
        if (screen) {
            screen->enable();
            screen->show();
        }
    });
}

void cSelectProfile::onDeleteCancel(cView* _dialog) {
    discard(_dialog, ENGINE_WHERE);
    if (cSelectProfile* screen = instance()) {
        screen->enable();
        screen->show();
    }
}

void cSelectProfile::enabled() {
    cBack::enabled();
    if (cInput* input = cInput::instance()) {
        // The binding is made of the function and this; disabled and the destructor must pass the
        // same pair to take it back.
        input->bind(KEY_ENTER, &cSelectProfile::onOk, this);
        input->bind(KEY_ESCAPE, &cSelectProfile::onCancel, this);
    }
}

void cSelectProfile::disabled() {
    cBack::disabled();
    if (cInput* input = cInput::instance()) {
        input->unbind(KEY_ENTER, ControlHandler {&cSelectProfile::onOk, this});
        input->unbind(KEY_ESCAPE, ControlHandler {&cSelectProfile::onCancel, this});
    }
}

} // namespace Engine
