// Names of device result codes for error reports.
#include "platform/DxResult.h"

namespace Platform {

// Each name is the spelling of its constant, so a code added to the header needs its own case here
// to be named in reports. The values must stay distinct, as two equal case labels don't compile.
String dxErrorName(HRESULT result) {
    switch (result) {
    case S_OK: return "S_OK";
    case S_FALSE: return "S_FALSE";
    case E_FAIL: return "E_FAIL";
    case E_OUTOFMEMORY: return "E_OUTOFMEMORY";
    case E_INVALIDARG: return "E_INVALIDARG";
    case E_NOTIMPL: return "E_NOTIMPL";
    case D3DERR_WRONGTEXTUREFORMAT: return "D3DERR_WRONGTEXTUREFORMAT";
    case D3DERR_OUTOFVIDEOMEMORY: return "D3DERR_OUTOFVIDEOMEMORY";
    case D3DERR_DEVICELOST: return "D3DERR_DEVICELOST";
    case D3DERR_DEVICENOTRESET: return "D3DERR_DEVICENOTRESET";
    case D3DERR_NOTAVAILABLE: return "D3DERR_NOTAVAILABLE";
    case D3DERR_INVALIDDEVICE: return "D3DERR_INVALIDDEVICE";
    case D3DERR_INVALIDCALL: return "D3DERR_INVALIDCALL";
    case D3DERR_DRIVERINVALIDCALL: return "D3DERR_DRIVERINVALIDCALL";
    case DIERR_NOTACQUIRED: return "DIERR_NOTACQUIRED";
    case DIERR_INPUTLOST: return "DIERR_INPUTLOST";
    case DIERR_DEVICENOTREG: return "DIERR_DEVICENOTREG";
    case DIERR_NOTINITIALIZED: return "DIERR_NOTINITIALIZED";
    // Catches success codes too: a positive result other than S_FALSE is also reported as
    // "Unknown".
    default: return "Unknown";
    }
}

} // namespace Platform
