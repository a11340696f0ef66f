// The texture resource: loading through the renderer's factory, the sizes and scales, giving back.
#include "engine/graphics/Texture.h"

#include "engine/core/Guard.h"

namespace Engine {

cTexture::cTexture(const String& _path) : iResource(_path) {
    guard("cTexture::cTexture(const String &_path)", [&] { load(_path); });
}

// Takes the handle over: the destructor gives it back like one that load made.
cTexture::cTexture(const TEXTURE& _texture) : m_texture(_texture) {}

cTexture::~cTexture() { releaseTexture(); }

void cTexture::releaseTexture() {
    if (!m_texture) return;
    if (iResourceFactory* factory = iResourceFactory::instance()) factory->releaseTexture(m_texture);
    // Clearing the handle makes repeated calls harmless, as when preUpdate is followed by load or
    // the destructor. With the factory gone the handle is just forgotten.
    m_texture = TEXTURE();
}

void cTexture::setTexture(const TEXTURE& _texture, Float _u_scale, Float _v_scale, UInt _width, UInt _height) {
    m_texture = _texture;
    m_uScale = _u_scale;
    m_vScale = _v_scale;
    // Image and texture count as the same size here; any difference is carried by the scales
    // passed in.
    m_textureWidth = m_imageWidth = _width;
    m_textureHeight = m_imageHeight = _height;
    m_halfTexelU = 0.5f / static_cast<Float>(_width);
    m_halfTexelV = 0.5f / static_cast<Float>(_height);
}

void cTexture::preUpdate() {
    guard("void cTexture::preUpdate()", [&] { releaseTexture(); });
}

void cTexture::update() {
    // Unlike the shader, no bytes are kept, so the file is read again.
    guard("void cTexture::update()", [&] { load(m_name); });
}

void cTexture::load(const String& _path) {
    guard("void cTexture::load(const String &_path)", [&] {
        const std::vector<char> bytes = readResourceFile(_path);
        iResourceFactory* factory = iResourceFactory::instance();
        if (!factory) throw "No renderer.";
        TEXTURE texture;
        sImageInfo info;
        const ULong size = bytes.size();
        factory->getResource(bytes.data(), size, texture, RLT_MANAGED, &info, 0, 0);
        // The old texture goes only once reading and creation have returned, so an exception in
        // either leaves it in use.
        releaseTexture();
        m_texture = texture;
        // The device may have rounded the size up, so it is asked for rather than taken from the
        // image.
        factory->getTextureSize(m_texture, m_textureWidth, m_textureHeight);
        m_imageWidth = info.width;
        m_imageHeight = info.height;
        // An image 100 wide in a texture 128 wide gives 0.78125, the part of the texture it
        // covers.
        m_uScale = static_cast<Float>(m_imageWidth) / static_cast<Float>(m_textureWidth);
        m_vScale = static_cast<Float>(m_imageHeight) / static_cast<Float>(m_textureHeight);
        // Measured in the texture's real size, not the image's: 0.5 / 128 = 0.00390625.
        m_halfTexelU = 0.5f / static_cast<Float>(m_textureWidth);
        m_halfTexelV = 0.5f / static_cast<Float>(m_textureHeight);
    });
}

} // namespace Engine
