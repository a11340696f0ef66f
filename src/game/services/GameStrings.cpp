// The game's shown texts by id.
#include "game/services/GameStrings.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/resource/ResourceManager.h"

using namespace Engine;

cGameStrings::cGameStrings() {
    guard("cGameStrings::cGameStrings()", [&] {
        // The order matters: an id present in both documents ends with the text from the second.
        for (const char* name : {"GameStrings.xml", "YesNoStrings.xml"}) {
            iXML* document = cResourceManager::instance()->getXML(name);
            loadXML(document);
            document->release();
        }
    });
}

// Nothing is cleared first, so calls accumulate. That lets the second document add to the first,
// and a reload keeps ids that the new document no longer has.
void cGameStrings::loadXML(iXML* _document) {
    guard("void cGameStrings::loadXML(iXML *_document)", [&] {
        iXML* strings = nullptr;
        if (!_document->getChild("Strings", strings)) return;
        const UInt count = strings->getNodeCount();
        for (UInt k = 0; k < count; ++k) {
            iXML* entry = nullptr;
            if (!strings->get(k, entry)) break;
            // Tested before the id is read, so an entry without one never reaches the table.
            if (entry->getAttributes().count(u"id") == 0) continue;
            String id;
            fromString(id, (*entry)[u"id"]);
            m_strings[id] = (*entry)[u"value"];
        }
    });
}

WString cGameStrings::getString(const String& _id) {
    // Looked up with find() because operator[] would add an empty entry for each unknown id.
    const auto it = m_strings.find(_id);
    return it == m_strings.end() ? WString() : it->second;
}
