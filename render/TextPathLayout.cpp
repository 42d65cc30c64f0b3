#include "render/TextPathLayout.h"

#include "render/Fonts.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainterPathStroker>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace basGdiPlus {

namespace {

// Below 64 pixels, the largest size at which the font engine still synthesizes bold outlines for
// families without a bold face; its advances are exact to 1/3072 em there.
constexpr double kReferenceEm = 48.0;
constexpr double kUnlimitedWidth = 4.0e6; // within the layout's fixed-point range

// Layout runs against a 72-dpi device so that a point size is a pixel size, fractions included.
const QPaintDevice* LayoutDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835); // 72.009 dpi, reported as 72
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

QFont PathFont(const QString& fontName, int style)
{
    QFont font(fontName);
    font.setPointSizeF(kReferenceEm * 72.0 / LayoutDevice()->logicalDpiY());
    font.setBold((style & 1) != 0);
    font.setItalic((style & 2) != 0);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

// Glyph outlines at the reference em and their strokes, kept per thread: typing a character lays
// out the whole text again, but only the new glyph needs its outline and stroke made.
constexpr qsizetype kMaxCachedGlyphs = 4096;

template <typename Make>
const QPainterPath& Cached(QHash<QString, QPainterPath>& cache, const QString& key, Make make)
{
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() >= kMaxCachedGlyphs)
            cache.clear();
        it = cache.insert(key, make());
    }
    return *it;
}

const QPainterPath& CachedOutline(const QString& key, const QRawFont& font, quint32 glyph)
{
    thread_local QHash<QString, QPainterPath> outlines;
    return Cached(outlines, key, [&] { return font.pathForGlyph(glyph); });
}

} // namespace

QPainterPath GlyphStroke(const PlacedGlyph& glyph, int width)
{
    thread_local QHash<QString, QPainterPath> strokes;
    if (!(glyph.Scale > 0.0) || width < 1)
        return QPainterPath();
    // Stroked at the reference em with the pen scaled alike, then placed: the same outline.
    const double refWidth = width / glyph.Scale;
    const QString key = glyph.Key + QLatin1Char('/') + QString::number(refWidth, 'g', 10);
    const QPainterPath& stroke = Cached(strokes, key, [&] {
        QPainterPathStroker stroker;
        stroker.setWidth(refWidth);
        stroker.setCapStyle(Qt::FlatCap);
        stroker.setJoinStyle(Qt::MiterJoin);
        stroker.setMiterLimit(5.0); // ten pen widths corner to corner, measured from the join here
        return stroker.createStroke(glyph.Reference);
    });
    return glyph.Place.map(stroke);
}

QString NormalizeLineEnds(const QString& text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    out.replace(QLatin1Char('\n'), QChar::LineSeparator);
    out.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return out;
}

TextPathLayout LayoutTextPath(const QString& text, const QString& fontName, double emSize, int style,
                              const QRectF& rect, int align)
{
    TextPathLayout result;
    result.Path.setFillRule(Qt::WindingFill);
    if (!IsFontInstalled(fontName) || !(emSize > 0.0) || !std::isfinite(emSize))
        return result;
    result.HasFont = true;
    if (text.isEmpty())
        return result;

    // Laid out at one reference em and scaled: a text then breaks the same at every size, so a
    // rectangle fitted at screen size holds it at preview scale, and the glyph cache serves all.
    const double scale = emSize / kReferenceEm;
    const bool limitWidth = rect.width() > 0.0;
    const double lineWidth = limitWidth ? std::min(rect.width() / scale, kUnlimitedWidth) : kUnlimitedWidth;
    QTextLayout layout(NormalizeLineEnds(text), PathFont(fontName, style), const_cast<QPaintDevice*>(LayoutDevice()));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);

    const int column = ((align % 3) + 3) % 3;
    const int row = std::clamp(align / 3, 0, 2);

    // Lines stacked from y = 0, each aligned in the rectangle's width (or around x without one).
    double height = 0.0;
    double left = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(lineWidth);
        const double natural = line.naturalTextWidth();
        const double room = limitWidth ? rect.width() / scale : 0.0;
        const double x = (room - natural) * column / 2.0;
        line.setPosition(QPointF(x, height));
        height += line.height();
        left = std::min(left, x);
        right = std::max(right, x + natural);
        ++result.LineCount;
        result.LineStarts.append(line.textStart());
    }
    layout.endLayout();

    const double top = rect.y() + ((rect.height() > 0.0 ? rect.height() : 0.0) - height * scale) * row / 2.0;
    const QTransform toTarget(scale, 0, 0, scale, rect.x(), top);
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QString fontKey = QStringLiteral("%1|%2|%3|%4|").arg(font.familyName(), font.styleName()).arg(font.weight()).arg(style);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            PlacedGlyph placed;
            placed.Key = fontKey + QString::number(glyphs[i]);
            const QPainterPath& outline = CachedOutline(placed.Key, font, glyphs[i]);
            if (outline.isEmpty())
                continue;
            placed.Reference = outline;
            placed.Place = QTransform::fromTranslate(positions[i].x(), positions[i].y()) * toTarget;
            placed.Scale = scale;
            placed.Outline = placed.Place.map(outline);
            placed.Outline.setFillRule(Qt::WindingFill);
            result.Path.addPath(placed.Outline);
            result.Glyphs.append(placed);
        }
    }
    result.Path.setFillRule(Qt::WindingFill);
    QRectF box = toTarget.mapRect(QRectF(QPointF(left, 0), QPointF(right, height)));
    if (!result.Path.isEmpty())
        box = box.united(result.Path.boundingRect());
    result.Bounds = box;
    return result;
}

} // namespace basGdiPlus
