#include "render/JpegDecode.h"

#include <QIODevice>
#include <QtMath>
#include <algorithm>
#include <condition_variable>
#include <emmintrin.h>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <mutex>
#include <thread>
#include <vector>

#include <jpeglib.h>

namespace render {

// ---- the scaler ----------------------------------------------------------------------------
//
// The weights are Qt's area sampling for shrinking (14-bit coverage per source pixel: a partial
// first pixel, whole ones, the rest on the last); an axis that keeps its size takes each pixel
// whole. Qt sums each row first and then the rows; here the rows are summed first, as they come,
// so that each target row needs one horizontal pass instead of each source row. The column sums
// are kept to 7 bits less before the horizontal pass, which moves a result by one level at most,
// and only where Qt's exact value lies within 1/128 of a level boundary. Sums are kept per
// channel in the pixel's byte order (b, g, r, a).

namespace {

constexpr int ColumnShift = 7;                 // column sums (up to 255 << 14) to 16 bits
constexpr int RowShift = 28 - ColumnShift;     // the horizontal sums back to 8 bits

// Clones resolved when the program loads: ThreadSanitizer cannot run code that early.
#if defined(__SANITIZE_THREAD__)
#define KOVEX_CLONES
#else
#define KOVEX_CLONES __attribute__((target_clones("avx2", "default")))
#endif

// sum = (or +=) row * w over count bytes; plain code the compiler vectorises for the processor it
// runs on.
KOVEX_CLONES void AddWeightedRow(uint32_t* sum, const uint8_t* row, uint32_t w, size_t count, bool first)
{
    if (first)
        for (size_t i = 0; i < count; ++i)
            sum[i] = row[i] * w;
    else
        for (size_t i = 0; i < count; ++i)
            sum[i] += row[i] * w;
}

KOVEX_CLONES void ShiftColumns(int16_t* out, const uint32_t* sum, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<int16_t>(sum[i] >> ColumnShift);
}

} // namespace

RowScaler::Taps RowScaler::TapsFor(int source, int target)
{
    Taps t;
    t.start.resize(static_cast<size_t>(target));
    t.offset.resize(static_cast<size_t>(target) + 1);
    if (source == target) {
        for (int i = 0; i < target; ++i) {
            t.start[i] = i;
            t.offset[i] = i;
            t.weight.push_back(1 << 14);
        }
        t.offset[target] = target;
        return t;
    }
    const int64_t inc = (int64_t(source) << 16) / target;
    const int cp = static_cast<int>(((int64_t(target) << 14) + source - 1) / source);
    int64_t val = 0;
    for (int i = 0; i < target; ++i) {
        t.start[i] = static_cast<int>(val >> 16);
        t.offset[i] = static_cast<int>(t.weight.size());
        const int first = static_cast<int>(((0x10000 - (val & 0xffff)) * cp) >> 16);
        t.weight.push_back(static_cast<uint32_t>(first));
        int rest = (1 << 14) - first;
        for (; rest > cp; rest -= cp)
            t.weight.push_back(static_cast<uint32_t>(cp));
        t.weight.push_back(static_cast<uint32_t>(rest));
        val += inc;
    }
    t.offset[target] = static_cast<int>(t.weight.size());
    return t;
}

RowScaler::RowScaler(QSize source, QSize target, QImage into, std::function<void(int y)> beforeRow)
    : source_(source), target_(target)
{
    if (source.isEmpty() || target.isEmpty() || target.width() > source.width() || target.height() > source.height())
        return;
    xTaps_ = TapsFor(source.width(), target.width());
    yTaps_ = TapsFor(source.height(), target.height());
    // Target rows open at once: those whose footprints share a source row.
    for (int y = 0, open = 0; y < target.height(); ++y) {
        const int end = yTaps_.start[y] + yTaps_.offset[y + 1] - yTaps_.offset[y];
        while (open < target.height() && yTaps_.start[open] < end)
            ++open;
        sumRows_ = std::max(sumRows_, open - y);
    }
    int reach = source.width();
    for (int x = 0; x < target.width(); ++x)
        reach = std::max(reach, xTaps_.start[x] + xTaps_.offset[x + 1] - xTaps_.offset[x]);
    // Taps reaching past the last column read it again: the columns are padded with copies.
    columns_.resize(size_t(reach) * 4);
    sums_.resize(size_t(sumRows_) * size_t(source.width()) * 4);
    if (into.size() == target && into.depth() == 32) {
        out_ = std::move(into);
        beforeRow_ = std::move(beforeRow);
    } else {
        out_ = QImage(target, QImage::Format_RGB32);
    }
}

void RowScaler::AddRow(const QRgb* row)
{
    if (out_.isNull() || rowsIn_ >= source_.height())
        return;
    const int r = rowsIn_++;
    const bool lastRow = rowsIn_ == source_.height();
    const size_t values = size_t(source_.width()) * 4;
    for (int y = nextOut_; y < target_.height() && yTaps_.start[y] <= r; ++y) {
        const int begin = yTaps_.offset[y];
        const int count = yTaps_.offset[y + 1] - begin;
        const int k = r - yTaps_.start[y];
        if (k >= count)
            continue;
        // A footprint reaching past the last row takes the last row again.
        uint32_t w = yTaps_.weight[begin + k];
        if (lastRow)
            for (int j = k + 1; j < count; ++j)
                w += yTaps_.weight[begin + j];
        AddWeightedRow(sums_.data() + size_t(y % sumRows_) * values, reinterpret_cast<const uint8_t*>(row), w, values, k == 0);
    }
    while (nextOut_ < target_.height()) {
        const int y = nextOut_;
        const int end = yTaps_.start[y] + yTaps_.offset[y + 1] - yTaps_.offset[y] - 1;
        if (end > r && !lastRow)
            break;
        EmitRow(y);
        ++nextOut_;
    }
}

// The horizontal pass of one target row, two taps at a time: the 16-bit column sums of two
// pixels interleaved (b0 b1 g0 g1 r0 r1 a0 a1) against their two weights give each channel's
// pair sum in one multiply-add.
void RowScaler::EmitRow(int y)
{
    const int sw = source_.width();
    const size_t values = size_t(sw) * 4;
    ShiftColumns(columns_.data(), sums_.data() + size_t(y % sumRows_) * values, values);
    for (size_t i = values; i < columns_.size(); ++i)
        columns_[i] = columns_[values - 4 + i % 4];
    if (beforeRow_)
        beforeRow_(y);
    QRgb* line = reinterpret_cast<QRgb*>(out_.scanLine(y));
    const __m128i zero = _mm_setzero_si128();
    const int16_t* cols = columns_.data();
    for (int x = 0; x < target_.width(); ++x) {
        const uint32_t* w = xTaps_.weight.data() + xTaps_.offset[x];
        const int n = xTaps_.offset[x + 1] - xTaps_.offset[x];
        const int16_t* p = cols + size_t(xTaps_.start[x]) * 4;
        __m128i sum = zero;
        int k = 0;
        for (; k + 1 < n; k += 2, p += 8) {
            const __m128i two = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 4)));
            const __m128i weights = _mm_set1_epi32(static_cast<int>(w[k] | (w[k + 1] << 16)));
            sum = _mm_add_epi32(sum, _mm_madd_epi16(two, weights));
        }
        if (k < n) {
            const __m128i one = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
            sum = _mm_add_epi32(sum, _mm_madd_epi16(one, _mm_set1_epi32(static_cast<int>(w[k]))));
        }
        const __m128i v = _mm_srli_epi32(sum, RowShift);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(v, zero), zero);
        line[x] = static_cast<QRgb>(_mm_cvtsi128_si32(bytes)) | 0xFF000000u;
    }
}

QImage RowScaler::Result()
{
    if (nextOut_ < target_.height())
        return {};
    return out_;
}

namespace {

// ---- libjpeg glue ----------------------------------------------------------------------------

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back into
// the guarded call that made the libjpeg call. Those calls own nothing with a destructor, and
// all our memory belongs to frames outside them, so a jump leaks nothing.
struct JumpingErrors : jpeg_error_mgr {
    std::jmp_buf jump;
};

void JumpOnError(j_common_ptr info) { std::longjmp(static_cast<JumpingErrors*>(info->err)->jump, 1); }
void KeepQuiet(j_common_ptr) {}

// Reads the device in pieces and never past the limit; the end of the bytes reads as an EOI
// marker, as libjpeg asks of a source that runs dry.
struct DeviceSource : jpeg_source_mgr {
    QIODevice* dev = nullptr;
    qint64 left = 0;
    JOCTET buffer[64 * 1024];
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr info)
{
    auto* s = static_cast<DeviceSource*>(info->src);
    const qint64 want = std::min<qint64>(s->left, qint64(sizeof s->buffer));
    const qint64 got = want > 0 ? s->dev->read(reinterpret_cast<char*>(s->buffer), want) : 0;
    s->next_input_byte = s->buffer;
    if (got <= 0) {
        s->left = 0;
        s->buffer[0] = 0xFF;
        s->buffer[1] = JPEG_EOI;
        s->bytes_in_buffer = 2;
    } else {
        s->left -= got;
        s->bytes_in_buffer = static_cast<size_t>(got);
    }
    return TRUE;
}

void SkipInput(j_decompress_ptr info, long count)
{
    auto* s = static_cast<DeviceSource*>(info->src);
    if (count <= 0)
        return;
    while (count > static_cast<long>(s->bytes_in_buffer)) {
        count -= static_cast<long>(s->bytes_in_buffer);
        FillInput(info);
    }
    s->next_input_byte += count;
    s->bytes_in_buffer -= static_cast<size_t>(count);
}

struct Decoder {
    jpeg_decompress_struct info{};
    JumpingErrors errors{};
    DeviceSource source;
    bool created = false;

    Decoder(QIODevice& dev, qint64 limit)
    {
        info.err = jpeg_std_error(&errors);
        errors.error_exit = JumpOnError;
        errors.output_message = KeepQuiet;
        source.init_source = InitSource;
        source.fill_input_buffer = FillInput;
        source.skip_input_data = SkipInput;
        source.resync_to_restart = jpeg_resync_to_restart;
        source.term_source = TermSource;
        source.next_input_byte = nullptr;
        source.bytes_in_buffer = 0;
        source.dev = &dev;
        source.left = std::max<qint64>(limit, 0);
        created = Create();
    }
    ~Decoder() { jpeg_destroy_decompress(&info); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Each guarded call: one libjpeg step, false when it failed.
    bool Create()
    {
        if (setjmp(errors.jump))
            return false;
        jpeg_create_decompress(&info);
        info.src = &source;
        return true;
    }
    bool ReadHeader()
    {
        if (setjmp(errors.jump))
            return false;
        return jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
    }
    bool CalcOutput()
    {
        if (setjmp(errors.jump))
            return false;
        jpeg_calc_output_dimensions(&info);
        return true;
    }
    bool Start()
    {
        if (setjmp(errors.jump))
            return false;
        return jpeg_start_decompress(&info) == TRUE;
    }
    bool ReadRows(JSAMPARRAY rows, JDIMENSION count, JDIMENSION& got)
    {
        if (setjmp(errors.jump))
            return false;
        got = jpeg_read_scanlines(&info, rows, count);
        return got > 0;
    }
    bool Finish()
    {
        if (setjmp(errors.jump))
            return false;
        return jpeg_finish_decompress(&info) == TRUE;
    }
};

// Adobe's inverted CMYK, multiplied out as Qt's reader does.
void CmykToRgb(const JSAMPLE* in, QRgb* out, int width)
{
    for (int i = 0; i < width; ++i, in += 4) {
        const int k = in[3];
        out[i] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
    }
}

// Decodes every row into the rows rowsAt gives (room for up to the count asked, 32-bit pixels, or
// grey bytes for a grey output), telling done how many were filled. CMYK goes through cmyk.
template <typename RowsAt, typename Done>
bool DecodeRows(Decoder& d, std::vector<JSAMPLE>& cmyk, RowsAt&& rowsAt, Done&& done)
{
    const int width = static_cast<int>(d.info.output_width);
    const bool viaCmyk = d.info.out_color_space == JCS_CMYK;
    const int batch = std::max(1, d.info.rec_outbuf_height);
    if (viaCmyk)
        cmyk.resize(size_t(width) * 4 * size_t(batch));
    JSAMPROW rows[16];
    while (d.info.output_scanline < d.info.output_height) {
        const int want = std::min({batch, 16, int(d.info.output_height - d.info.output_scanline)});
        int room = want;
        uchar* const* targets = rowsAt(room);
        for (int i = 0; i < room; ++i)
            rows[i] = viaCmyk ? cmyk.data() + size_t(i) * size_t(width) * 4 : targets[i];
        JDIMENSION got = 0;
        if (!d.ReadRows(rows, JDIMENSION(room), got))
            return false;
        if (viaCmyk)
            for (JDIMENSION i = 0; i < got; ++i)
                CmykToRgb(rows[i], reinterpret_cast<QRgb*>(targets[i]), width);
        done(static_cast<int>(got));
    }
    return d.Finish();
}

// Scales on a thread of its own while the decoder goes on: decoded rows are handed over in
// chunks through a small ring.
class ScalingThread {
public:
    static constexpr int ChunkRows = 32;
    static constexpr int Chunks = 4;

    ScalingThread(RowScaler& scaler, int width) : scaler_(scaler), width_(width)
    {
        for (Chunk& c : chunks_)
            c.pixels.resize(size_t(width) * ChunkRows);
        worker_ = std::thread([this] { Run(); });
    }
    ~ScalingThread() { Finish(); }
    ScalingThread(const ScalingThread&) = delete;
    ScalingThread& operator=(const ScalingThread&) = delete;

    // Room for up to count rows in the chunk being filled (count may shrink).
    uchar* const* Rows(int& count)
    {
        Chunk& c = chunks_[fill_];
        if (filled_ == 0) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return !c.full; });
        }
        count = std::min(count, ChunkRows - filled_);
        for (int i = 0; i < count; ++i)
            pointers_[i] = reinterpret_cast<uchar*>(c.pixels.data() + size_t(filled_ + i) * size_t(width_));
        return pointers_;
    }
    void Filled(int count)
    {
        filled_ += count;
        if (filled_ == ChunkRows)
            Hand();
    }
    // Hands over what is left and waits for the scaler to finish.
    void Finish()
    {
        if (!worker_.joinable())
            return;
        if (filled_ > 0)
            Hand();
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }

private:
    struct Chunk {
        std::vector<QRgb> pixels;
        int rows = 0;
        bool full = false;
    };
    void Hand()
    {
        {
            std::lock_guard lock(mutex_);
            chunks_[fill_].rows = filled_;
            chunks_[fill_].full = true;
        }
        changed_.notify_all();
        fill_ = (fill_ + 1) % Chunks;
        filled_ = 0;
    }
    void Run()
    {
        for (int next = 0;; next = (next + 1) % Chunks) {
            Chunk& c = chunks_[next];
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return c.full || done_; });
                if (!c.full)
                    return;
            }
            for (int i = 0; i < c.rows; ++i)
                scaler_.AddRow(c.pixels.data() + size_t(i) * size_t(width_));
            {
                std::lock_guard lock(mutex_);
                c.full = false;
            }
            changed_.notify_all();
        }
    }

    RowScaler& scaler_;
    const int width_;
    Chunk chunks_[Chunks];
    uchar* pointers_[ChunkRows] = {};
    int fill_ = 0;
    int filled_ = 0;
    bool done_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread worker_;
};

// Pictures this large are scaled beside the decoding rather than after each row.
constexpr int64_t ThreadedScalePixels = 1 << 18;

} // namespace

std::optional<CodecImage> DecodeJpeg(QIODevice& dev, qint64 limit, const DecodeSizeFor& decodeSizeFor,
                                     const DecodeInto& into)
{
    Decoder d(dev, limit);
    if (!d.created || !d.ReadHeader())
        return CodecImage{};
    const QSize native(static_cast<int>(d.info.image_width), static_cast<int>(d.info.image_height));
    if (native.isEmpty())
        return CodecImage{};

    // The same choice of sizes as for every codec.
    const DecodePlan plan = PlanDecode(native, decodeSizeFor, true);
    const QSize request = plan.Request;
    const QSize finalSize = plan.Final;
    if (request.isValid()) {
        // The decoder's M/8 for the request, as Qt's reader takes it.
        const double f = std::min(double(native.width()) / request.width(), double(native.height()) / request.height());
        d.info.scale_num = static_cast<unsigned>(std::clamp(qCeil(8 / f), 1, 8));
        d.info.scale_denom = 8;
    }
    switch (d.info.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB: d.info.out_color_space = JCS_EXT_BGRX; break;
    case JCS_CMYK:
    case JCS_YCCK: d.info.out_color_space = JCS_CMYK; break;
    default: return std::nullopt;
    }
    if (!d.CalcOutput())
        return CodecImage{};
    const QSize decoded(static_cast<int>(d.info.output_width), static_cast<int>(d.info.output_height));
    QSize target = finalSize.isValid() ? finalSize : request.isValid() ? request : decoded;
    if (request.isValid() && decoded != request && finalSize.isValid() && finalSize != request)
        return std::nullopt; // two scalings in a row: left to Qt
    if (target.width() > decoded.width() || target.height() > decoded.height())
        return std::nullopt; // growing: left to Qt

    std::vector<JSAMPLE> cmyk;
    CodecImage out;
    const bool grey = d.info.jpeg_color_space == JCS_GRAYSCALE;
    DecodeTarget lent = into && !grey ? into(native, target) : DecodeTarget();
    if (lent.Image.size() != target || lent.Image.depth() != 32)
        lent = DecodeTarget();
    QImage given = std::move(lent.Image);
    // Qt scales grey pictures in grey, by other sums: decoded whole, they are left to that.
    if (target == decoded || grey) {
        if (grey)
            d.info.out_color_space = JCS_GRAYSCALE;
        QImage image = !given.isNull() ? std::move(given) : QImage(decoded, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        if (image.isNull() || !d.CalcOutput() || !d.Start())
            return CodecImage{};
        uchar* rows[16];
        int y = 0;
        const bool ok = DecodeRows(
            d, cmyk,
            [&](int& count) {
                for (int i = 0; i < count; ++i) {
                    if (lent.BeforeRow)
                        lent.BeforeRow(y + i);
                    rows[i] = image.scanLine(y + i);
                }
                return static_cast<uchar* const*>(rows);
            },
            [&](int got) { y += got; });
        if (!ok)
            return CodecImage{};
        out.Image = target == decoded ? std::move(image) : image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        RowScaler scaler(decoded, target, std::move(given), std::move(lent.BeforeRow));
        if (!scaler.IsValid() || !d.Start())
            return CodecImage{};
        bool ok = false;
        if (int64_t(decoded.width()) * decoded.height() >= ThreadedScalePixels) {
            ScalingThread thread(scaler, decoded.width());
            ok = DecodeRows(
                d, cmyk, [&](int& count) { return thread.Rows(count); }, [&](int got) { thread.Filled(got); });
            thread.Finish();
        } else {
            std::vector<QRgb> pixels(size_t(decoded.width()) * 16);
            uchar* rows[16];
            ok = DecodeRows(
                d, cmyk,
                [&](int& count) {
                    for (int i = 0; i < count; ++i)
                        rows[i] = reinterpret_cast<uchar*>(pixels.data() + size_t(i) * size_t(decoded.width()));
                    return static_cast<uchar* const*>(rows);
                },
                [&](int got) {
                    for (int i = 0; i < got; ++i)
                        scaler.AddRow(pixels.data() + size_t(i) * size_t(decoded.width()));
                });
        }
        if (!ok)
            return CodecImage{};
        out.Image = scaler.Result();
        if (out.Image.isNull())
            return CodecImage{};
    }
    out.Native = native;
    return out;
}

} // namespace render
