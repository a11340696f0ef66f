// The game's shown texts by id, from "GameStrings.xml" and then "YesNoStrings.xml".
#pragma once

#include "engine/core/Singleton.h"
#include "engine/core/Types.h"
#include "engine/core/iXML.h"

#include <map>

class cGameStrings : public Engine::cSingleton<cGameStrings> {
public:
    // Loads both documents through the resource cache; a later entry of an id replaces the earlier.
    cGameStrings();
    ~cGameStrings() override = default;

    // Stores the "value" of every child of the document's "Strings" under its "id".
    void loadXML(Engine::iXML* _document);
    // The text of the id; an empty text for an id that neither document holds.
    WString getString(const String& _id);
    // The text of the id from the loaded strings; empty while none are loaded.
    static WString text(const String& _id) {
        cGameStrings* strings = instance();
        return strings ? strings->getString(_id) : WString();
    }

private:
    std::map<String, WString> m_strings;
};
