// Fuzz target: the settings and constants stores over a document of arbitrary bytes, as the player's
// copies in the per-user directory: loaded (a copy that does not parse is set aside and the shipped
// one read), every key read as every type, the settings written back, and what they wrote must
// read back as the same store.
#include "engine/core/Constants.h"
#include "engine/core/Settings.h"
#include "engine/core/StringFile.h"
#include "engine/core/XML.h"
#include "engine/resource/ResourceManager.h"
#include "FuzzInstall.h"

#include <cstdint>
#include <memory>

using namespace Engine;

namespace {

class cFuzzSettings : public cSettings {
public:
    using cSettings::cSettings;
    const PROPERTY_MAP& all() const { return m_properties; }
};

class cFuzzConstants : public cConstants {
public:
    using cConstants::cConstants;
    const PROPERTY_MAP& all() const { return m_properties; }
};

// Every typed read of every key; none may fail or change what is stored.
void readAll(cPropertyStore& store, const PROPERTY_MAP& properties) {
    const PROPERTY_MAP before = properties;
    for (const auto& [section, keys] : before) {
        for (const auto& [key, value] : keys) {
            DXColor color;
            WString wide;
            String narrow;
            Vector3 vector;
            Float f = 0;
            ULong ul = 0;
            Long l = 0;
            UInt u = 0;
            Int i = 0;
            Bool b = false;
            store.getPropertyT(section, key, color);
            store.getPropertyT(section, key, wide);
            store.getPropertyT(section, key, narrow);
            store.getPropertyT(section, key, vector);
            store.getPropertyT(section, key, f);
            store.getPropertyT(section, key, ul);
            store.getPropertyT(section, key, l);
            store.getPropertyT(section, key, u);
            store.getPropertyT(section, key, i);
            store.getPropertyT(section, key, b);
        }
    }
    if (before != properties) __builtin_trap();
}

// What the settings file holds: every section and key that is an XML name, each value as XML can
// hold it (a value read from the binary form may carry any character).
PROPERTY_MAP writable(const PROPERTY_MAP& properties) {
    PROPERTY_MAP out;
    for (const auto& [section, keys] : properties) {
        if (!cPropertyStore::isXmlName(section)) continue;
        std::map<String, WString> kept;
        for (const auto& [key, value] : keys) {
            if (cPropertyStore::isXmlName(key)) kept[key] = xmlHoldable(value);
        }
        // A section without keys is written as an empty element, which reads as no section.
        if (!kept.empty()) out[section] = kept;
    }
    return out;
}

struct sEnvironment {
    FuzzSupport::cInstall install;
    std::unique_ptr<cFileManager> files;
    std::unique_ptr<cResourceManager> cache;

    sEnvironment() {
        FuzzSupport::cInstall::write(install.root() / "sys/settings.xml", "<main><graphics width='800' height='600'/></main>");
        files = std::make_unique<cFileManager>(install.root().string(), "pack");
        cache = std::make_unique<cResourceManager>();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static sEnvironment* environment = new sEnvironment();
    (void)environment;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        FuzzSupport::cInstall::writeShared("sys/settings.xml", bytes);
        FuzzSupport::cInstall::writeShared("sys/constants.xml", bytes);
        {
            cFuzzConstants constants("sys/constants.xml");
            readAll(constants, constants.all());
        }
        PROPERTY_MAP saved;
        {
            cFuzzSettings settings("sys/settings.xml");
            readAll(settings, settings.all());
            settings.save();
            saved = writable(settings.all());
        }
        // The file the settings wrote is read again as it is: it must parse and hold the same.
        cFuzzSettings again("sys/settings.xml");
        if (again.all() != saved) __builtin_trap();
    } catch (const std::string&) {
        // Refused with a message: acceptable for input, never for what the settings wrote.
    }
    FuzzSupport::cInstall::clearShared("sys/");
    return 0;
}
