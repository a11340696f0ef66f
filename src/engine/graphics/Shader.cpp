// The vertex-shader resource.
#include "engine/graphics/Shader.h"

#include "engine/core/Guard.h"

namespace Engine {

cShader::cShader(const String& _path) : iResource(_path) {
    guard("cShader::cShader(const String &_path)", [&] {
        // The bytes must be in place before update, which makes the handle from m_bytes and never
        // reads the file.
        m_bytes = readResourceFile(_path);
        update();
    });
}

cShader::~cShader() {
    if (m_handle) {
        // At shutdown the factory may already be gone; the handle is then simply dropped.
        if (iResourceFactory* factory = iResourceFactory::instance()) factory->releaseResource(m_handle);
    }
}

void cShader::preUpdate() {
    guard("void cShader::preUpdate()", [&] {
        if (!m_handle) return;
        if (iResourceFactory* factory = iResourceFactory::instance()) factory->releaseResource(m_handle);
        // Cleared so that neither update nor the destructor gives the same handle back a second
        // time.
        m_handle = SHADER();
    });
}

void cShader::update() {
    guard("void cShader::update()", [&] {
        iResourceFactory* factory = iResourceFactory::instance();
        if (!factory) throw "No renderer.";
        const ULong size = m_bytes.size();
        SHADER handle;
        // The new handle is asked for before the old one goes, so an exception here leaves
        // m_handle as it was.
        factory->getResource(m_bytes.data(), size, handle);
        if (m_handle) factory->releaseResource(m_handle);
        m_handle = handle;
    });
}

} // namespace Engine
