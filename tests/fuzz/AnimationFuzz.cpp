// Fuzz target: the animation reader over arbitrary bytes, and an evaluation of what it accepts.
#include "engine/graphics/Animation.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        Engine::cAnimation anim("fuzz.anim", reinterpret_cast<const char*>(data), size);
        // Bind poses for all but the last bone, so both kinds of bone are evaluated.
        const std::vector<Matrix> bind(anim.getBones().empty() ? 0 : anim.getBones().size() - 1);
        for (Float t : {0.0f, 0.5f, -1.25f, 1e30f}) anim.setTime(t, &bind);
        if (anim.getPose().size() != anim.getBones().size()) __builtin_trap();
    } catch (const char*) {
        // Damaged: refused with a message, as it should be.
    } catch (const String&) {}
    return 0;
}
