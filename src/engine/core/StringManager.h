// The string table: shown texts translated by their own source wording, with a dump of the texts
// that have no translation for translators.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/core/Types.h"

#include <map>
#include <set>

namespace Engine {

class cStringManager : public cSingleton<cStringManager> {
public:
    // Reads the dump flag from the constant "DumpStrings" of section "game" and the table from
    // "sys/strings.xml" when there is one: each element below the root is an entry, its "text"
    // child's text the source and its "translation" child's text the translation.
    cStringManager();
    // Writes nothing: the engine's shutdown calls writeDump first.
    ~cStringManager() override = default;

    // The translation; an empty or untranslated text itself, or, while dumping, "!!!!!!!" followed by
    // it. The answer for an untranslated text is one string shared by all calls: copy it to keep it.
    virtual const WString& getString(const WString& _text);
    virtual Bool getDumpStrings();
    virtual Bool setDumpStrings(Bool _dump);

    // When the flag is set, writes every untranslated text met so far, once, to "strdubp.xml" in the
    // shared directory, in the table's own form with each text as its translation: UTF-16LE without
    // a byte-order mark, texts escaped.
    void writeDump();

private:
    std::map<WString, WString> m_table;
    std::set<WString> m_dump;
    WString m_result;
    Bool m_dumpStrings = false;
};

} // namespace Engine
