// The fatal-error path, the text of a failed system call and the report of a failed device call.
#pragma once

#include "platform/DxResult.h"
#include "platform/Types.h"

namespace Engine {

// Writes the trace to the log "error", posts the quit request, drains the message loop when an
// engine runs one, then calls the fatal-error callback. Never throws: when the log cannot be
// written the trace goes to standard error.
void fatalError(const String& trace) noexcept;

using fFatalErrorCallback = void (*)();
void setFatalErrorCallback(fFatalErrorCallback callback);

// The engine registers its message loop here while it exists, so the fatal path can drain it.
using fMessageLoop = void (*)();
void setMessageLoop(fMessageLoop loop);

// The system's message for the last failed call (errno), or an empty text.
String getLastErrorString();

// Reports a failed graphics or input device call; never returns. The exception carries
// "Direct3D function call failed\n", the call's source text, "\n", the result's name, "\n",
// "\nCall Stack:", and then the trace texts of the operations it unwinds.
[[noreturn]] void dxErrorReport(Platform::HRESULT result, const String& call);

} // namespace Engine
