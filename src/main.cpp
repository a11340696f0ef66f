// The process entry: opens the game window and runs the frame loop until the window is closed.
#include "engine/core/FatalError.h"
#include "engine/core/Guard.h"
#include "platform/Platform.h"

int main() {
    try {
        Engine::guard("int main()", [] {
            Platform::sWindowDesc desc;
            desc.title = u"Quorvin";
            auto window = Platform::windows().createWindow(desc);
            for (;;) {
                Platform::sEvent event;
                while (Platform::windows().pollEvent(event)) {
                    if (event.type == Platform::eEventType::Close) Platform::windows().postQuit();
                    if (event.type == Platform::eEventType::Quit) return;
                }
                Platform::clock().sleep(10);   // one frame; nothing to process or draw yet
            }
        });
    } catch (...) {
        Engine::fatalError(Engine::callStack() + "\nRestart the game please.");
    }
    return 0;
}
