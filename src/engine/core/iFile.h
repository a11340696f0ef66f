// The one interface through which file contents are read and written: a file on disk or an entry of
// a zip pack, always obtained from the file manager by relative path. Deleting a file closes it.
#pragma once

#include "platform/Types.h"

namespace Engine {

// The origin of a seek.
enum eSeekFrom { SF_BEGIN = 0, SF_CURRENT = 1, SF_END = 2 };

class iFile {
public:
    virtual ~iFile() = default;
    // The size in bytes; 0 when closed.
    virtual UInt getSize() = 0;
    // Moves the position to origin + offset (from the end: size + offset) and answers the new
    // position; 0 when closed.
    virtual UInt seek(Long offset, eSeekFrom origin) = 0;
    // The number of bytes delivered or written; 0 when closed or on an error.
    virtual UInt read(void* buffer, UInt count) = 0;
    virtual UInt write(const void* buffer, UInt count) = 0;
    virtual void close() = 0;
};

} // namespace Engine
