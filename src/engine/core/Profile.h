// Player profiles: the profile list "profiles.xml", one property file per profile, and the open
// profile's typed property maps that the game reads and writes.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/core/Types.h"
#include "engine/core/iXML.h"

#include <list>
#include <map>

namespace Engine {

// The open profile's properties, one map per type; reading a missing name adds it with zero.
// Written in this order: Float, Double, Int, UInt, Long, ULong, LongLong, DXColor, Bool, UInt16,
// Vector2, String, WString.
template <class T>
using PROFILE_MAP = std::map<String, T>;

extern PROFILE_MAP<Float> profileFloats;
extern PROFILE_MAP<Double> profileDoubles;
extern PROFILE_MAP<Int> profileValues;
extern PROFILE_MAP<UInt> profileUInts;
extern PROFILE_MAP<Long> profileLongs;
extern PROFILE_MAP<ULong> profileULongs;
extern PROFILE_MAP<LongLong> profileLongLongs;
extern PROFILE_MAP<DXColor> profileColors;
extern PROFILE_MAP<Bool> profileFlags;
extern PROFILE_MAP<UInt16> profileUInt16s;
extern PROFILE_MAP<Vector2> profileVectors;
extern PROFILE_MAP<String> profileStrings;
extern PROFILE_MAP<WString> profileWStrings;

class cProfile : public cSingleton<cProfile> {
public:
    using NAME_LIST = std::list<WString>;
    using fInitProfile = void (*)();

    static constexpr const char* LIST_FILE = "profiles.xml";

    // Opens the profile of that name: runs the initialisation callback, then load.
    explicit cProfile(const WString& _user);
    // Empties the property maps and the list; writes nothing (save is the explicit step before).
    ~cProfile() override;

    // The constant "profiles" of section "game", with "/" appended when it is not empty and does not
    // end with one.
    static String getProfilesDir();
    static Bool isProfilesExist();
    // The list file's "CurrentUser", or an empty text when there is no list.
    static WString getCurrentUserName();
    // Fills a fresh profile's starting values; called before loading and after creating a profile.
    static void setInitCallback(fInitProfile _callback);
    static fInitProfile getInitCallback();

    // The current user's id as at least eight decimal digits; throws "ProfileID error." when the
    // current user is not in the list.
    String getProfileID();
    // Appends every profile name, in name order.
    void getNames(NAME_LIST& _names);
    const WString& getCurrentUser() const { return m_currentUser; }
    Bool getNoSave() const { return m_noSave; }

    // Removes the profile and deletes its files. Deleting the current profile makes the first
    // remaining one (or none) current and stops this store from writing its maps under that name.
    void deleteProfile(const WString& _name);
    // Adds the current user with the next id (above every id that a file of the profiles directory
    // carries in its name), empties the maps and runs the initialisation callback.
    void createProfile();
    // A list or property file that does not read is set aside by the document reader and logged:
    // a damaged list counts as none, a damaged property file gives the values of a new profile.
    // When the list cannot be written the failure is logged and the game goes on.
    void load();
    void loadHeaders(iXML* _document);
    // Writes the list when it changed; an empty list deletes the list file.
    void saveHeaders();
    // Writes the current user's property file.
    void saveAllProps();
    // Stores one property by type name; an unknown type is ignored, an unreadable value stores zero.
    void setProperty(const String& _type, const String& _name, const WString& _value);

    // Writes the list (now playing cleared) and the property file, unless this store must not save
    // or has no current user.
    void save();

    // A game object that saves existed while this profile was open, so the exit writes the profile.
    void setPlayed() { m_played = true; }
    Bool isPlayed() const { return m_played; }

private:
    String propsFileName();
    // The highest id that a file name of the profiles directory begins with, 0 when none does.
    UInt highestFileId();
    // Writes the list while opening; a failure is logged and the game goes on.
    void saveHeadersAtStart();

    Bool m_nowPlaying = false;
    WString m_listCurrentUser;
    WString m_currentUser;
    UInt m_nextId = 1;
    std::map<WString, UInt> m_profiles;
    Bool m_headersChanged = false;
    Bool m_noSave = false;
    Bool m_played = false;
};

} // namespace Engine
