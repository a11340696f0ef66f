// The call stack and the guard's handler.
#include "engine/core/Guard.h"

#include "engine/core/Strings.h"

#include <exception>

namespace Engine {

String& callStack() {
    static String* stack = new String();   // outlives every static destructor that may still throw
    return *stack;
}

void rethrowWithTrace(const char* trace) {
    String& stack = callStack();
    try {
        throw;
    } catch (const cString& e) {
        stack = e;
    } catch (const String& e) {
        stack = e;
    } catch (const char* e) {
        stack = e ? e : "";
    } catch (const char16_t* e) {
        stack = e ? wstringToString(WString(e)) : String();
    } catch (const WString& e) {
        stack = wstringToString(e);
    } catch (const std::exception& e) {
        // Not one of the system's messages, but it says what went wrong: that text leads.
        stack = e.what();
    } catch (...) {
        // The stack as it was stays in front.
    }
    stack += "\n";
    stack += trace;
    throw cString(stack);
}

} // namespace Engine
