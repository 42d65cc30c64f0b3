#pragma once
// The transitions that move bands, strips and tiles, played through the list's table on the
// coded pictures: rows, and pixel readers for their frames.
#include "transitions/TransitionFixture.h"

#include <QImage>
#include <functional>
#include <string>
#include <vector>

// What a row's first and last frames show.
struct PieceRow {
    ListRow row;
    // Share of the first frame's pixels that show the old picture (anywhere); 1 means the first
    // frame is the old still in place.
    double firstOld = 1;
    // Margins at the right and bottom left by n tiles of round(extent / n) pixels (n = 8 or 4; 0
    // for none): unfinished in the last frame, already new in the first.
    int lastTiles = 0;
    int firstTiles = 0;
    // Pixels once new stay new (the new area only grows).
    bool grows = false;
    // The milliseconds the transition takes on the budget of 1000.
    int64_t durationMs = 1000;
};

inline void PrintTo(const PieceRow& r, std::ostream* os) { *os << r.row.name; }

// The margin of n tiles of round(extent / n) pixels (0 when they reach the edge).
inline int TileMargin(int extent, int n)
{
    return n == 0 ? 0 : std::max(0, extent - n * static_cast<int>(platform::RoundHalfEven(extent / double(n))));
}

// Counts pixels failing a predicate, reporting the first few.
inline int CountBad(const QImage& frame, const std::function<bool(int x, int y, QRgb p)>& ok, const char* what)
{
    int bad = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            if (!ok(x, y, p) && bad++ < 4)
                ADD_FAILURE() << what << " at " << x << ", " << y << ": " << std::hex << (p & 0xFFFFFF);
        }
    return bad;
}

// A pixel showing the picture's (sx, sy) exactly.
inline bool Shows(QRgb p, int sx, int sy, bool isNew)
{
    return qRed(p) == (sx & 0xFF) && qGreen(p) == (sy & 0xFF) && qBlue(p) == (isNew ? 255 : 0);
}

// Plays one row on a device of the given size.
class PiecePlay : public TransitionPlay {
protected:
    explicit PiecePlay(QSize size) : TransitionPlay(size) {}
    void SetUp() override
    {
        TransitionPlay::SetUp();
        LoadPictures();
    }
    const std::vector<QImage>& Frames() const { return canvas.Frames(); }
};
