// The file index: every data file named by a relative path, found in the per-user shared directory,
// in a pack there, in a pack of the data root or under the data root, in that order of precedence.
// Files the system writes go to the shared directory, so they shadow shipped data of the same name.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/core/iFile.h"

#include <list>
#include <map>
#include <set>

namespace Engine {

using FILE_NAME_LIST = std::list<String>;

// Where one key lives.
struct sIndexEntry {
    // "" for a file under the data root, "#common#" for a file of the shared directory, otherwise the
    // path of the pack holding the entry, relative to the directory it was found in.
    String location;
    // 1 when the file or pack lies under the data root, 0 when under the shared directory.
    Int in_root = 1;
    // The file's path relative to its directory as it is spelled on disk, or the entry's name as the
    // pack stores it: keys are lower-cased, the real names are what is opened.
    String real_name;
};

using INDEX_MAP = std::map<String, sIndexEntry>;

class cFileManager : public cSingleton<cFileManager> {
public:
    // Told the key of every file that create, moveFile or the safe writer has just written, so that
    // a resource read from an older file of that name is read again on its next use.
    using fFileChanged = void (*)(const String& key);

    // Indexes the data root (a directory path; "/" is appended when missing) with its packs (files
    // whose extension is the package extension, compared without regard to letter case), then the
    // shared directory: the per-user data home, "/", the application directory, "/". The application
    // directory is the attribute "app_directory" of the element "game" of "sys/constants.xml", read
    // while only the data root and its packs are indexed, or "window_title" when that is empty; both
    // empty throws "app_directory not defined.".
    cFileManager(const String& _root_directory, const String& _package_extention);
    ~cFileManager() override;

    // Both end with "/"; neither is lower-cased.
    virtual const String& getRootDirectory();
    virtual const String& getCommonDirectory();
    // The indexed file of the lower-cased name, for reading, owned by the caller; throws
    // "File \"name\" not found." when the name is not indexed.
    virtual iFile* open(const String& _name);
    // Creates (truncate: empties) the file of that relative name in the shared directory, making its
    // missing directories, and indexes it there at once. Names with "..", absolute names and names
    // with empty components are refused. The result, owned by the caller, reads and writes.
    virtual iFile* create(const WString& _name, Bool _truncate);
    virtual iFile* create(const String& _name, Bool _truncate);
    // Deletes the shared directory's file of that name; what it hid becomes visible again. False when
    // the name is refused or the deletion fails.
    virtual Bool deleteFile(String _name);
    virtual Bool isExist(const String& _path);
    // Whether the name, exactly as given, is a plain file of the shared directory.
    virtual Bool isCommonExist(const String& _name);
    // Appends, in key order, the keys that begin with the lower-cased prefix; not recursive: only
    // those with no further "/" after the prefix.
    virtual void getIndexedFilenames(String _prefix, FILE_NAME_LIST& _result, Bool _recursive);
    // Appends the bare names of the shared directory's files in dir, sorted; a dir that does not end
    // with "/" acts as a directory followed by a name prefix. Directories, dot-files and packs are
    // left out.
    virtual void getFilesNames(const String& _dir, FILE_NAME_LIST& _res);
    // Appends path + name for every file in the disk directory path (given with its trailing "/"),
    // leaving out dot-files; recursive: also those of every subdirectory, as path + name + "/".
    virtual void getFileList(String _path, FILE_NAME_LIST& _result, Bool _recursive);
    // Moves a file of the shared directory to another name there, replacing an existing one; both
    // are refused like create's names. The destination is indexed as a shared file; what the source
    // hid becomes visible again.
    virtual void moveFile(String _source, String _destination);
    // Renames a shared file that is damaged to the first free name of "name.damaged",
    // "name.damaged.1", "name.damaged.2"..., so that no earlier damaged copy is ever replaced, and
    // makes the rename durable. What the file hid becomes visible again; the copy is indexed under
    // its new name, which is answered.
    String setAside(const String& _name);

    // Writes the whole content to a temporary name in the file's directory of the shared directory,
    // flushes it, renames it over the file, makes the rename durable, indexes the key as a shared file
    // and reports the change. On any error before the rename the old file stays as it was and the
    // temporary file is gone; when the directory cannot be synced after it, the new content is in
    // place but the write fails. The one writer of player files. Its temporary name is the file's
    // name between a dot and a dot with six letters or digits: a process killed while writing
    // leaves such a file, and the next start removes it.
    void replaceFile(const String& _name, const std::string& _bytes);

    // For every "/" of the path from the left, creates the directory named by the text before it
    // (mode 0700) and syncs the parent of each one it made; failures are ignored and the text after
    // the last "/" is never created.
    void createDirectories(const String& _path);
    void createDirectories(const WString& _path);

    // The text after the last "/" (the whole text when there is none), lower-cased; the text after
    // the last "." (empty when there is none), lower-cased. Each answers a text kept until its next call.
    const String& getFileName(const String& _file);
    const String& getFileExt(const String& _file);

    static void setFileChangedHook(fFileChanged hook);

private:
    void toIndexDirectory(const String& _path, const String& _dir_tag);
    // Deletes the safe writer's temporary files (regular files of this user) in the shared tree.
    void removeStaleTemporaries();
    void indexPacks(const String& directory, Int in_root, INDEX_MAP& map);
    String readAppDirectory();
    // The path under the shared directory that the relative name stands for, spelled as on disk
    // where the file or its directories exist (an indexed shared file, else a case-insensitive match
    // per component), lower-cased where they do not.
    String resolveCommon(const String& relative);
    // Puts back what a shared file hid once it is gone.
    void forgetCommon(const String& key);
    void notifyChanged(const String& key);
    // Where a new shared file of that name goes: refuses unsafe names with the failure text and makes
    // the directories on the way.
    struct sCommonTarget {
        String key;    // the index key
        String real;   // relative path as on disk
        String path;   // full path
    };
    sCommonTarget prepareCommonTarget(const String& _name, const String& failure);
    // Indexes the key as a shared file and tells the cache.
    void indexCommon(const String& key, const String& real);

    String m_root;
    String m_packageExtension;
    String m_common;
    INDEX_MAP m_index;
    INDEX_MAP m_underlying;
    std::set<String> m_packs;
    String m_fileName;
    String m_fileExt;
};

// The data root: the executable's directory, "/", the data directory's name.
String dataRootDirectory(const String& data_dir);
// Lower-cases 'A' to 'Z' only.
String lowerCase(String text);
void replaceChars(String& text, char from, char to);
void replaceWChars(WString& text, char16_t from, char16_t to);
// After backslashes became "/": not empty, not absolute, no empty component and no "..".
Bool isSafeRelativeName(const String& name);

} // namespace Engine
