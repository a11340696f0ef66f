// The screen of "UI/SelectUser.xml" on which the player picks, creates or deletes a profile: the
// profiles in a list box, a name field, OK, exit and delete buttons. Picking a row makes that
// profile current at once; OK (or Enter) makes the typed name current and closes the screen; exit
// (or Escape) closes it unchanged; delete asks with a yes/no dialog first.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/AnimButton.h"
#include "engine/ui/Back.h"
#include "engine/ui/ListBox.h"
#include "engine/ui/Picture.h"
#include "engine/ui/TextBox.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/ViewHandle.h"

namespace Engine {

class cSelectProfile : public cBack, public cSingleton<cSelectProfile> {
public:
    using fUserCallback = void (*)();
    using cCaptionButton = cTextButtonT<cAnimButton, cTextLine>;
    static constexpr const char* DOCUMENT = "UI/SelectUser.xml";
    static constexpr std::size_t MAX_NAME_CHARS = 24;

    // A second live screen throws "Object already exist."; with load now the document is read.
    explicit cSelectProfile(Bool _no_exit = false, Bool _load_now = true);
    ~cSelectProfile() noexcept override;

    // Reads the document from the resource cache.
    virtual void loadXML();
    // The screen root's keys and views, "StringOK", "StringNew", "StringConfirm", and the
    // children named after the screen's views; the exit button hidden with no exit, the delete
    // button hidden; then the list.
    void loadXML(iXML* _xml_doc) override;
    // The list box filled with every profile name while a profile is current.
    virtual void updateList();
    // The view's process, then the OK button enabled exactly while a name is typed.
    void process() override;

    void setUserOk(fUserCallback _callback) { m_userOk = _callback; }
    void setUserCancel(fUserCallback _callback) { m_userCancel = _callback; }
    Bool isNameInsideList() const;
    Int getSelected() const { return m_selected; }
    cListBox* getUserList() const { return m_userList.get(); }
    cTextBox* getNameEdit() const { return m_nameEdit.get(); }
    cCaptionButton* getOkButton() const { return m_okButton.get(); }
    cCaptionButton* getExitButton() const { return m_exitButton.get(); }
    cCaptionButton* getDeleteButton() const { return m_deleteButton.get(); }

    static Bool OnConfirmChar(const wchar_t* _char);
    static void onNameChange(cTextBox* _box);
    static void onNameSelect(UInt _index, cListBox* _list);
    static void onOk(cView* _view);
    static void onCancel(cView* _view);
    static void onDelete(cView* _view);
    static void onDeleteConfirm(cView* _dialog);
    static void onDeleteCancel(cView* _dialog);

protected:
    void enabled() override;
    void disabled() override;

private:
    WString name() const;
    // The current profile written and closed, then the profile of that name opened (none for an
    // empty name).
    static void switchTo(const WString& _name);
    void close();

    cViewHandle<cListBox> m_userList;
    cViewHandle<cTextBox> m_nameEdit;
    cViewHandle<cCaptionButton> m_okButton;
    cViewHandle<cCaptionButton> m_exitButton;
    cViewHandle<cCaptionButton> m_deleteButton;
    cViewHandle<cPicture> m_background;
    cViewHandle<cPicture> m_bigLogo;
    cViewHandle<cPicture> m_nameBackground;
    cViewHandle<cTextLine> m_enterNameText;
    Bool m_noExit = false;
    Int m_selected = -1;
    fUserCallback m_userOk = nullptr;
    fUserCallback m_userCancel = nullptr;
    WString m_okText;
    WString m_newText;
    WString m_confirmText;
    // Set once OK or exit has closed the screen: a second answer in the same frame does nothing.
    Bool m_closed = false;
};

} // namespace Engine
