#pragma once
// The one text layout behind drawing and measuring: the text broken into lines at the layout
// rectangle's width, aligned in it, and turned into glyph outlines. Measuring reads the same
// layout that drawing fills, so a measured text never wraps in a rectangle as wide as its measure.
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTransform>

namespace basGdiPlus {

struct PlacedGlyph {
    QPainterPath Outline; // in the target, winding fill
    QPainterPath Reference; // at the reference em, at the origin
    QString Key;          // font and glyph
    QTransform Place;     // the glyph at the reference em to the target
    double Scale = 1.0;   // em size over the reference em
};

struct TextPathLayout {
    QPainterPath Path;  // glyph outlines, winding fill
    QList<PlacedGlyph> Glyphs; // the same outlines one glyph at a time
    QRectF Bounds;      // the lines' box (advance widths, line heights) united with the outlines
    int LineCount = 0;
    QList<int> LineStarts; // where each line starts in the text (line ends counted as one character)
    bool HasFont = false; // false: the family is not installed and nothing was laid out
};

// CR LF, LF and CR each end a line.
QString NormalizeLineEnds(const QString& text);

// The font of the text paths: family, em size in pixels of the target, style 0 regular, 1 bold,
// 2 italic, 3 bold italic.
// align 0..8: horizontal = align mod 3 (near, centre, far), vertical = align div 3 (top, middle,
// bottom). A width or height of 0 or less lays out without limit in that direction.
TextPathLayout LayoutTextPath(const QString& text, const QString& fontName, double emSize, int style,
                              const QRectF& rect, int align);

// The outline of a pen of width pixels centred on the glyph's edges (flat caps, miter joins).
QPainterPath GlyphStroke(const PlacedGlyph& glyph, int width);

} // namespace basGdiPlus
