#pragma once
// The software device's sprite rasteriser: the draw of a source rectangle of an ARGB texture
// through an axis-aligned transform onto an RGB32 target (pixel mapping: see SoftD3D.h). A draw
// is made ready once (SpriteQuad) and then drawn band by band of target rows: a target row
// depends only on the draws over it, so the bands of a frame can be drawn on several threads
// with the pixels of one thread.
#include <QImage>
#include <QSize>
#include <cstdint>
#include <memory>
#include <vector>

namespace d3d {

using D3DCOLOR = uint32_t; // alpha 24-31, red 16-23, green 8-15, blue 0-7

struct D3DMATRIX {
    float _11 = 0, _12 = 0, _13 = 0, _14 = 0;
    float _21 = 0, _22 = 0, _23 = 0, _24 = 0;
    float _31 = 0, _32 = 0, _33 = 0, _34 = 0;
    float _41 = 0, _42 = 0, _43 = 0, _44 = 0;
};

struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The texels of an ARGB32 image by alpha, row by row: runs of opaque (255) and of part-transparent
// texels, in order; what lies between runs is transparent. Full-colour draws copy the opaque runs
// and skip the gaps without reading every texel's alpha (pictures are opaque, a photo frame is
// mostly transparent).
class TexelRuns {
public:
    struct Run {
        int32_t Begin; // first texel
        int32_t End;   // one past the last
        bool Opaque;
    };
    explicit TexelRuns(const QImage& image);
    // False when the image has so many runs that looking at the texels is cheaper.
    bool Usable() const { return usable_; }
    const Run* RowBegin(int y) const { return runs_.data() + rowStart_[static_cast<size_t>(y)]; }
    const Run* RowEnd(int y) const { return runs_.data() + rowStart_[static_cast<size_t>(y) + 1]; }
    // Texels [begin, end) of row y all opaque.
    bool Opaque(int y, int begin, int end) const;
    // Every texel opaque (a picture): a draw need not look at the runs row by row.
    bool AllOpaque() const { return allOpaque_; }

private:
    std::vector<uint32_t> rowStart_;
    std::vector<Run> runs_;
    bool usable_ = true;
    bool allOpaque_ = false;
};

// Per destination column (or row): the texel indices to blend and the weight of the second
// (0..256). Index -1 stands for a texel outside the texture (transparent).
struct AxisSample {
    int Index0;
    int Index1;
    int Weight1;
};

// One sprite draw made ready for a target of a given size: the source rectangle of texture
// through the scale and translation of m, modulated by colour, alpha-blended when alphaBlend.
// runs: the texture's runs (TexelRuns of its current content) or null; the pixels are the same
// either way. It keeps the texture (and the runs) until it is destroyed.
class SpriteQuad {
public:
    SpriteQuad(QSize target, const QImage& texture, const RECT& src, const D3DMATRIX& m, D3DCOLOR colour,
               bool alphaBlend, std::shared_ptr<const TexelRuns> runs);
    // No target pixel is drawn.
    bool Empty() const { return rows_.empty(); }
    // The target pixels the draw touches (for sharing work out).
    int64_t Area() const { return static_cast<int64_t>(cols_.size()) * static_cast<int64_t>(rows_.size()); }
    // Draws the target rows [top, bottom) of the quad into the pixels of a target of the size
    // given (Format_RGB32, rows bytesPerLine apart). Draws of bands that do not overlap may run
    // at the same time.
    void Draw(uchar* bits, qsizetype bytesPerLine, int top, int bottom) const;

private:
    QImage tex_;
    std::shared_ptr<const TexelRuns> keptRuns_;
    const TexelRuns* runs_ = nullptr;     // copy and skip by runs (full colour)
    const TexelRuns* fadeRuns_ = nullptr; // opaque rows under a colour of opacity only
    D3DCOLOR colour_ = 0;
    bool alphaBlend_ = false;
    bool plain_ = false;
    bool linearX_ = false;
    bool linearY_ = false;
    bool contiguous_ = false;
    bool colsInside_ = true;
    bool opaqueTexels_ = false; // the texture is opaque throughout (runs say so)
    int colBegin_ = 0;
    int colEnd_ = 0;
    // The target columns from x0_ and rows from y0_ the quad covers, and their samples.
    int x0_ = -1;
    int y0_ = -1;
    std::vector<AxisSample> cols_;
    std::vector<AxisSample> rows_;
    // For sampling along x: the two texels and the weight (repeated per channel) of each column.
    std::vector<int> colIndex_[2];
    std::vector<uint16_t> colWeight_;
};

// A sprite draw usable without a device (benchmarks, tests): SpriteQuad drawn over all of
// target (Format_RGB32).
void DrawSpriteQuad(QImage& target, const QImage& texture, const RECT& src, const D3DMATRIX& m, D3DCOLOR colour,
                    bool alphaBlend, const TexelRuns* runs = nullptr);

} // namespace d3d
