// The log registry, created by static initialisation.
#include "engine/core/LogManager.h"

#include "engine/core/Guard.h"

namespace Engine {

cLogManager::~cLogManager() {
    try {
        m_logs.clear();
    } catch (...) {
    }
}

iLog* cLogManager::getLog(const String& name, Bool truncate) {
    return guard("iLog *cLogManager::getLog(const String &name, Bool truncate)", [&]() -> iLog* {
        auto it = m_logs.find(name);
        if (it == m_logs.end()) it = m_logs.emplace(name, std::make_unique<cLog>(name, truncate)).first;
        return it->second.get();
    });
}

namespace {
// The registry exists before main runs and goes after it returns.
cLogManager g_logManager;
} // namespace

cLogManager* logManager() { return cLogManager::instance(); }

} // namespace Engine
