#include "effects/PageBack.h"

#include "effects/basDirect3D.h"

#include <algorithm>

namespace basTransitionD3D {

namespace {

inline uint32_t Pale(uint32_t p)
{
    return 0xFF000000u | PaleLevel((p >> 16) & 0xFF) << 16 | PaleLevel((p >> 8) & 0xFF) << 8 | PaleLevel(p & 0xFF);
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
                for (int x = 0; x < n; ++x)
                    line[x] = Pale(in[x]);
            else
                for (int x = 0; x < n; ++x)
                    line[x] = Pale(in[sw - 1 - x]);
            return line;
        },
        bytes);
}

} // namespace basTransitionD3D
