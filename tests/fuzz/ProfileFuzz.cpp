// Fuzz target: a profile list and a property file of arbitrary bytes in the per-user directory,
// opened the way the first screen opens them (the list's current user, then that profile's load
// with its typed values). The profile is then written, opened again and written again: the second
// writing must give the same files as the first.
//
// The input is the list, then the line "#props", then the property file "00000001.xml"; without
// that line the same bytes serve as both.
#include "engine/core/Constants.h"
#include "engine/core/Profile.h"
#include "engine/resource/ResourceManager.h"
#include "FuzzInstall.h"

#include <cstdint>
#include <map>
#include <memory>

using namespace Engine;

namespace {

void initProfile() {
    profileValues["CurrentLevel"] = -1;
    profileFlags["LevelOpen0"] = true;
    profileFloats["speed"] = 1.5f;
}

struct sEnvironment {
    FuzzSupport::cInstall install;
    std::unique_ptr<cFileManager> files;
    std::unique_ptr<cResourceManager> cache;
    std::unique_ptr<cConstants> constants;

    sEnvironment() {
        files = std::make_unique<cFileManager>(install.root().string(), "pack");
        cache = std::make_unique<cResourceManager>();
        constants = std::make_unique<cConstants>("sys/constants.xml");
        cProfile::setInitCallback(&initProfile);
    }

    // Every file of the profiles folder, by name, as it is on disk.
    std::map<std::string, std::string> profileFiles() const {
        std::map<std::string, std::string> all;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(install.common() / "profiles", ec)) {
            all[e.path().filename().string()] = FuzzSupport::readAll(e.path());
        }
        return all;
    }
};

// Opens the profile as the game does: the list's current user, or a first profile when there is
// no list left (a damaged one is set aside).
cProfile* openProfile() {
    const WString user = cProfile::getCurrentUserName();
    return new cProfile(cProfile::isProfilesExist() && !user.empty() ? user : WString(u"Ann"));
}

void closeProfile(cProfile* profile) {
    profile->save();
    delete profile;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static sEnvironment* environment = new sEnvironment();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string separator = "\n#props\n";
    const auto cut = bytes.find(separator);
    const std::string list = cut == std::string::npos ? bytes : bytes.substr(0, cut);
    const std::string props = cut == std::string::npos ? bytes : bytes.substr(cut + separator.size());
    try {
        FuzzSupport::cInstall::writeShared("Profiles/profiles.xml", list);
        FuzzSupport::cInstall::writeShared("Profiles/00000001.xml", props);
        closeProfile(openProfile());
        const auto first = environment->profileFiles();
        closeProfile(openProfile());
        if (environment->profileFiles() != first) __builtin_trap();
    } catch (const std::string&) {
        // Refused with a message.
    }
    delete cProfile::instance();
    FuzzSupport::cInstall::clearShared("Profiles/");
    // Documents of files that were written again stay in the cache until it goes: a new cache for
    // every run.
    environment->cache.reset();
    environment->cache = std::make_unique<cResourceManager>();
    return 0;
}
