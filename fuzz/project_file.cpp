// Project files: a property set (bare or behind a 12-byte prefix) read into the model.
#include "FuzzInput.h"
#include "project/ProjectFiles.h"
#include "project/PropertyBagFiles.h"
#include "project/model/AppModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    AppModel model;
    model.Env.AppDir = fuzz::Folder().path() + QLatin1Char('/');
    const QString path = fuzz::WriteFile(QStringLiteral("project.kvx"), fuzz::Bytes(data, size));
    if (basPropertyBag::LoadBagFromFile(model, path))
        (void)LoadProjectFromBag(model);
    FUZZ_CHECK(model.PropBag.IsEmpty());
    return 0;
}
