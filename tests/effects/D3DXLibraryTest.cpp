// The versioned library search and calls by export name.
#include "EffectFixture.h"

#include "effects/cFuncCall.h"

#include <QImageReader>
#include <cmath>
#include <stdexcept>

using namespace fxtest;

namespace {

// Builds a module with one export that returns ten times its argument count, so a real call with
// arguments can be told from the 0 returned when nothing is bound. The export keeps the raw
// pointers, so seen and calls must outlive its last call.
std::shared_ptr<const d3d::Module> ModuleWith(const QString& exportName, std::vector<int32_t>* seen = nullptr,
                                              int* calls = nullptr)
{
    auto m = std::make_shared<d3d::Module>();
    m->Exports[exportName] = [seen, calls](std::span<const d3d::CallArg> args) {
        if (calls)
            ++*calls;
        if (seen)
            for (const auto& a : args)
                seen->push_back(a.ToLong());
        return static_cast<int32_t>(args.size() * 10);
    };
    return m;
}

struct SearchCase {
    const char* Name;
    std::vector<std::pair<QString, bool>> Modules; // name, has the texture export
    bool Found;
    // Checked after a failed search too, where the name left behind is D3DX9_24.DLL. Upper case,
    // because name.toUpper() is compared with it.
    const char* Chosen; // D3DXDllName afterwards
};

class D3DXSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(D3DXSearch, ChoosesTheHighestVersionWithTheExport)
{
    const SearchCase& c = GetParam();
    // Takes our own module out of the search for the whole test, so that NoLibraries really has
    // nothing to find.
    d3d::ScopedModule hideOurs(d3d::D3DXModuleName, nullptr);
    std::vector<std::unique_ptr<d3d::ScopedModule>> present;
    for (const auto& [name, hasExport] : c.Modules)
        present.push_back(std::make_unique<d3d::ScopedModule>(
            name, hasExport ? d3d::OurD3DXModule() : ModuleWith("SomethingElse")));
    AppModel model;
    EXPECT_EQ(basDirect3D::LoadD3DX(model), c.Found);
    EXPECT_EQ(model.D3D.D3DXDllName, QString(c.Chosen));
    EXPECT_EQ(static_cast<bool>(model.D3D.D3DXCaller), c.Found);
    // Only the caller's own load stays open; skipped libraries were freed.
    for (const auto& [name, hasExport] : c.Modules)
        EXPECT_EQ(d3d::Modules().OpenHandles(name), c.Found && name.toUpper() == c.Chosen ? 1 : 0)
            << name.toStdString();
    // The caller owns the library it loaded, so dropping it must bring the last open handle down
    // to 0.
    model.D3D.D3DXCaller.reset();
    for (const auto& [name, hasExport] : c.Modules)
        EXPECT_EQ(d3d::Modules().OpenHandles(name), 0);
}

// 24 is accepted while 23 and 51 are not. A library without the export does not end the search:
// with 50 lacking it, the much older 30 is chosen.
const SearchCase SearchCases[] = {
    {"Only42", {{"D3DX9_42.DLL", true}}, true, "D3DX9_42.DLL"},
    {"FortyThreeBeatsFortyTwo", {{"D3DX9_42.DLL", true}, {"d3dx9_43.dll", true}}, true, "D3DX9_43.DLL"},
    {"WithoutExportSkipped", {{"D3DX9_50.DLL", false}, {"D3DX9_30.DLL", true}}, true, "D3DX9_30.DLL"},
    {"LowestVersion", {{"D3DX9_24.DLL", true}}, true, "D3DX9_24.DLL"},
    {"BelowRangeIgnored", {{"D3DX9_23.DLL", true}, {"D3DX9_51.DLL", true}}, false, "D3DX9_24.DLL"},
    {"NoneHasExport", {{"D3DX9_42.DLL", false}}, false, "D3DX9_24.DLL"},
    {"NoLibraries", {}, false, "D3DX9_24.DLL"},
};

INSTANTIATE_TEST_SUITE_P(Versions, D3DXSearch, ::testing::ValuesIn(SearchCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FuncCall, CallsInOrderAndUnbindsAfterEachCall)
{
    std::vector<int32_t> seen;
    int calls = 0;
    d3d::ScopedModule lib("test.dll", ModuleWith("Add", &seen, &calls));
    cFuncCall f;
    // Registered as test.dll and loaded as TEST.DLL: the case of the name must not matter.
    ASSERT_TRUE(f.LibraryFile("TEST.DLL"));
    f.FunctionName("Add");
    // Four arguments give 4 * 10 = 40; 3.0 arrives as 3 and 2.5 as 2.
    EXPECT_EQ(f.CallFunction({1, -2, 3.0, 2.5}), 40);
    EXPECT_EQ(seen, (std::vector<int32_t>{1, -2, 3, 2})) << "reals rounded halves to even";
    // A call uses up the binding: were Add still bound, one argument would give 10 here.
    EXPECT_EQ(f.CallFunction({1}), 0) << "the second call without FunctionName calls nothing";
    EXPECT_EQ(calls, 1);
    f.FunctionName("Missing");
    EXPECT_FALSE(f.HasFunction());
    EXPECT_EQ(f.CallFunction({}), 0);
    EXPECT_EQ(calls, 1);
}

TEST(FuncCall, ArgumentWithoutThirtyTwoBitValueRaises)
{
    int calls = 0;
    d3d::ScopedModule lib("test.dll", ModuleWith("F", nullptr, &calls));
    cFuncCall f;
    ASSERT_TRUE(f.LibraryFile("test.dll"));
    // 4294967296 is one past the largest unsigned 32-bit value and -2147483649 one below the
    // smallest signed one; 3e10 and NaN cover the reals.
    for (const d3d::CallArg bad : {d3d::CallArg(4294967296LL), d3d::CallArg(-2147483649LL), d3d::CallArg(3e10),
                                   d3d::CallArg(std::nan(""))}) {
        // Bound afresh in each round, because the throw below drops the binding too.
        f.FunctionName("F");
        // The bad value comes second, so the arguments must all be converted before the export is
        // entered.
        EXPECT_THROW(f.CallFunction({1, bad}), std::range_error);
        EXPECT_FALSE(f.HasFunction());
    }
    EXPECT_EQ(calls, 0) << "nothing is called with a bad argument";
    f.FunctionName("F");
    EXPECT_EQ(f.CallFunction({2147483647, -2147483648LL}), 20);
}

TEST(FuncCall, LibraryLifetime)
{
    // Declared outside the inner block so that the module is still registered when the handles are
    // counted after f is gone.
    d3d::ScopedModule lib("test.dll", ModuleWith("F"));
    {
        cFuncCall f;
        EXPECT_FALSE(f.LibraryFile("nothere.dll"));
        f.FunctionName("F");
        EXPECT_FALSE(f.HasFunction()) << "no library, no address";
        ASSERT_TRUE(f.LibraryFile("test.dll"));
        ASSERT_TRUE(f.LibraryFile("test.dll")) << "loading again frees the first";
        EXPECT_EQ(d3d::Modules().OpenHandles("test.dll"), 1);
        f.FreeLib();
        EXPECT_EQ(d3d::Modules().OpenHandles("test.dll"), 0);
        ASSERT_TRUE(f.LibraryFile("test.dll"));
    }
    EXPECT_EQ(d3d::Modules().OpenHandles("test.dll"), 0) << "the destructor frees the library";
}

class D3DXModuleArgs : public EffectTest {};

// The texture sizes of our module: -1 to powers of two with transparent padding, -2 own size.
TEST_F(D3DXModuleArgs, SizeArgumentsAndPadding)
{
    const QByteArray png = Encode(CodedImage(5, 3, 9), "PNG");
    // The picture is 5 x 3. With -1 each side is rounded up on its own, 5 to 8 and 3 to 4; 0 acts
    // like -2; 4 cuts off one column and adds one row.
    struct Row {
        int Size;
        QSize Expected;
    } rows[] = {{-1, QSize(8, 4)}, {-2, QSize(5, 3)}, {0, QSize(5, 3)}, {4, QSize(4, 4)}};
    for (const Row& r : rows) {
        std::shared_ptr<d3d::Texture> tex;
        cFuncCall& f = *model.D3D.D3DXCaller;
        f.FunctionName("D3DXCreateTextureFromFileInMemoryEx");
        const int32_t hr = f.CallFunction({&model.D3D.D3DDevice, png.constData(), static_cast<long long>(png.size()),
                                           r.Size, r.Size, 1, 0, 0, 1, 1, -1, 0, 0, 0, &tex});
        ASSERT_EQ(hr, 0) << r.Size;
        ASSERT_TRUE(tex);
        EXPECT_EQ(QSize(tex->Width(), tex->Height()), r.Expected) << r.Size;
        // Texel (3, 2) lies inside even the 4 x 4 texture; its unchanged colour shows that the
        // picture is cropped or padded, not scaled.
        EXPECT_EQ(tex->Image().pixel(3, 2) & 0xFFFFFF, qRgb(3, 2, 9) & 0xFFFFFF);
        // Only the 8 x 4 texture reaches (7, 3). Alpha is not masked here, so opaque black would
        // fail.
        if (r.Expected.width() > 5)
            EXPECT_EQ(tex->Image().pixel(7, 3), 0u) << "padding is transparent black";
    }
}

// Bitmaps of the picture textures' layout are read by our module itself, every other file by Qt:
// either way the texture holds what Qt's decoder makes of the bytes, at the top left, with
// transparent black around it; what Qt refuses makes no texture.
struct BitmapTextureCase {
    const char* Name;
    QSize Picture;
    int Asked;       // the size arguments
    bool PowerOfTwo; // the adapter demands power-of-two textures
    int Threads;     // raster threads, every size shared out
    void (*Spoil)(QByteArray&);
    QSize Texture; // empty: no texture
};

class BitmapTextures : public EffectTest, public ::testing::WithParamInterface<BitmapTextureCase> {};

// Overwrites four bytes that must already exist, lowest byte first: 58 written at 10 leaves 58, 0,
// 0, 0 in bytes 10 to 13.
void PutLE32(QByteArray& b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>(v >> (8 * i));
}

TEST_P(BitmapTextures, HoldWhatQtDecodes)
{
    const BitmapTextureCase& c = GetParam();
    adapter->TextureCaps = c.PowerOfTwo ? d3d::D3DPTEXTURECAPS_POW2 : 0;
    adapter->RasterThreads = c.Threads;
    adapter->RasterSerialPixels = 0;
    QImage pic(c.Picture, QImage::Format_RGB32);
    // Within these sizes red differs in each column and green in each row, so a shifted, swapped
    // or mirrored row or column changes some texel.
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x)
            pic.setPixel(x, y, qRgb(x * 5 & 0xFF, y * 3 & 0xFF, (x ^ y) * 7 & 0xFF));
    QByteArray bytes;
    basDirect3D::PictureBoxToBmpBytes(model, pic, bytes);
    // A null Spoil keeps the bitmap as written. The change comes before either reader gets the
    // bytes, so both judge the same input.
    if (c.Spoil)
        c.Spoil(bytes);
    const QImage decoded = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_ARGB32);

    std::shared_ptr<d3d::Texture> tex;
    cFuncCall& f = *model.D3D.D3DXCaller;
    f.FunctionName("D3DXCreateTextureFromFileInMemoryEx");
    const int32_t hr = f.CallFunction({&model.D3D.D3DDevice, bytes.constData(), static_cast<long long>(bytes.size()),
                                       c.Asked, c.Asked, 1, 1, 0, 0, 1, -1, 0, 0, 0, &tex});
    if (c.Texture.isEmpty()) {
        EXPECT_TRUE(decoded.isNull()) << "Qt reads these bytes";
        EXPECT_NE(hr, 0);
        EXPECT_FALSE(tex);
        return;
    }
    ASSERT_EQ(hr, 0);
    ASSERT_TRUE(tex);
    ASSERT_FALSE(decoded.isNull());
    const QImage& t = tex->Image();
    ASSERT_EQ(t.size(), c.Texture);
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const QRgb want = x < decoded.width() && y < decoded.height() ? decoded.pixel(x, y) : 0u;
            ASSERT_EQ(t.pixel(x, y), want) << "texel " << x << "," << y;
        }
}

// Rows of 24-bit pixels are filled up to a multiple of four bytes: width 4 takes 12 and needs
// none, width 1 takes 3 + 1, width 2 takes 6 + 2, width 3 takes 9 + 3. The spoilers change header
// fields: the pixel offset at byte 10, the height at 22, where a negative value means top-down
// rows, and the compression at 30.
const BitmapTextureCase BitmapTextureCases[] = {
    {"NoPadding", QSize(4, 3), -2, false, 1, nullptr, QSize(4, 3)},
    {"OneBytePadding", QSize(1, 5), -2, false, 1, nullptr, QSize(1, 5)},
    {"TwoBytesPadding", QSize(2, 2), -2, false, 1, nullptr, QSize(2, 2)},
    {"ThreeBytesPadding", QSize(3, 7), -2, false, 1, nullptr, QSize(3, 7)},
    {"RowsInBands", QSize(101, 75), -2, false, 4, nullptr, QSize(101, 75)},
    {"PowerOfTwoPadsTransparent", QSize(101, 37), -2, true, 3, nullptr, QSize(128, 64)},
    {"RoundedUpOnAsking", QSize(5, 3), -1, false, 1, nullptr, QSize(8, 4)},
    {"SmallerThanThePictureCrops", QSize(9, 30), 4, false, 2, nullptr, QSize(4, 4)},
    {"TopDownRowsGoToQt", QSize(6, 20), -2, false, 1,
     [](QByteArray& b) { PutLE32(b, 22, static_cast<uint32_t>(-20)); }, QSize(6, 20)},
    {"PixelsFurtherOnGoToQt", QSize(6, 20), -2, false, 1,
     [](QByteArray& b) {
         // The headers end at byte 54; four filler bytes there move the pixels to 54 + 4 = 58,
         // which the offset field must then say.
         b.insert(54, QByteArray(4, '\x55'));
         PutLE32(b, 10, 58);
     },
     QSize(6, 20)},
    {"RunLengthIsNotForTwentyFourBits", QSize(6, 4), -2, false, 1, [](QByteArray& b) { PutLE32(b, 30, 1); }, QSize()},
    {"HeadOnly", QSize(6, 4), -2, false, 1, [](QByteArray& b) { b.truncate(54); }, QSize()},
};

INSTANTIATE_TEST_SUITE_P(Layouts, BitmapTextures, ::testing::ValuesIn(BitmapTextureCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Qt's allocation limit holds for the bitmaps our module reads itself: a texture is made exactly
// when Qt would decode the bytes under the same limit, at the limit and on either side of it.
TEST_F(D3DXModuleArgs, BitmapsKeepQtsAllocationLimit)
{
    // The limit is shared by the whole process, so the old value is put back however the test
    // ends.
    struct LimitGuard {
        int Was = QImageReader::allocationLimit();
        ~LimitGuard() { QImageReader::setAllocationLimit(Was); }
    } guard;
    adapter->RasterSerialPixels = 0;
    adapter->RasterThreads = 3;
    // Counted at four bytes a pixel, 512 x 512 is exactly 1 MB and still passes, while 513 x 513
    // needs 1052676 bytes and does not. A limit of 0 switches the check off, and 600 x 600 needs
    // 1440000 bytes, which fits in 2 MB.
    const struct {
        int LimitMb;
        int Side;
    } cases[] = {{1, 511}, {1, 512}, {1, 513}, {0, 600}, {2, 600}};
    int refused = 0;
    for (const auto& c : cases) {
        QImageReader::setAllocationLimit(c.LimitMb);
        QByteArray bytes;
        basDirect3D::PictureBoxToBmpBytes(model, CodedImage(c.Side, c.Side, 9), bytes);
        const bool qtReads = !QImage::fromData(bytes, "BMP").isNull();
        refused += qtReads ? 0 : 1;
        std::shared_ptr<d3d::Texture> tex;
        cFuncCall& f = *model.D3D.D3DXCaller;
        f.FunctionName("D3DXCreateTextureFromFileInMemoryEx");
        const int32_t hr = f.CallFunction({&model.D3D.D3DDevice, bytes.constData(), static_cast<long long>(bytes.size()),
                                           -2, -2, 1, 0, 0, 1, 1, -1, 0, 0, 0, &tex});
        const std::string name = std::to_string(c.Side) + " px a side, limit " + std::to_string(c.LimitMb) + " MB";
        EXPECT_EQ(hr == 0, qtReads) << name;
        EXPECT_EQ(static_cast<bool>(tex), qtReads) << name;
        if (tex) {
            // The coded red wraps at 256: for a side of 600 the last column holds 599 - 512 = 87.
            EXPECT_EQ(tex->Image().pixel(c.Side - 1, 7) & 0xFFFFFF, qRgb((c.Side - 1) & 0xFF, 7, 9) & 0xFFFFFF) << name;
        }
    }
    // Guards the comparison itself: if Qt accepted every case, the checks above would agree
    // without the limit ever being tried.
    EXPECT_EQ(refused, 1) << "one case is past the limit";
}

} // namespace
