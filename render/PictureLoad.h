#pragma once
// Decoding pictures through Qt's codecs, chosen by content; showing a picture file by extension.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>

struct PhotoShape;

namespace render {

struct CodecImage {
    QSize Native;  // the picture's own size; empty when it could not be read
    QImage Image;  // decoded, at the size asked for; null when decoding failed
};

// decodeSizeFor gets the native size and answers the size to decode at (an empty size: native).
// When that is smaller, the codec's own scaled decoding is used (JPEG at 1/2, 1/4, 1/8).
using DecodeSizeFor = std::function<QSize(QSize native)>;
// Where a decoder that can may write a picture instead of into an image of its own: an RGB32
// image over pixels the caller owns (the box the picture is drawn into), or a null image. The
// picture decoded is then that image. BeforeRow, when set, hears each row's index before the
// row is first written, so that the caller can keep what a decoding failing part way overwrote.
struct DecodeTarget {
    DecodeTarget(QImage image = {}, std::function<void(int y)> beforeRow = {})
        : Image(std::move(image)), BeforeRow(std::move(beforeRow))
    {
    }
    QImage Image;
    std::function<void(int y)> BeforeRow;
};
// Gets the native size and the size the picture comes out at, and answers where it may go.
using DecodeInto = std::function<DecodeTarget(QSize native, QSize size)>;
CodecImage DecodeCodecFile(const QString& path, const DecodeSizeFor& decodeSizeFor = {}, const DecodeInto& into = {});

// The size a JPEG of the native size is best decoded at on the way to the target size: the
// fastest of the decoder's M/8 scales that still gives at least the target, when Qt can decode
// at exactly that scale; an invalid size otherwise (leave the choice to Qt).
QSize FastJpegDecodeSize(QSize native, QSize target);

// How a picture of the native size is decoded for the size decodeSizeFor wants: the size to ask
// the decoder for (invalid: its own) and the size to bring its picture to afterwards (invalid:
// none). Only a JPEG decoder has the fast M/8 scales.
struct DecodePlan {
    QSize Request;
    QSize Final;
};
DecodePlan PlanDecode(QSize native, const DecodeSizeFor& decodeSizeFor, bool isJpeg);
CodecImage DecodeCodecBytes(const QByteArray& bytes, const DecodeSizeFor& decodeSizeFor = {});

// The last three characters of a path, upper-cased.
QString ExtensionKey(const QString& path);

// Which loader a path's extension chooses: BMP, JPG, GIF, PNG, TIF the codecs; TGA, PCX ours.
enum class PictureLoader { None, Codec, Tga, Pcx };
PictureLoader LoaderForPath(const QString& path);
// Draws the file by mode through the loader its extension chooses; other extensions draw nothing.
// The shape follows the photo in mode 1 for codec pictures only.
void DrawPictureByExtension(QImage& pic, const QString& path, int32_t mode, int32_t x, int32_t y, PhotoShape* shape = nullptr);

} // namespace render

namespace basPubicSubs {

// Fills pic with the button-face colour, then draws the file in mode 0 by its extension alone:
// BMP, JPG, GIF, PNG, TIF through the codecs, TGA and PCX through our decoders; others draw nothing.
void LoadPictureByExtension(const QString& path, QImage& pic);

} // namespace basPubicSubs
