// The registry of logs, by name; it exists for the whole life of the process.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"

#include <map>
#include <memory>

namespace Engine {

class cLogManager : public cSingleton<cLogManager> {
public:
    cLogManager() = default;
    ~cLogManager() override;
    // The log of that name, made (and headed) on first use; later requests ignore truncate.
    virtual iLog* getLog(const String& name, Bool truncate);

private:
    std::map<String, std::unique_ptr<iLog>> m_logs;
};

// The registry made by static initialisation; null once it is gone at the very end.
cLogManager* logManager();

} // namespace Engine
