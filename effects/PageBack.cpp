#include "effects/PageBack.h"

#include "effects/basDirect3D.h"

#include <algorithm>

namespace basTransitionD3D {

namespace {

// PaleLevel of every channel of n pixels in place, alpha made opaque.
void PaleInPlace(uint32_t* line, int n)
{
    auto* bytes = reinterpret_cast<uint8_t*>(line);
    for (int i = 0; i < 4 * n; ++i)
        bytes[i] = PaleLevel(bytes[i]);
    for (int x = 0; x < n; ++x)
        line[x] |= 0xFF000000u;
}

} // namespace

void PageBackToBmpBytes(AppModel& model, const QImage& screen, bool upsideDown, int w, int h, QByteArray& bytes)
{
    const QImage source = screen.convertToFormat(QImage::Format_RGB32);
    if (source.isNull()) {
        bytes.clear();
        return;
    }
    // The mirror is the whole screen's; the bitmap is its top-left w x h.
    const int sw = source.width();
    const int sh = source.height();
    const int n = std::min(w, sw);
    basDirect3D::RowsToBmpBytes(
        model, w, h, n,
        [&](int y, uint32_t* line) -> const uint32_t* {
            if (y >= sh)
                return nullptr;
            const auto* in = reinterpret_cast<const uint32_t*>(source.constScanLine(upsideDown ? sh - 1 - y : y));
            if (upsideDown)
                std::copy_n(in, n, line);
            else
                std::reverse_copy(in + sw - n, in + sw, line);
            PaleInPlace(line, n);
            return line;
        },
        bytes);
}

} // namespace basTransitionD3D
