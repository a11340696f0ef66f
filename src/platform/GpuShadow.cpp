// The shadow state of the GPU devices.
#include "platform/GpuShadow.h"

#include <algorithm>

namespace Platform {

// Keeps a copy of what was set on a device, so that reads are answered from memory. Scalar states
// live in arrays indexed by their enum, where an index out of range is ignored on writing and
// reads as 0. World matrices, lights and shader constants live in maps that hold just what was
// set, so clearing a map is enough to bring back its defaults. The constructor runs
// restoreDefaults, so the arrays hold the defaults before the first read.
void sGpuShadow::restoreDefaults() {
    for (UInt k = 0; k < static_cast<UInt>(eRenderState::Count); ++k) renderStates[k] = defaultRenderState(static_cast<eRenderState>(k));
    for (UInt k = 0; k < static_cast<UInt>(eTextureStageState::Count); ++k) stageStates[k] = defaultTextureStageState(static_cast<eTextureStageState>(k));
    view = projection = identityMatrix();
    world.clear();
    material = sMaterial {};
    lights.clear();
    enabledLights.clear();
    shaderConstants.clear();
    texture = 0;
    stream = 0;
    stride = 0;
    indices = 0;
    baseVertex = 0;
    fvf = 0;
    shader = 0;
}

UInt sGpuShadow::renderState(eRenderState state) const {
    return state < eRenderState::Count ? renderStates[static_cast<std::size_t>(state)] : 0;
}

void sGpuShadow::setRenderState(eRenderState state, UInt value) {
    if (state < eRenderState::Count) renderStates[static_cast<std::size_t>(state)] = value;
}

UInt sGpuShadow::stageState(UInt stage, eTextureStageState state) const {
    return stage < kTextureStages && state < eTextureStageState::Count ? stageStates[static_cast<std::size_t>(state)] : 0;
}

void sGpuShadow::setStageState(UInt stage, eTextureStageState state, UInt value) {
    if (stage < kTextureStages && state < eTextureStageState::Count) stageStates[static_cast<std::size_t>(state)] = value;
}

sMatrix sGpuShadow::transform(eTransform which) const {
    switch (which) {
    case eTransform::View: return view;
    case eTransform::Projection: return projection;
    case eTransform::World: return worldMatrix(0);
    }
    return identityMatrix();
}

void sGpuShadow::setTransform(eTransform which, const sMatrix& m) {
    switch (which) {
    case eTransform::View: view = m; break;
    case eTransform::Projection: projection = m; break;
    case eTransform::World: world[0] = m; break;
    }
}

sMatrix sGpuShadow::worldMatrix(UInt index) const {
    auto it = world.find(index);
    return it == world.end() ? identityMatrix() : it->second;
}

HRESULT sGpuShadow::getLight(UInt index, sLight& light) const {
    auto it = lights.find(index);
    // The caller's light is left untouched when the index is unknown.
    if (it == lights.end()) return D3DERR_INVALIDCALL;
    light = it->second;
    return S_OK;
}

void sGpuShadow::enableLight(UInt index, Bool enable) {
    // A light that was set before keeps its values. Disabling one takes it out of enabledLights
    // but not out of lights, so enabling it again brings back the same light.
    if (enable && !lights.count(index)) {
        sLight l;
        l.type = eLightType::Directional;
        l.diffuse = {1, 1, 1, 0};
        l.direction = {0, 0, 1};
        lights[index] = l;
    }
    if (enable) enabledLights.insert(index);
    else enabledLights.erase(index);
}

HRESULT sGpuShadow::setShaderConstants(UInt reg, const Float* data, UInt registers, UInt maxRegisters) {
    // The room is found by subtraction because reg + registers could wrap around; testing reg
    // first keeps the subtraction from wrapping too. With maxRegisters 96 and reg 90, 6 registers
    // pass and 7 are refused.
    if (!data || reg > maxRegisters || registers > maxRegisters - reg) return D3DERR_INVALIDCALL;
    for (UInt k = 0; k < registers; ++k) std::copy(data + 4 * k, data + 4 * k + 4, shaderConstants[reg + k].begin());
    return S_OK;
}

} // namespace Platform
