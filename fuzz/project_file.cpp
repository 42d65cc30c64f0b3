// Project files: a property set (bare or behind a 12-byte prefix) read into the model. What was
// read writes back to an image that reads and writes back to the same bytes again.
#include "FuzzInput.h"
#include "project/ProjectFiles.h"
#include "project/PropertyBagFiles.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"

namespace {

void Prepare(AppModel& m)
{
    m.Env.AppDir = fuzz::Folder().path() + QLatin1Char('/');
    m.Env.ScreenWidthPx = 1024;
    m.Env.ScreenHeightPx = 768;
    ApplyModelDefaults(m);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    AppModel model;
    Prepare(model);
    const QString path = fuzz::WriteFile(QStringLiteral("project.kvx"), fuzz::Bytes(data, size));
    const bool loaded = basPropertyBag::LoadBagFromFile(model, path) && LoadProjectFromBag(model);
    FUZZ_CHECK(model.PropBag.IsEmpty());
    if (!loaded)
        return 0;

    StoreProjectToBag(model);
    const QByteArray written = model.PropBag.Contents();
    model.PropBag.Clear();
    if (written.size() <= 8)
        return 0; // a project without photos writes nothing
    AppModel again;
    Prepare(again);
    FUZZ_CHECK(again.PropBag.SetContents(written));
    FUZZ_CHECK(LoadProjectFromBag(again));
    StoreProjectToBag(again);
    FUZZ_CHECK(again.PropBag.Contents() == written);
    return 0;
}
