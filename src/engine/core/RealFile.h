// A file on disk behind the file interface (POSIX descriptor).
#pragma once

#include "engine/core/iFile.h"

namespace Engine {

// What a file is opened for; the values combine.
enum eFileAccess : UInt { FA_READ = 1, FA_WRITE = 2 };

// What happens to a file that does or does not exist.
enum eFileCreation {
    FC_OPEN_EXISTING,   // the file must exist
    FC_OPEN_ALWAYS,     // an existing file is opened unchanged, a missing one created
    FC_CREATE_ALWAYS,   // the file is created empty, an existing one emptied
};

class cRealFile : public iFile {
public:
    // Opens the file of that path (narrow text, relative to the current directory or absolute);
    // files it creates get mode 0600. Throws "Can't open file \"name\"." when that fails.
    cRealFile(const String& name, UInt access, eFileCreation creation);
    // Takes over a descriptor that is already open.
    explicit cRealFile(int descriptor);
    ~cRealFile() override;

    UInt getSize() override;
    UInt seek(Long offset, eSeekFrom origin) override;
    UInt read(void* buffer, UInt count) override;
    UInt write(const void* buffer, UInt count) override;
    void close() override;

    // Forces what was written onto the disk; false when that fails or the file is closed.
    Bool flush();

private:
    int m_descriptor = -1;
};

} // namespace Engine
