// The string table and its dump of untranslated texts.
#include "engine/core/StringManager.h"

#include "engine/core/Constants.h"
#include "engine/core/FileManager.h"
#include "engine/core/Guard.h"
#include "engine/core/StringFile.h"
#include "engine/core/iDocumentCache.h"

namespace Engine {

cStringManager::cStringManager() {
    guard("cStringManager::cStringManager()", [&] {
        if (cConstants* constants = cConstants::instance()) constants->getPropertyT("game", "DumpStrings", m_dumpStrings);
        cFileManager* files = cFileManager::instance();
        iDocumentCache* cache = iDocumentCache::current();
        // Without a file manager, a cache or the file, the table stays empty and getString treats
        // each non-empty text as untranslated.
        if (!files || !cache || !files->isExist("sys/strings.xml")) return;
        iXML* table = cache->getXML("sys/strings.xml");
        for (UInt k = 0; k < table->getChildCount(); ++k) {
            iXML* entry = nullptr;
            table->get(k, entry);
            WString text, translation;
            entry->getNode("text", text);
            entry->getNode("translation", translation);
            // A source text that occurs twice keeps its last translation.
            m_table[text] = translation;
        }
        table->release();
    });
}

const WString& cStringManager::getString(const WString& _text) {
    if (_text.empty()) return _text;
    // The reference points into the map, whose elements do not move on insertion, so a found
    // translation stays valid through later calls.
    if (const auto it = m_table.find(_text); it != m_table.end()) return it->second;
    m_result = _text;
    if (m_dumpStrings) {
        m_result = u"!!!!!!!" + _text;
        // Storing the marked text makes the next call for it a plain hit above: "Start" answers
        // "!!!!!!!Start" both times, and m_dump need not be touched again.
        m_table[_text] = m_result;
        m_dump.insert(_text);
    }
    return m_result;
}

Bool cStringManager::getDumpStrings() { return m_dumpStrings; }

// Texts looked up while the flag is off are not collected for writeDump.
Bool cStringManager::setDumpStrings(Bool _dump) { return m_dumpStrings = _dump; }

void cStringManager::writeDump() {
    guard("void cStringManager::writeDump()", [&] {
        if (!m_dumpStrings) return;
        WString text = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Strings>";
        for (const WString& source : m_dump) {
            // One escaped copy serves both elements; the set gives the texts sorted and without
            // duplicates.
            const WString escaped = xmlEscape(source);
            text += u"<s>\n<text>" + escaped + u"</text>\n<translation>" + escaped + u"</translation>\n</s>";
        }
        text += u"</Strings>";
        cFileManager* files = cFileManager::instance();
        if (!files) throw "No file manager.";
        files->replaceFile("strdubp.xml", toUtf16LeBytes(text));
    });
}

} // namespace Engine
