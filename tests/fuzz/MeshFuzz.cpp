// Fuzz target: the mesh reader over arbitrary bytes (without a renderer, so no buffers are made).
#include "engine/graphics/Mesh.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const std::unique_ptr<Engine::iMesh> mesh(
            Engine::iMesh::create("fuzz.mesh", reinterpret_cast<const char*>(data), size));
        // What a mesh holds agrees with its counts.
        if (mesh->getVertexData().size() != std::size_t(mesh->getVertexCount()) * mesh->getStride()) __builtin_trap();
    } catch (const char*) {
        // Damaged: refused with a message, as it should be.
    } catch (const String&) {}
    return 0;
}
