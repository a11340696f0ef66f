// Result codes of the graphics and input devices, in the numbering their callers test, and the
// names that error reports show for them.
#pragma once

#include "platform/Types.h"

namespace Platform {

using HRESULT = std::int32_t;

constexpr HRESULT makeResult(UInt value) { return static_cast<HRESULT>(value); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = makeResult(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = makeResult(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = makeResult(0x80070057u);
constexpr HRESULT E_NOTIMPL = makeResult(0x80004001u);
constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = makeResult(0x88760818u);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = makeResult(0x8876017Cu);
constexpr HRESULT D3DERR_DEVICELOST = makeResult(0x88760868u);
constexpr HRESULT D3DERR_DEVICENOTRESET = makeResult(0x88760869u);
constexpr HRESULT D3DERR_NOTAVAILABLE = makeResult(0x8876086Au);
constexpr HRESULT D3DERR_INVALIDDEVICE = makeResult(0x8876086Bu);
constexpr HRESULT D3DERR_INVALIDCALL = makeResult(0x8876086Cu);
constexpr HRESULT D3DERR_DRIVERINVALIDCALL = makeResult(0x8876086Du);
constexpr HRESULT DIERR_NOTACQUIRED = makeResult(0x8007000Cu);
constexpr HRESULT DIERR_INPUTLOST = makeResult(0x8007001Eu);
constexpr HRESULT DIERR_DEVICENOTREG = makeResult(0x80040154u);
constexpr HRESULT DIERR_NOTINITIALIZED = makeResult(0x80070015u);

constexpr bool succeeded(HRESULT r) { return r >= 0; }
constexpr bool failed(HRESULT r) { return r < 0; }

// The name of a result code ("D3DERR_DEVICELOST"), or "Unknown" for a code without a name.
String dxErrorName(HRESULT result);

} // namespace Platform
