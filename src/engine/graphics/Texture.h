// The texture resource: one device texture made from an image file, with the sizes that sprites need
// to address the image inside a texture the device may have made larger.
#pragma once

#include "engine/graphics/ResourceFactory.h"
#include "engine/resource/iResource.h"

#include <vector>

namespace Engine {

// A hit mask: one column per image pixel column, left to right, each one Bool per pixel row, top to
// bottom: mask[x][y], true where the pixel's alpha is not 0.
using VECTOR_VECTOR_BOOL = std::vector<std::vector<Bool>>;

class cTexture : public iResource {
public:
    // Loads the image file of the path; sizes 0 and scales 1 until it is loaded.
    explicit cTexture(const String& _path);
    // Takes over an existing device texture, under an empty name: scales 1, sizes and half texels 0.
    explicit cTexture(const TEXTURE& _texture);
    // Gives the device texture back.
    ~cTexture() override;

    Int getType() override { return RT_TEXTURE; }
    // Gives the device texture back and forgets it; update loads it again from the file.
    void preUpdate() override;
    void update() override;

    // (Re)creates the device texture from the file: the file read whole through the file manager,
    // the texture in the managed pool, sized as the image.
    void load(const String& _path);

    const TEXTURE& getTexture() const { return m_texture; }
    // Image width / texture width and image height / texture height: image-relative texture
    // coordinates (0 to 1 over the image) times these are texture coordinates.
    Float getUScale() const { return m_uScale; }
    Float getVScale() const { return m_vScale; }
    Float getHalfTexelU() const { return m_halfTexelU; }
    Float getHalfTexelV() const { return m_halfTexelV; }
    UInt getTextureWidth() const { return m_textureWidth; }
    UInt getTextureHeight() const { return m_textureHeight; }
    UInt getImageWidth() const { return m_imageWidth; }
    UInt getImageHeight() const { return m_imageHeight; }

protected:
    // Gives the device texture back and forgets it.
    void releaseTexture();
    // For a texture made otherwise than from a file: holds the device texture, the scales from image
    // to texture coordinates, and width × height as the texture's and the image's size, with half
    // texels of 0.5 / width and 0.5 / height.
    void setTexture(const TEXTURE& _texture, Float _u_scale, Float _v_scale, UInt _width, UInt _height);

private:
    TEXTURE m_texture;
    Float m_uScale = 1, m_vScale = 1;
    Float m_halfTexelU = 0, m_halfTexelV = 0;
    UInt m_textureWidth = 0, m_textureHeight = 0;
    UInt m_imageWidth = 0, m_imageHeight = 0;
};

} // namespace Engine
