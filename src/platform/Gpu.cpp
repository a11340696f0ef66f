// What every GPU device shares: the default states, vertex sizes and the identity.
#include "platform/iGpu.h"

namespace Platform {

// Supplies fixed values without keeping any state: what a render or texture-stage state holds
// before it is set, how many bytes a vertex of a given format takes, and the identity matrix. The
// shadow state walks both enums up to Count and fills its arrays from the two default functions,
// so an enumerator without a case here starts at 0. The size function answers 0 for a format it
// can't lay out, so a caller has to tell that from a real size.
UInt defaultRenderState(eRenderState state) {
    switch (state) {
    case eRenderState::ZEnable: return ZB_TRUE;   // every device has a depth-stencil buffer
    case eRenderState::ZWriteEnable: return 1;
    case eRenderState::ZFunc: return CMP_LESSEQUAL;
    case eRenderState::AlphaBlendEnable: return 0;
    case eRenderState::SrcBlend: return BLEND_ONE;
    case eRenderState::DestBlend: return BLEND_ZERO;
    case eRenderState::BlendOp: return BLENDOP_ADD;
    case eRenderState::AlphaTestEnable: return 0;
    case eRenderState::AlphaRef: return 0;
    case eRenderState::AlphaFunc: return CMP_ALWAYS;
    case eRenderState::CullMode: return CULL_CCW;
    case eRenderState::FillMode: return FILL_SOLID;
    case eRenderState::DitherEnable: return 0;
    case eRenderState::Lighting: return 1;
    case eRenderState::Ambient: return 0;
    case eRenderState::StencilEnable: return 0;
    case eRenderState::StencilFunc: return CMP_ALWAYS;
    case eRenderState::StencilRef: return 0;
    case eRenderState::StencilMask: return 0xFFFFFFFFu;
    case eRenderState::StencilWriteMask: return 0xFFFFFFFFu;
    case eRenderState::StencilFail: return STENCILOP_KEEP;
    case eRenderState::StencilZFail: return STENCILOP_KEEP;
    case eRenderState::StencilPass: return STENCILOP_KEEP;
    case eRenderState::VertexBlend: return VBF_DISABLE;
    case eRenderState::IndexedVertexBlendEnable: return 0;
    case eRenderState::Count: break;
    }
    return 0;
}

UInt defaultTextureStageState(eTextureStageState state) {
    switch (state) {
    case eTextureStageState::ColorOp: return TOP_MODULATE;
    case eTextureStageState::ColorArg1: return TA_TEXTURE;
    case eTextureStageState::ColorArg2: return TA_CURRENT;
    case eTextureStageState::AlphaOp: return TOP_SELECTARG1;
    case eTextureStageState::AlphaArg1: return TA_TEXTURE;
    case eTextureStageState::AlphaArg2: return TA_CURRENT;
    case eTextureStageState::TexCoordIndex: return 0;
    case eTextureStageState::AddressU: return TADDRESS_WRAP;
    case eTextureStageState::AddressV: return TADDRESS_WRAP;
    case eTextureStageState::MagFilter: return TEXF_POINT;
    case eTextureStageState::MinFilter: return TEXF_POINT;
    case eTextureStageState::Count: break;
    }
    return 0;
}

UInt vertexFormatSize(UInt fvf) {
    // A bit outside this set could stand for data the sum below doesn't count, so one unknown bit
    // refuses the whole format.
    constexpr UInt known = FVF_POSITION_MASK | FVF_NORMAL | FVF_DIFFUSE | FVF_TEXCOUNT_MASK | FVF_LASTBETA_UBYTE4;
    if ((fvf & ~known) != 0) return 0;
    const UInt position = fvf & FVF_POSITION_MASK;
    if (position != FVF_XYZ && (position < FVF_XYZB1 || position > FVF_XYZB5)) return 0;
    const UInt texSets = (fvf & FVF_TEXCOUNT_MASK) >> 8;
    if (texSets > 1) return 0;
    // The blended positions step by 2 for each further weight: FVF_XYZB3 gives (10 - 6) / 2 + 1 =
    // 3 weights, so 12 + 4 * 3 = 24 bytes before the other parts.
    const UInt weights = position == FVF_XYZ ? 0 : (position - FVF_XYZB1) / 2 + 1;
    // The packed indices take the place of the last weight, so a format without weights has no
    // room for them.
    if ((fvf & FVF_LASTBETA_UBYTE4) && weights == 0) return 0;
    UInt size = 12 + 4 * weights;
    if (fvf & FVF_NORMAL) size += 12;
    if (fvf & FVF_DIFFUSE) size += 4;
    size += 8 * texSets;
    return size;
}

sMatrix identityMatrix() {
    sMatrix m {};
    // These are the diagonal of the 4 × 4 matrix, whether it is read by rows or by columns.
    m[0] = m[5] = m[10] = m[15] = 1;
    return m;
}

} // namespace Platform
