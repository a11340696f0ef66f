// The image decoders that both backends share: they run on the CPU only.
#pragma once

#include "platform/iImageDecoder.h"

namespace Platform {

class cImageDecoder : public iImageDecoder {
public:
    sImage decode(const void* data, std::size_t size) override;
};

} // namespace Platform
