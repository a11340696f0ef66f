// The file index over the data root, its packs, the shared directory and its packs; opening,
// creating, deleting, moving and listing files by relative name; the safe writer of player files.
#include "engine/core/FileManager.h"

#include "engine/core/FatalError.h"
#include "engine/core/Guard.h"
#include "engine/core/RealFile.h"
#include "engine/core/Strings.h"
#include "engine/core/XML.h"
#include "engine/core/ZipFile.h"
#include "platform/CodePage.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Engine {

namespace {

// Finds files by lower-cased relative name among the loose files and packs of two directories, the
// data root and the shared one. The constructor indexes the root, then lays the shared directory
// over it: m_index holds the winner for each name, and m_underlying holds what reappears when a
// loose shared file goes. Opening goes through m_index. Creating, replacing, moving and deleting
// touch the shared directory alone: they find the spelling on disk with resolveCommon, act, and
// then correct the index, so a failed action leaves the index as it was.
const String kCommon = "#common#";

cFileManager::fFileChanged s_fileChanged = nullptr;

// Names inside the engine are Windows-1252 while the system calls receive UTF-8, so paths pass
// through here on their way out.
std::string osPath(const String& path) { return Platform::cp1252ToUtf8(path); }

struct sDirEntry {
    String name;   // Windows-1252, as the engine spells it
    Bool directory = false;
    Bool file = false;
    dev_t device = 0;
    ino_t inode = 0;
};

// The entries of a directory, dot-names left out, sorted by name; empty when it cannot be listed.
// Names that Windows-1252 cannot spell are left out too: no narrow name could open them.
std::vector<sDirEntry> listDirectory(const String& path) {
    std::vector<sDirEntry> entries;
    DIR* dir = opendir(osPath(path.empty() ? String(".") : path).c_str());
    if (!dir) return entries;
    while (const dirent* e = readdir(dir)) {
        // Besides "." and "..", this hides the safe writer's temporary files, which is why they
        // never enter the index or a listing.
        if (e->d_name[0] == '.') continue;
        const std::string utf8 = e->d_name;
        String name = Platform::utf8ToCp1252(utf8);
        // A character that Windows-1252 cannot hold does not survive the way there and back, so
        // the two texts differ.
        if (Platform::cp1252ToUtf8(name) != utf8) continue;
        struct stat st {};
        // Symbolic links count as what they point at.
        if (fstatat(dirfd(dir), e->d_name, &st, 0) != 0) continue;
        sDirEntry entry;
        entry.name = std::move(name);
        entry.directory = S_ISDIR(st.st_mode);
        entry.file = S_ISREG(st.st_mode);
        entry.device = st.st_dev;
        entry.inode = st.st_ino;
        entries.push_back(std::move(entry));
    }
    closedir(dir);
    // readdir gives no fixed order; sorting makes the outcome repeatable where names differ only
    // in letter case.
    std::sort(entries.begin(), entries.end(), [](const sDirEntry& a, const sDirEntry& b) { return a.name < b.name; });
    return entries;
}

Bool startsWithIgnoringCase(const String& text, const String& prefix) {
    return text.size() >= prefix.size() && lowerCase(text.substr(0, prefix.size())) == lowerCase(prefix);
}

String withSlashes(String name) {
    replaceChars(name, '\\', '/');
    return name;
}

// "a/b/c.txt" gives "a/b". A path without a slash gives an empty text, which syncDirectory and
// listDirectory take as the current directory.
String directoryOf(const String& path) {
    const auto slash = path.rfind('/');
    return slash == String::npos ? String() : path.substr(0, slash);
}

// Makes the entries of a directory durable; false when the directory cannot be opened or synced.
Bool syncDirectory(const String& _directory) {
    const int fd = ::open(osPath(_directory.empty() ? String(".") : _directory).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    Bool synced = fsync(fd) == 0;
    // Some file systems cannot sync a directory at all; nothing is lost by that.
    if (!synced && (errno == EINVAL || errno == EROFS)) synced = true;
    // close may change errno, and callers build their message from the reason the sync failed, so
    // it is kept across the call.
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

// The safe writer's temporary name for a file: a dot, the file's name, a dot and six characters
// that mkostemp chooses from letters and digits.
constexpr std::size_t kTemporarySuffix = 6;

// For "save.xml" the writer makes a name like ".save.xml.Ab12Cd": 16 characters, with the second
// separating dot at 16 - 6 - 1 = 9 and letters or digits from 10 on. The shortest match has 9
// characters.
Bool isWriterTemporary(const char* _name) {
    const std::size_t length = std::strlen(_name);
    // At least ".", one character of the name, "." and the suffix.
    if (_name[0] != '.' || length < 3 + kTemporarySuffix || _name[length - kTemporarySuffix - 1] != '.') return false;
    for (std::size_t k = length - kTemporarySuffix; k < length; ++k) {
        if (!std::isalnum(static_cast<unsigned char>(_name[k]))) return false;
    }
    return true;
}

// Removes the writer's temporary files below the open directory (which it closes), never following
// a link; directories deeper than the limit are left alone.
void removeTemporaries(int _directory, int _depth) {
    // On success the stream owns the descriptor and closedir closes both; on failure it still
    // belongs to this function and is closed by hand.
    DIR* dir = fdopendir(_directory);
    if (!dir) {
        ::close(_directory);
        return;
    }
    const uid_t user = geteuid();
    while (const dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        struct stat st {};
        // The link itself is examined, not its target, so a link is neither a directory to enter
        // nor a regular file to remove.
        if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // Every level keeps its directory open during the recursion, so the limit also bounds
            // the descriptors in use. The top is level 0, and directories down to level 64 are
            // read.
            if (_depth >= 64) continue;
            // Opened relative to the parent and refusing links, so an entry exchanged for a link
            // since the test above is not entered. The call below takes over the descriptor.
            const int sub = openat(dirfd(dir), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) removeTemporaries(sub, _depth + 1);
        } else if (S_ISREG(st.st_mode) && st.st_uid == user && isWriterTemporary(e->d_name)) {
            unlinkat(dirfd(dir), e->d_name, 0);
        }
    }
    closedir(dir);
}

} // namespace

// ---- free helpers -------------------------------------------------------------------------------

String lowerCase(String text) {
    // Without a branch per character, so that the loop runs in wide steps.
    for (char& c : text) c = static_cast<char>(c + (static_cast<unsigned char>(c - 'A') < 26u ? 'a' - 'A' : 0));
    // 'Q' lies 16 after 'A', below 26, so it gained 32 and became 'q'; '[' lies 26 after and
    // stayed. Accented letters stay too, so names that differ in the case of such a letter are
    // different keys.
    return text;
}

void replaceChars(String& text, char from, char to) { std::replace(text.begin(), text.end(), from, to); }

void replaceWChars(WString& text, char16_t from, char16_t to) { std::replace(text.begin(), text.end(), from, to); }

// Accepts names that cannot climb out of the directory they are appended to. "a//b" and "a/" fail
// on an empty part and "a/../b" on its "..". A backslash is an ordinary character here, so callers
// convert with withSlashes first.
Bool isSafeRelativeName(const String& name) {
    if (name.empty() || name.front() == '/') return false;
    std::size_t start = 0;
    for (;;) {
        const auto slash = name.find('/', start);
        const String part = name.substr(start, slash == String::npos ? String::npos : slash - start);
        if (part.empty() || part == "..") return false;
        if (slash == String::npos) return true;
        start = slash + 1;
    }
}

// With the executable "/opt/game/run" and the name "Data" this gives "/opt/game/Data".
String dataRootDirectory(const String& data_dir) {
    return directoryOf(Platform::paths().executablePath()) + "/" + data_dir;
}

// ---- construction -------------------------------------------------------------------------------

cFileManager::cFileManager(const String& _root_directory, const String& _package_extention) {
    guard("cFileManager::cFileManager(const String &_root_directory, const String &_package_extention)", [&] {
        m_root = withSlashes(_root_directory);
        if (m_root.empty() || m_root.back() != '/') m_root += "/";
        m_packageExtension = lowerCase(_package_extention);

        // Later entries overwrite earlier ones in the map, so the order decides who wins: a file
        // in one of the root's packs hides a loose root file of the same name.
        toIndexDirectory(m_root, "");
        indexPacks(m_root, 1, m_index);

        m_common = withSlashes(Platform::paths().userDataHome() + "/" + readAppDirectory() + "/");
        // The slash added at the end matters: createDirectories makes what stands before each
        // slash, so without it the last directory would be missing.
        createDirectories(m_common);
        // Left by a process that ended between writing and renaming; the single-instance rule
        // means no writer of this user is running now.
        removeStaleTemporaries();

        // From here the set collects the shared directory's packs, whose paths are relative to
        // m_common.
        m_packs.clear();
        m_underlying = std::move(m_index);
        // A moved-from map has unspecified content, so it is emptied before the shared files go
        // in.
        m_index.clear();
        toIndexDirectory(m_common, kCommon);
        // Shared packs go into the lower layer: they replace the root's entries there, yet stay
        // beneath loose shared files.
        indexPacks(m_common, 0, m_underlying);
        // Plain shared files keep their entries; everything they do not hide joins them.
        m_index.insert(m_underlying.begin(), m_underlying.end());
    });
}

cFileManager::~cFileManager() = default;

// Uses app_directory of the "game" element, or window_title when that is empty. With neither it
// throws, since an empty name would make the user's whole data directory the shared one.
String cFileManager::readAppDirectory() {
    cXML constants("sys/constants.xml");
    String name;
    iXML* game = nullptr;
    if (constants.getChild("game", game)) {
        name = wstringToString((*game)[u"app_directory"]);
        if (name.empty()) name = wstringToString((*game)[u"window_title"]);
    }
    replaceChars(name, '\\', '/');
    if (name.empty()) throw "app_directory not defined.";
    return name;
}

void cFileManager::toIndexDirectory(const String& _path, const String& _dir_tag) {
    guard("void cFileManager::toIndexDirectory(const String &_path, const String &_dir_tag)", [&] {
        // A stack of directories still to be read, relative to _path and ending in a slash; the
        // empty text is _path itself.
        std::vector<String> work {""};
        // Directories already walked, so that a link back up the tree ends the walk.
        std::set<std::pair<dev_t, ino_t>> seen;
        struct stat top {};
        if (stat(osPath(_path).c_str(), &top) == 0) seen.insert({top.st_dev, top.st_ino});
        while (!work.empty()) {
            const String dir = work.back();
            work.pop_back();
            for (const sDirEntry& e : listDirectory(_path + dir)) {
                if (e.directory) {
                    if (seen.insert({e.device, e.inode}).second) work.push_back(dir + e.name + "/");
                } else if (e.file) {
                    // getFileExt answers in lower case and the stored extension was lowered too,
                    // so "A.PAK" and "a.pak" would count alike. Packs are kept apart here and
                    // their contents indexed later.
                    if (getFileExt(e.name) == m_packageExtension) {
                        m_packs.insert(dir + e.name);
                    } else {
                        // The key is lower case for lookups, while the last field keeps the
                        // spelling on disk, which a case-sensitive file system needs for opening.
                        // Names that differ only in case share a key, and the last one walked
                        // stays.
                        m_index[lowerCase(dir + e.name)] = sIndexEntry {_dir_tag, _dir_tag == kCommon ? 0 : 1, dir + e.name};
                    }
                }
            }
        }
    });
}

void cFileManager::indexPacks(const String& directory, Int in_root, INDEX_MAP& map) {
    for (const String& pack : m_packs) {
        cZipFile::ZIP_FILE walk = cZipFile::findOpen(directory + pack);
        try {
            String name;
            for (Bool more = cZipFile::findFirstFile(walk, name); more; more = cZipFile::findNextFile(walk, name)) {
                const String key = lowerCase(name);
                // A name ending in "/" has no file name after its last slash.
                if (getFileName(key).empty()) continue;   // a directory entry
                // When several packs hold the same name, the one visited last provides it.
                map[key] = sIndexEntry {pack, in_root, name};
            }
        } catch (...) {
            // The walk must be closed on this path too; a second failure while closing is
            // swallowed so that the first one is passed on.
            try {
                cZipFile::findClose(walk);
            } catch (...) {
            }
            throw;
        }
        cZipFile::findClose(walk);
    }
}

// ---- lookups ------------------------------------------------------------------------------------

const String& cFileManager::getRootDirectory() { return m_root; }

const String& cFileManager::getCommonDirectory() { return m_common; }

// Each call returns a new file object, left to the caller. The lookup lowers the case but does not
// convert backslashes, so names must use "/".
iFile* cFileManager::open(const String& _name) {
    return guard("iFile* cFileManager::open(const String &_name)", [&]() -> iFile* {
        const String key = lowerCase(_name);
        const auto it = m_index.find(key);
        if (it == m_index.end()) throw String("File \"") + key + "\" not found.";
        const sIndexEntry& entry = it->second;
        // An empty location is a loose file of the root and the common tag a loose shared file;
        // anything else is a pack's path, with in_root telling which directory holds it.
        if (entry.location.empty()) return new cRealFile(m_root + entry.real_name, FA_READ, FC_OPEN_EXISTING);
        if (entry.location == kCommon) return new cRealFile(m_common + entry.real_name, FA_READ, FC_OPEN_EXISTING);
        return new cZipFile((entry.in_root ? m_root : m_common) + entry.location, entry.real_name);
    });
}

Bool cFileManager::isExist(const String& _path) {
    return guard("Bool cFileManager::isExist(const String &_path)", [&] { return m_index.count(lowerCase(_path)) != 0; });
}

// The name is used as the key unchanged, so it must already be lower case. True means a loose
// shared file wins for that name; a file inside a shared pack does not count.
Bool cFileManager::isCommonExist(const String& _name) {
    return guard("Bool cFileManager::isCommonExist(const String &_name)", [&] {
        const auto it = m_index.find(_name);
        return it != m_index.end() && it->second.location == kCommon;
    });
}

void cFileManager::getIndexedFilenames(String _prefix, FILE_NAME_LIST& _result, Bool _recursive) {
    guard("void cFileManager::getIndexedFilenames(String _prefix, FILE_NAME_LIST &_result, Bool _recursive)", [&] {
        const String prefix = lowerCase(_prefix);
        // Keys with a common prefix lie side by side in the ordered map, so the walk ends at the
        // first that differs. Without recursion "maps/" yields "maps/a.xml" but not
        // "maps/x/b.xml".
        for (auto it = m_index.lower_bound(prefix); it != m_index.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
            if (_recursive || it->first.find('/', prefix.size()) == String::npos) _result.push_back(it->first);
        }
    });
}

// Reads the disk, not the index, and treats what follows the last slash as the start of a name:
// "saves/auto" lists files of "saves" that begin with "auto", and "saves/" lists all but packs.
// The results are bare names as spelled on disk.
void cFileManager::getFilesNames(const String& _dir, FILE_NAME_LIST& _res) {
    guard("void cFileManager::getFilesNames(const String &_dir, FILE_NAME_LIST &_res)", [&] {
        const String dir = withSlashes(_dir);
        const auto slash = dir.rfind('/');
        const String folder = slash == String::npos ? String() : dir.substr(0, slash);
        const String prefix = slash == String::npos ? dir : dir.substr(slash + 1);
        const String real = folder.empty() ? String() : resolveCommon(folder) + "/";
        for (const sDirEntry& e : listDirectory(m_common + real)) {
            if (!e.file || getFileExt(e.name) == m_packageExtension) continue;
            if (startsWithIgnoringCase(e.name, prefix)) _res.push_back(e.name);
        }
    });
}

void cFileManager::getFileList(String _path, FILE_NAME_LIST& _result, Bool _recursive) {
    guard("void cFileManager::getFileList(String _path, FILE_NAME_LIST &_result, Bool _recursive)", [&] {
        std::set<std::pair<dev_t, ino_t>> seen;
        // A lambda cannot name itself, so it receives itself as an argument to recurse. Names are
        // appended directly to the path, so _path must end in a slash.
        const auto walk = [&](const auto& self, const String& path) -> void {
            for (const sDirEntry& e : listDirectory(path)) {
                if (e.file) _result.push_back(path + e.name);
                else if (e.directory && _recursive && seen.insert({e.device, e.inode}).second) self(self, path + e.name + "/");
            }
        };
        walk(walk, _path);
    });
}

// ---- the shared directory -----------------------------------------------------------------------

String cFileManager::resolveCommon(const String& relative) {
    // A loose shared file in the index already has its disk spelling. Anything else is resolved
    // part by part: if only "saves" exists, "Saves/New.xml" becomes "saves/new.xml", reusing the
    // directory and giving the new file a lower-case name.
    const auto indexed = m_index.find(lowerCase(relative));
    if (indexed != m_index.end() && indexed->second.location == kCommon) return indexed->second.real_name;
    String real;
    std::size_t start = 0;
    for (;;) {
        const auto slash = relative.find('/', start);
        const String part = relative.substr(start, slash == String::npos ? String::npos : slash - start);
        String chosen = lowerCase(part);
        struct stat st {};
        // An exact match goes first, so of two names differing only in case the one asked for is
        // taken.
        if (stat(osPath(m_common + real + part).c_str(), &st) == 0) {
            chosen = part;
        } else {
            // The first name in byte order that differs only in letter case.
            for (const sDirEntry& e : listDirectory(m_common + real)) {
                if (lowerCase(e.name) == lowerCase(part)) {
                    chosen = e.name;
                    break;
                }
            }
        }
        real += chosen;
        if (slash == String::npos) return real;
        real += "/";
        start = slash + 1;
    }
}

// Uncovers what a loose shared file was hiding: with the same name in the root, open finds that
// copy again; otherwise the name disappears. Entries from elsewhere are left alone.
void cFileManager::forgetCommon(const String& key) {
    const auto it = m_index.find(key);
    if (it == m_index.end() || it->second.location != kCommon) return;
    const auto hidden = m_underlying.find(key);
    if (hidden != m_underlying.end()) it->second = hidden->second;
    else m_index.erase(it);
}

// Callers change the index first, so a hook that looks the key up sees the new state. The key is
// lower case.
void cFileManager::notifyChanged(const String& key) {
    if (s_fileChanged) s_fileChanged(key);
}

iFile* cFileManager::create(const WString& _name, Bool _truncate) {
    return guard("iFile* cFileManager::create(const WString &_name, Bool _truncate)",
                 [&] { return create(wstringToString(_name), _truncate); });
}

iFile* cFileManager::create(const String& _name, Bool _truncate) {
    return guard("iFile* cFileManager::create(const String &_name, Bool _truncate)", [&]() -> iFile* {
        const String failure = String("File \"") + _name + "\" can't be creating.\n";
        const sCommonTarget target = prepareCommonTarget(_name, failure);
        int fd;
        do {
            // Without _truncate an existing file keeps its content. A new one is readable and
            // writable by its owner alone, and a call interrupted by a signal is repeated.
            fd = ::open(osPath(target.path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | (_truncate ? O_TRUNC : 0), 0600);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) throw failure + getLastErrorString();
        // Reached after a successful open, so a failed creation changes no entry.
        indexCommon(target.key, target.real);
        return new cRealFile(fd);
    });
}

// Acts on loose files of the shared directory: a name found only in the root or in a pack makes
// unlink fail and gives false. The index changes after the file is gone.
Bool cFileManager::deleteFile(String _name) {
    const String name = withSlashes(_name);
    if (!isSafeRelativeName(name)) return false;
    const String key = lowerCase(name);
    if (unlink(osPath(m_common + resolveCommon(name)).c_str()) != 0) return false;
    forgetCommon(key);
    return true;
}

void cFileManager::moveFile(String _source, String _destination) {
    guard("void cFileManager::moveFile(String _source, String _destination)", [&] {
        const String source = withSlashes(_source);
        const String destination = withSlashes(_destination);
        const String failure = String("File \"") + _source + "\" can't be moved into \"" + _destination + "\".\n";
        if (!isSafeRelativeName(source) || !isSafeRelativeName(destination)) throw failure + "Invalid file name.";
        const String from = m_common + resolveCommon(source);
        const String realTo = resolveCommon(destination);
        const String to = m_common + realTo;
        // Creates the destination's parents; the last part has no slash after it and is not made a
        // directory.
        createDirectories(to);
        if (rename(osPath(from).c_str(), osPath(to).c_str()) != 0) {
            if (errno != EXDEV) throw failure + getLastErrorString();
            // Across file systems: copy, then remove the source.
            std::error_code error;
            std::filesystem::copy_file(osPath(from), osPath(to), std::filesystem::copy_options::overwrite_existing, error);
            if (error || !std::filesystem::remove(osPath(from), error)) throw failure + Platform::utf8ToCp1252(error.message());
        }
        const String sourceKey = lowerCase(source);
        const String destinationKey = lowerCase(destination);
        // When both names lower to the same key, the entry is simply rewritten below; forgetting
        // it would announce a file as gone that still exists.
        if (sourceKey != destinationKey) {
            forgetCommon(sourceKey);
            notifyChanged(sourceKey);
        }
        indexCommon(destinationKey, realTo);
    });
}

String cFileManager::setAside(const String& _name) {
    return guard("String cFileManager::setAside(const String &_name)", [&] {
        const String name = withSlashes(_name);
        const String failure = String("File \"") + _name + "\" can't be moved aside.\n";
        if (!isSafeRelativeName(name)) throw failure + "Invalid file name.";
        const String realFrom = resolveCommon(name);
        const String from = osPath(m_common + realFrom);
        // Tries "a.xml.damaged", then "a.xml.damaged.1", "a.xml.damaged.2" and so on until a name
        // is free.
        for (UInt n = 0;; ++n) {
            const String suffix = n == 0 ? String(".damaged") : ".damaged." + std::to_string(n);
            const String realTo = realFrom + suffix;
            const String to = osPath(m_common + realTo);
            // Never over an earlier damaged copy, whatever else happens in the directory.
            if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
                if (errno == EEXIST) continue;
                if (errno != EINVAL && errno != ENOSYS) throw failure + getLastErrorString();
                // A file system that cannot refuse to replace: look first.
                struct stat st {};
                if (lstat(to.c_str(), &st) == 0) continue;
                if (rename(from.c_str(), to.c_str()) != 0) throw failure + getLastErrorString();
            }
            // The result is not used: the file has already moved, and the index must follow in
            // either case.
            syncDirectory(directoryOf(m_common + realTo));
            const String key = lowerCase(name);
            forgetCommon(key);
            notifyChanged(key);
            indexCommon(lowerCase(realTo), realTo);
            // The caller gets its own spelling with the suffix, while the index keeps the spelling
            // on disk.
            return name + suffix;
        }
    });
}

void cFileManager::removeStaleTemporaries() {
    const int top = ::open(osPath(m_common).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The descriptor passes to removeTemporaries, which closes it. If the directory cannot be
    // opened, the cleaning is skipped without an error.
    if (top >= 0) removeTemporaries(top, 0);
}

void cFileManager::replaceFile(const String& _name, const std::string& _bytes) {
    // The bytes go to a temporary file that is then renamed over the target, so a reader finds
    // either the old content or the whole new one, and a failure before the rename leaves the old
    // file untouched.
    guard("void cFileManager::replaceFile(const String &_name, const std::string &_bytes)", [&] {
        const String failure = String("File \"") + _name + "\" can't be creating.\n";
        const sCommonTarget target = prepareCommonTarget(_name, failure);
        const String& path = target.path;
        // A dot-name in the same directory: never indexed, and renamed within one file system.
        const String folder = directoryOf(path);
        // For "/d/saves/a.xml" the pattern is "/d/saves/.a.xml.XXXXXX". mkostemp replaces the six
        // X in place, so afterwards the string holds the real name for the rename or the removal.
        std::string temporary = osPath(folder + "/." + path.substr(folder.size() + 1) + ".XXXXXX");
        const int fd = mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0) throw failure + getLastErrorString();
        // An empty error means success below, so a failure that left errno at 0 needs a text of
        // its own or it would be taken for success.
        const auto errorText = [] {
            const String text = getLastErrorString();
            return text.empty() ? String("Write failed.") : text;
        };
        String error;
        cRealFile file(fd);
        // Comparing the count catches a partial write. The reason is read at once, before close
        // can change errno, and a file that failed here is not renamed.
        if (file.write(_bytes.data(), static_cast<UInt>(_bytes.size())) != _bytes.size() || !file.flush()) error = errorText();
        file.close();
        if (error.empty() && rename(temporary.c_str(), osPath(path).c_str()) != 0) error = errorText();
        if (!error.empty()) {
            unlink(temporary.c_str());
            throw failure + error;
        }
        // The rename itself is made durable with the directory; the new content is in place, so
        // the index knows it either way.
        const Bool durable = syncDirectory(folder);
        // Taken before indexCommon, because the hook it calls may change errno.
        const String syncError = durable ? String() : errorText();
        indexCommon(target.key, target.real);
        if (!durable) throw failure + syncError;
    });
}

// Checks the name and gives its three forms: the index key, the spelling on disk and the full
// path. The spelling is resolved before directories are made, so an existing directory that
// differs only in case is used instead of a second one.
cFileManager::sCommonTarget cFileManager::prepareCommonTarget(const String& _name, const String& failure) {
    const String name = withSlashes(_name);
    if (!isSafeRelativeName(name)) throw failure + "Invalid file name.";
    sCommonTarget target {lowerCase(name), resolveCommon(name), String()};
    target.path = m_common + target.real;
    createDirectories(target.path);
    return target;
}

// Replaces whatever the name stood for; an entry of the root or of a pack stays in m_underlying,
// where forgetCommon finds it again.
void cFileManager::indexCommon(const String& key, const String& real) {
    m_index[key] = sIndexEntry {kCommon, 0, real};
    notifyChanged(key);
}

void cFileManager::createDirectories(const String& _path) {
    guard("void cFileManager::createDirectories(const String &_path)", [&] {
        // "/a/b/c.txt" makes "/a" and "/a/b" in this order, parents first. The leading slash is
        // skipped, as nothing stands before it.
        for (auto slash = _path.find('/'); slash != String::npos; slash = _path.find('/', slash + 1)) {
            if (slash == 0) continue;
            // mkdir also fails for a directory that already exists, so a failure is passed over
            // and the next part is tried.
            const String directory = _path.substr(0, slash);
            // A new directory lasts only once its parent's entry does.
            if (mkdir(osPath(directory).c_str(), 0700) == 0) {
                const auto parent = directory.rfind('/');
                // The parent of "a" is the current directory and that of "/a" is "/"; cutting the
                // text alone would give an empty path for the latter.
                syncDirectory(parent == String::npos ? String(".") : parent == 0 ? String("/") : directory.substr(0, parent));
            }
        }
    });
}

void cFileManager::createDirectories(const WString& _path) {
    guard("void cFileManager::createDirectories(const WString &_path)", [&] { createDirectories(wstringToString(_path)); });
}

// The result refers to a member that the next call overwrites, so copy it to keep it. "Maps/A.xml"
// gives "a.xml", and a path ending in a slash gives an empty text.
const String& cFileManager::getFileName(const String& _file) {
    return guard("const String& cFileManager::getFileName(const String &_file)", [&]() -> const String& {
        const auto slash = _file.rfind('/');
        m_fileName = lowerCase(slash == String::npos ? _file : _file.substr(slash + 1));
        return m_fileName;
    });
}

// Gives the lower-case text after the last dot, without the dot, or an empty text when there is
// none. It shares one member between calls, as getFileName does.
const String& cFileManager::getFileExt(const String& _file) {
    return guard("const String& cFileManager::getFileExt(const String &_file)", [&]() -> const String& {
        const auto dot = _file.rfind('.');
        m_fileExt = dot == String::npos ? String() : lowerCase(_file.substr(dot + 1));
        return m_fileExt;
    });
}

// One hook serves the whole program: a new one replaces the last, and null turns the notices off.
void cFileManager::setFileChangedHook(fFileChanged hook) { s_fileChanged = hook; }


} // namespace Engine
