#pragma once
// Pictures turned into encoded bytes or files: JPEG with a quality, PNG, the size limit of packed
// pictures, and the photo frame rendered at the canvas size.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

class QBuffer;

namespace basGdiPlus {

constexpr int32_t JpegQualityThumbnail = 92;
constexpr int32_t JpegQualityPacking = 94;
constexpr int32_t MaxPackedWidth = 1920;
constexpr int32_t MaxPackedHeight = 1440;

// Writes the picture as a JPEG file with the quality; false when it could not be written.
bool SaveBitmapAsJpeg(const QImage& bitmap, const QString& path, int32_t quality);
// Re-encodes a picture file (srcExt "BMP", "JPG", "TIF", "PNG" through the codecs, "TGA", "PCX"
// through our decoders) as outExt "JPG" (with quality) or "PNG". width and height are the
// picture's probed size (0: its own); larger than 1920 x 1440 it is scaled to fit, keeping the
// aspect ratio.
// bytes stay untouched and the answer is false when nothing was encoded.
bool ConvertImageToBytes(const QString& srcPath, QByteArray& bytes, const QString& srcExt, const QString& outExt,
                         int32_t width, int32_t height, int32_t quality);
// The whole memory block behind the stream into bytes; false, bytes untouched, when there is no
// stream or the block is empty.
bool StreamToBytes(const QBuffer* stream, QByteArray& bytes);
// frameFileBytes (the chosen frame's picture) drawn at pic's size onto a transparent surface, as
// PNG bytes. False, bytes untouched, when pic is empty or the encoding failed.
bool RenderFrameImageToPng(QByteArray& bytes, const QImage& pic, const QByteArray& frameFileBytes);

} // namespace basGdiPlus

namespace render {

// The 1920 x 1440 rule: larger pictures shrink to fit keeping the aspect ratio (halves to even).
QSize PackedPictureSize(int32_t width, int32_t height);

} // namespace render
