// The read-only tuning values and paths of "sys/constants.xml".
#pragma once

#include "engine/core/PropertyStore.h"
#include "engine/core/Singleton.h"

namespace Engine {

class cConstants : public cSingleton<cConstants>, public cPropertyStore {
public:
    // Loads the file; keys asked for but missing are added in memory only.
    explicit cConstants(const String& _file_name);
    ~cConstants() override = default;
};

} // namespace Engine
