// The vertex-shader resource: the shader file's bytes, kept as they are, and the inert handle the
// renderer gives for them. Sprites carrying a shader draw with the built-in pipeline.
#pragma once

#include "engine/graphics/ResourceFactory.h"
#include "engine/resource/iResource.h"

#include <vector>

namespace Engine {

class cShader : public iResource {
public:
    // Reads the whole file and asks the renderer for a handle.
    explicit cShader(const String& _path);
    ~cShader() override;

    Int getType() override { return RT_SHADER; }
    // Gives the handle back; update asks for a new one for the same bytes.
    void preUpdate() override;
    void update() override;

    const SHADER& getHandle() const { return m_handle; }
    const std::vector<char>& getBytes() const { return m_bytes; }

private:
    std::vector<char> m_bytes;
    SHADER m_handle;
};

} // namespace Engine
