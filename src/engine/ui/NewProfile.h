// The screen of "UI/NewUser.xml" on which the player types the name of a new profile: a name field
// and an OK button; OK or Enter (on release) makes the name the current profile, fades the screen
// out and calls the creator's function.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/AnimButton.h"
#include "engine/ui/Back.h"
#include "engine/ui/TextBox.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/ViewHandle.h"

namespace Engine {

class cNewProfile : public cBack, public cSingleton<cNewProfile> {
public:
    using fUserOk = void (*)();
    using cCaptionButton = cTextButtonT<cAnimButton, cTextLine>;
    static constexpr const char* DOCUMENT = "UI/NewUser.xml";
    // The longest name, in UTF-16 units.
    static constexpr std::size_t MAX_NAME_CHARS = 24;

    // Read from the document; a second live screen throws "Object already exist.".
    cNewProfile();
    ~cNewProfile() noexcept override;

    // The screen root's keys and views, "NameEdit", "OkButton", and a text line for every child
    // of "Texts".
    void loadXML(iXML* _xml_doc) override;

    void setUserOk(fUserOk _callback) { m_userOk = _callback; }
    Bool isNameEmpty() const;
    WString getName() const;
    cTextBox* getNameEdit() const { return m_nameEdit.get(); }
    cCaptionButton* getOkButton() const { return m_okButton.get(); }

    // The name field's checks and the OK handler (the button's click and the Enter key's release).
    static Bool OnConfirmChar(const wchar_t* _char);
    static void onNameChange(cTextBox* _box);
    static void onOk(cView* _view);

protected:
    void enabled() override;
    void disabled() override;

private:
    void callUserOk();

    cViewHandle<cCaptionButton> m_okButton;
    cViewHandle<cTextBox> m_nameEdit;
    fUserOk m_userOk = nullptr;
    Bool m_confirmed = false;
};

} // namespace Engine
