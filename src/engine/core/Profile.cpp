// Player profiles: opening, creating and deleting profiles, and writing the list and property files.
#include "engine/core/Profile.h"

#include "engine/core/Constants.h"
#include "engine/core/FileManager.h"
#include "engine/core/Guard.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringFile.h"
#include "engine/core/Strings.h"
#include "engine/core/iDocumentCache.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace Engine {

PROFILE_MAP<Float> profileFloats;
PROFILE_MAP<Double> profileDoubles;
PROFILE_MAP<Int> profileValues;
PROFILE_MAP<UInt> profileUInts;
PROFILE_MAP<Long> profileLongs;
PROFILE_MAP<ULong> profileULongs;
PROFILE_MAP<LongLong> profileLongLongs;
PROFILE_MAP<DXColor> profileColors;
PROFILE_MAP<Bool> profileFlags;
PROFILE_MAP<UInt16> profileUInt16s;
PROFILE_MAP<Vector2> profileVectors;
PROFILE_MAP<String> profileStrings;
PROFILE_MAP<WString> profileWStrings;

namespace {

cProfile::fInitProfile g_initCallback = nullptr;

// Calls f on every property map, in the order the property file lists them.
template <class F>
void forEachMap(F&& f) {
    f(profileFloats);
    f(profileDoubles);
    f(profileValues);
    f(profileUInts);
    f(profileLongs);
    f(profileULongs);
    f(profileLongLongs);
    f(profileColors);
    f(profileFlags);
    f(profileUInt16s);
    f(profileVectors);
    f(profileStrings);
    f(profileWStrings);
}

void clearMaps() {
    forEachMap([](auto& map) { map.clear(); });
}

WString wide(const String& text) { return stringToWString(text); }

// The value texts of the property file.
WString valueText(Float v) { return wide(toString(v)); }
WString valueText(Double v) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
    return wide(String(buffer, result.ptr));
}
WString valueText(Int v) { return wide(toString(v)); }
WString valueText(UInt v) { return wide(toString(v)); }
WString valueText(Long v) { return wide(toString(v)); }
WString valueText(ULong v) { return wide(toString(v)); }
WString valueText(LongLong v) { return wide(toString(v)); }
WString valueText(const DXColor& v) { return wide(toString(v)); }
WString valueText(Bool v) { return wide(toString(v)); }
WString valueText(UInt16 v) { return wide(toString(v)); }
WString valueText(const Vector2& v) { return wide(toString(v)); }
WString valueText(const String& v) { return wide(v); }
WString valueText(const WString& v) { return v; }

// One attribute: name="value" and a blank.
WString attribute(const char16_t* name, const WString& value) { return WString(name) + u"=\"" + value + u"\" "; }

String idText(UInt id) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08u", id);
    return buffer;
}

iDocumentCache& cache() {
    iDocumentCache* cache = iDocumentCache::current();
    if (!cache) throw "No resource manager.";
    return *cache;
}

cFileManager& files() {
    cFileManager* files = cFileManager::instance();
    if (!files) throw "No file manager.";
    return *files;
}

// Writes the trace of a failure the profile store goes on after to the error log.
void logFailure() {
    try {
        if (cLogManager* logs = logManager()) logs->getLog("error", false)->printf("%s", callStack().c_str());
    } catch (...) {
    }
    callStack().clear();
}

// A player file through the resource cache, or null when it cannot be read (a damaged copy has
// then been set aside by the document reader); the reason goes to the error log.
iXML* readPlayerFile(const String& _path) {
    try {
        return cache().getXML(_path);
    } catch (...) {
        logFailure();
        return nullptr;
    }
}

// The id a file name of the profiles directory begins with ("00000007.xml", "00000007.sav" and
// their damaged copies), or 0.
UInt leadingId(const String& _name) {
    std::uint64_t id = 0;
    for (char c : _name) {
        if (c < '0' || c > '9') break;
        id = std::min<std::uint64_t>(id * 10 + static_cast<std::uint64_t>(c - '0'), 0xFFFFFFFFull);
    }
    return static_cast<UInt>(id);
}

} // namespace

cProfile::cProfile(const WString& _user) {
    guard("cProfile::cProfile(const WString &_user)", [&] {
        m_currentUser = _user;
        if (g_initCallback) g_initCallback();
        load();
    });
}

cProfile::~cProfile() {
    clearMaps();
    m_profiles.clear();
}

void cProfile::setInitCallback(fInitProfile _callback) { g_initCallback = _callback; }

cProfile::fInitProfile cProfile::getInitCallback() { return g_initCallback; }

String cProfile::getProfilesDir() {
    return guard("String cProfile::getProfilesDir()", [&] {
        String dir;
        if (cConstants* constants = cConstants::instance()) constants->getPropertyT("game", "profiles", dir);
        if (!dir.empty() && dir.back() != '/') dir += '/';
        return dir;
    });
}

Bool cProfile::isProfilesExist() {
    return guard("Bool cProfile::isProfilesExist()", [&] { return files().isExist(getProfilesDir() + LIST_FILE); });
}

WString cProfile::getCurrentUserName() {
    return guard("WString cProfile::getCurrentUserName()", [&] {
        if (!isProfilesExist()) return WString();
        iXML* list = readPlayerFile(getProfilesDir() + LIST_FILE);
        if (!list) return WString();
        const WString user = (*list)[u"CurrentUser"];
        list->release();
        return user;
    });
}

String cProfile::getProfileID() {
    return guard("String cProfile::getProfileID()", [&] {
        const auto it = m_profiles.find(m_currentUser);
        if (it == m_profiles.end()) throw "ProfileID error.";
        return idText(it->second);
    });
}

void cProfile::getNames(NAME_LIST& _names) {
    for (const auto& [name, id] : m_profiles) _names.push_back(name);
}

String cProfile::propsFileName() { return getProfilesDir() + getProfileID() + ".xml"; }

void cProfile::load() {
    guard("void cProfile::load()", [&] {
        if (m_currentUser.empty()) return;
        const String list = getProfilesDir() + LIST_FILE;
        iXML* document = files().isExist(list) ? readPlayerFile(list) : nullptr;
        if (!document) {
            // No list, or one that does not read: a first start. A list that could not even be set
            // aside is left as it is, and this store writes nothing over it.
            if (files().isExist(list)) m_noSave = true;
            // The new list names its first profile as current user, so the next start opens it.
            m_listCurrentUser = m_currentUser;
            createProfile();
            if (!m_noSave) saveHeadersAtStart();
            return;
        }
        loadHeaders(document);
        document->release();
        if (m_listCurrentUser != m_currentUser) {
            m_listCurrentUser = m_currentUser;
            m_headersChanged = true;
        }
        if (!m_profiles.count(m_currentUser)) createProfile();
        const String props = propsFileName();
        if (files().isExist(props)) {
            if (iXML* properties = readPlayerFile(props)) {
                const UInt count = properties->getChildCount();
                for (UInt k = 0; k < count; ++k) {
                    iXML* prop = nullptr;
                    if (!properties->get(k, prop)) break;
                    setProperty(wstringToString((*prop)[u"Type"]), wstringToString((*prop)[u"Name"]), (*prop)[u"Val"]);
                }
                properties->release();
            } else {
                // Set aside: the profile goes on as one that was never played. A file that could
                // not be set aside is never written over.
                clearMaps();
                if (g_initCallback) g_initCallback();
                if (files().isExist(props)) m_noSave = true;
            }
        }
        saveHeadersAtStart();
    });
}

void cProfile::loadHeaders(iXML* _document) {
    guard("void cProfile::loadHeaders(iXML *_document)", [&] {
        ULong next = 0;
        fromString(next, (*_document)[u"NextID"]);
        m_nextId = static_cast<UInt>(next);
        m_listCurrentUser = (*_document)[u"CurrentUser"];
        Bool playing = false;
        fromString(playing, (*_document)[u"NowPlaying"]);
        m_nowPlaying = playing;
        m_profiles.clear();
        const UInt count = _document->getChildCount();
        for (UInt k = 0; k < count; ++k) {
            iXML* entry = nullptr;
            if (!_document->get(k, entry)) break;
            UInt id = 0;
            fromString(id, (*entry)[u"ID"]);
            m_profiles.emplace((*entry)[u"Name"], id);   // a repeated name keeps its first entry
        }
        m_headersChanged = false;
    });
}

UInt cProfile::highestFileId() {
    FILE_NAME_LIST names;
    files().getFilesNames(getProfilesDir(), names);
    UInt highest = 0;
    for (const String& name : names) highest = std::max(highest, leadingId(name));
    return highest;
}

void cProfile::createProfile() {
    guard("void cProfile::createProfile()", [&] {
        // Above every id a file of the profiles directory carries, so that a new profile never
        // takes the files of one the list has lost.
        const UInt highest = highestFileId();
        const UInt id = highest < 0xFFFFFFFFu ? std::max(m_nextId, highest + 1) : m_nextId;
        m_nextId = id + 1;
        m_profiles.emplace(m_currentUser, id);
        clearMaps();
        if (g_initCallback) g_initCallback();
        m_headersChanged = true;
    });
}

void cProfile::saveHeaders() {
    guard("void cProfile::saveHeaders()", [&] {
        if (!m_headersChanged) return;
        m_headersChanged = false;
        const String list = getProfilesDir() + LIST_FILE;
        if (m_profiles.empty()) {
            cache().releaseResource(list);
            files().deleteFile(list);
            return;
        }
        WString text = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Profiles ";
        text += attribute(u"NextID", wide(toString(m_nextId)));
        text += attribute(u"CurrentUser", xmlEscape(m_listCurrentUser));
        text += attribute(u"NowPlaying", m_nowPlaying ? u"1" : u"0");
        text += u">\n";
        for (const auto& [name, id] : m_profiles) {
            text += u"<Profile " + attribute(u"Name", xmlEscape(name)) + attribute(u"ID", wide(toString(id))) + u"/>\n";
        }
        text += u"</Profiles>";
        writeWStringAsXml(list, text);
    });
}

void cProfile::saveHeadersAtStart() {
    try {
        saveHeaders();
    } catch (...) {
        // A full or read-only disk: the game goes on, and the list on disk stays as it was.
        logFailure();
    }
}

void cProfile::saveAllProps() {
    guard("void cProfile::saveAllProps()", [&] {
        WString text = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><Props>";
        forEachMap([&](auto& map) {
            using T = typename std::decay_t<decltype(map)>::mapped_type;
            const WString type = wide(typeName<T>());
            for (const auto& [name, value] : map) {
                // Escaped, so that any name or value keeps the file readable.
                text += u"<prop " + attribute(u"Name", xmlEscape(wide(name))) + attribute(u"Val", xmlEscape(valueText(value))) +
                        attribute(u"Type", type) + u"/>";
            }
        });
        text += u"</Props>";
        writeWStringAsXml(propsFileName(), text);
    });
}

void cProfile::setProperty(const String& _type, const String& _name, const WString& _value) {
    guard("void cProfile::setProperty(const String &_type, const String &_name, const WString &_value)", [&] {
        forEachMap([&](auto& map) {
            using T = typename std::decay_t<decltype(map)>::mapped_type;
            if (_type != typeName<T>()) return;
            if constexpr (std::is_same_v<T, String>) {
                map[_name] = wstringToString(_value);
            } else if constexpr (std::is_same_v<T, WString>) {
                map[_name] = _value;
            } else {
                T value {};
                fromString(value, _value);
                map[_name] = value;
            }
        });
    });
}

void cProfile::deleteProfile(const WString& _name) {
    guard("void cProfile::deleteProfile(const WString &_name)", [&] {
        const auto it = m_profiles.find(_name);
        if (it == m_profiles.end()) return;
        const String id = idText(it->second);
        m_profiles.erase(it);
        if (_name == m_currentUser) {
            m_currentUser = m_profiles.empty() ? WString() : m_profiles.begin()->first;
            m_listCurrentUser = m_currentUser;
            // The maps still hold the deleted profile's values: they must never be written under
            // another name.
            m_noSave = true;
        }
        m_headersChanged = true;
        saveHeaders();
        const String dir = getProfilesDir();
        FILE_NAME_LIST names;
        files().getFilesNames(dir + id, names);
        for (const String& name : names) {
            cache().releaseResource(dir + name);
            files().deleteFile(dir + name);
        }
    });
}

void cProfile::save() {
    guard("void cProfile::save()", [&] {
        // A store without a user has neither read the list nor holds a profile's values.
        if (m_noSave || m_currentUser.empty()) return;
        m_nowPlaying = false;
        m_headersChanged = true;
        saveHeaders();
        saveAllProps();
    });
}

} // namespace Engine
