// Fuzz target: the string table "sys/strings.xml" and the game strings ("GameStrings.xml",
// "YesNoStrings.xml") read from arbitrary bytes as the player's copies in the per-user directory
// (the shipped copies read instead of damaged ones), every game string looked up and translated
// with the dump of untranslated texts on. The dump must read back as a table that maps each of
// its texts to itself.
#include "FuzzInstall.h"
#include "engine/core/StringFile.h"
#include "engine/core/StringManager.h"
#include "engine/core/Strings.h"
#include "engine/core/XML.h"
#include "engine/resource/ResourceManager.h"
#include "game/services/GameStrings.h"
#include "support/MemoryFile.h"

#include <cstdint>
#include <memory>
#include <set>

using namespace Engine;

namespace {

const char* const kDocuments[] = {"sys/strings.xml", "GameStrings.xml", "YesNoStrings.xml"};

struct sEnvironment {
    FuzzSupport::cInstall install;
    std::unique_ptr<cFileManager> files;
    std::unique_ptr<cResourceManager> cache;

    sEnvironment() {
        FuzzSupport::cInstall::write(install.root() / "sys/strings.xml", "<Strings><s><text>a</text><translation>b</translation></s></Strings>");
        FuzzSupport::cInstall::write(install.root() / "GameStrings.xml", "<GameStrings><Strings><s id='restart_game' value='Again'/></Strings></GameStrings>");
        FuzzSupport::cInstall::write(install.root() / "YesNoStrings.xml", "<YesNoStrings><Strings/></YesNoStrings>");
        files = std::make_unique<cFileManager>(install.root().string(), "pack");
        cache = std::make_unique<cResourceManager>();
    }
};

// The ids and values of a game-strings document, as far as it parses.
void collect(const std::string& bytes, std::set<String>& ids, std::set<WString>& values) {
    TestSupport::cMemoryFile file(bytes);
    try {
        cXML document(&file, "fuzz.xml");
        iXML* strings = nullptr;
        if (!document.getChild("Strings", strings)) return;
        for (UInt k = 0; k < strings->getChildCount(); ++k) {
            iXML* entry = nullptr;
            strings->get(k, entry);
            String id;
            fromString(id, (*entry)[u"id"]);
            ids.insert(id);
            values.insert((*entry)[u"value"]);
        }
    } catch (const std::string&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static sEnvironment* environment = new sEnvironment();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::set<String> ids {"restart_game"};
    std::set<WString> texts;
    collect(bytes, ids, texts);
    try {
        for (const char* name : kDocuments) FuzzSupport::cInstall::writeShared(name, bytes);
        auto table = std::make_unique<cStringManager>();
        table->setDumpStrings(true);
        try {
            cGameStrings strings;
            for (const String& id : ids) texts.insert(strings.getString(id));
        } catch (const std::string&) {
            // Game strings that do not read, and no shipped copy to fall back on.
        }
        std::set<WString> dumped;
        for (const WString& text : texts) {
            const WString shown = table->getString(text);
            if (!text.empty() && shown == u"!!!!!!!" + text) dumped.insert(text);
        }
        table->writeDump();
        table.reset();

        // The dump parses, and read as the table every text it holds translates to itself (as XML
        // can hold it: a text read from the binary form may carry any character).
        const std::string dump = FuzzSupport::readAll(environment->install.common() / "strdubp.xml");
        TestSupport::cMemoryFile dumpFile(dump);
        try {
            cXML parsed(&dumpFile, "strdubp.xml");
        } catch (const std::string&) {
            __builtin_trap();
        }
        FuzzSupport::cInstall::writeShared("sys/strings.xml", dump);
        cStringManager again;
        for (const WString& text : dumped) {
            const WString held = xmlHoldable(text);
            if (again.getString(held) != held) __builtin_trap();
        }
    } catch (const std::string&) {
        // Refused with a message.
    }
    FuzzSupport::cInstall::clearShared("");
    FuzzSupport::cInstall::clearShared("sys/");
    // Documents of files that were written again stay in the cache until it goes: a new cache for
    // every run.
    environment->cache.reset();
    environment->cache = std::make_unique<cResourceManager>();
    return 0;
}
