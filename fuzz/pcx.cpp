// The PCX decoder: a picture of the header's size, or none.
#include "FuzzInput.h"
#include "render/PcxDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const auto header = render::ParsePcxHeader(bytes);
    if (header)
        (void)render::PcxProbeAccepts(*header);
    const render::DecodedPicture p = render::DecodePcx(bytes);
    if (!p.IsNull()) {
        FUZZ_CHECK(header.has_value());
    }
    return 0;
}
