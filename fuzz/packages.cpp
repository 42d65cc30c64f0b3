// The resource package and the frame packages beside the program: an index either loads with
// every entry inside the file, or leaves nothing behind.
#include "FuzzInput.h"
#include "project/PropertyBagFiles.h"
#include "project/model/AppModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    AppModel model;
    model.Env.AppDir = fuzz::Folder().path() + QLatin1Char('/');
    fuzz::WriteFile(QStringLiteral("gmi.src"), bytes);
    fuzz::WriteFile(QStringLiteral("1.frame"), bytes);

    if (basPropertyBag::LoadImagePackage(model)) {
        const PkgIndex& pkg = model.Pkg;
        for (int64_t i = 1; i <= pkg.PkgImgCount; ++i)
            FUZZ_CHECK(int64_t{pkg.PkgDataOffset} + pkg.PkgImgOffSets[i] + pkg.PkgImgSizes[i] <= bytes.size());
    } else {
        FUZZ_CHECK(model.Pkg.PkgImgCount == 0);
    }
    FUZZ_CHECK(model.PropBag.IsEmpty());

    if (basPropertyBag::LoadFramePackages(model)) {
        const FrameTable& ft = model.Frames;
        for (int64_t k = 1; k <= ft.FrameSizes.Upper(); ++k) {
            FUZZ_CHECK(ft.FramePkgNo[k] == 1);
            FUZZ_CHECK(int64_t{ft.FramePkgBagLen[1]} + ft.FrameOffSets[k] + ft.FrameSizes[k] <= bytes.size());
        }
    }
    FUZZ_CHECK(model.PropBag.IsEmpty());
    return 0;
}
