// The picture probe: format, size and depth from the headers of any file.
#include "FuzzInput.h"
#include "render/ImageProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    const QByteArray bytes = fuzz::Bytes(data, size);
    (void)render::CodecFormatOfContent(bytes.left(64));
    const QString path = fuzz::WriteFile(QStringLiteral("picture.img"), bytes);
    for (const bool details : {false, true}) {
        const ProbeResult r = basGdiPlus::GetImageInfo(path, details);
        if (r.IsKnown()) {
            FUZZ_CHECK(r.ProbeWidth >= 0 && r.ProbeHeight >= 0);
        }
    }
    return 0;
}
