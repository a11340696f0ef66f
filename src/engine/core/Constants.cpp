// The constants store.
#include "engine/core/Constants.h"

#include "engine/core/Guard.h"

namespace Engine {

// Passes the file name to the property store, then loads that file under a guard.
cConstants::cConstants(const String& _file_name) : cPropertyStore(_file_name) {
    guard("cConstants::cConstants(const String &_file_name)", [&] { load(_file_name); });
}

} // namespace Engine
