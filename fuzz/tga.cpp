// The TGA decoder: a picture of the header's size, or none.
#include "FuzzInput.h"
#include "render/TgaDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const auto header = render::ParseTgaHeader(bytes);
    if (header)
        (void)render::TgaProbeAccepts(*header);
    const render::DecodedPicture p = render::DecodeTga(bytes);
    if (!p.IsNull()) {
        FUZZ_CHECK(header.has_value());
        FUZZ_CHECK(p.Image.width() == header->Width && p.Image.height() == header->Height);
    }
    return 0;
}
