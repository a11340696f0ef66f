// The state a GPU device keeps as it is set and answers reads from: render and texture-stage
// states, transforms and world matrices, material, lights, shader constants and the bindings.
// Both devices hold one, so they answer alike.
#pragma once

#include "platform/iGpu.h"

#include <map>
#include <set>

namespace Platform {

struct sGpuShadow {
    sGpuShadow() { restoreDefaults(); }
    // What a new device has, and a device after a reset.
    void restoreDefaults();

    UInt renderState(eRenderState state) const;
    void setRenderState(eRenderState state, UInt value);
    UInt stageState(UInt stage, eTextureStageState state) const;
    void setStageState(UInt stage, eTextureStageState state, UInt value);
    sMatrix transform(eTransform which) const;
    void setTransform(eTransform which, const sMatrix& m);
    sMatrix worldMatrix(UInt index) const;
    HRESULT getLight(UInt index, sLight& light) const;
    // Enabling a light never set gives it the default light first.
    void enableLight(UInt index, Bool enable);
    HRESULT setShaderConstants(UInt reg, const Float* data, UInt registers, UInt maxRegisters);
    // The vertex layout of the next draws: a shader's fixed one, or the vertex format.
    UInt layout() const { return shader ? (FVF_XYZ | FVF_DIFFUSE | FVF_TEX1) : fvf; }

    std::array<UInt, static_cast<std::size_t>(eRenderState::Count)> renderStates {};
    std::array<UInt, static_cast<std::size_t>(eTextureStageState::Count)> stageStates {};
    sMatrix view {}, projection {};
    std::map<UInt, sMatrix> world;   // world matrix 0 is the World transform; absent ones are the identity
    sMaterial material;
    std::map<UInt, sLight> lights;
    std::set<UInt> enabledLights;
    std::map<UInt, std::array<Float, 4>> shaderConstants;
    TextureHandle texture = 0;
    BufferHandle stream = 0;
    UInt stride = 0;
    BufferHandle indices = 0;
    UInt baseVertex = 0;
    UInt fvf = 0;
    ShaderHandle shader = 0;
};

} // namespace Platform
