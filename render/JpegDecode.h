#pragma once
// JPEG pictures decoded through libjpeg-turbo at the fastest of its M/8 scales on the way to the
// size asked for. Rows go straight into the 32-bit format the drawing uses and are scaled as they
// come, so that no picture of the decoded size is held in between.
#include "render/PictureLoad.h"

#include <QImage>
#include <QSize>
#include <functional>
#include <optional>
#include <vector>

class QIODevice;

namespace render {

// Decodes the JPEG at dev's position, reading at most limit bytes. The pixels are those of Qt's
// JPEG reader at the same scale (no EXIF orientation applied, CMYK taken as Adobe writes it),
// brought to the size decodeSizeFor answers as QImage::scaled(Qt::SmoothTransformation) would:
// RGB32, or Grayscale8 for a grey picture. Empty when the picture needs
// what only Qt's reader does (another colour space, growing, two scalings): read it again there.
// An RGB32 picture goes into the image into answers when that is one of its size.
std::optional<CodecImage> DecodeJpeg(QIODevice& dev, qint64 limit, const DecodeSizeFor& decodeSizeFor,
                                     const DecodeInto& into = {});

// Area-averaging downscaler fed one row at a time, for targets no larger than the source in
// either direction. Its output is that of QImage::scaled(Qt::SmoothTransformation) on the RGB32
// picture the rows make, within one level per channel.
class RowScaler {
public:
    // The rows come out in into when that is a 32-bit image of the target size; beforeRow hears
    // each row's index before it is written there.
    RowScaler(QSize source, QSize target, QImage into = {}, std::function<void(int y)> beforeRow = {});
    bool IsValid() const { return !out_.isNull(); }
    // The next source row (source width pixels, 0xffRRGGBB).
    void AddRow(const QRgb* row);
    // The scaled picture, once every source row was added.
    QImage Result();

private:
    struct Taps {
        std::vector<int> start;  // first source index of each target index
        std::vector<int> offset; // where its weights begin in weight, one more entry at the end
        std::vector<uint32_t> weight;
    };
    static Taps TapsFor(int source, int target);
    void EmitRow(int y);

    QSize source_;
    QSize target_;
    Taps xTaps_;
    Taps yTaps_;
    std::vector<uint32_t> sums_;   // column sums of the open target rows, by target row modulo
    std::vector<int16_t> columns_; // one target row's column sums, shifted, padded past the edge
    int sumRows_ = 1;
    int rowsIn_ = 0;
    int nextOut_ = 0;
    QImage out_;
    std::function<void(int y)> beforeRow_;
};

} // namespace render
