// The older 128-byte record files of settings and projects.
#include "FuzzInput.h"
#include "project/LegacySettings.h"
#include "project/model/AppModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    AppModel model;
    model.Env.AppDir = fuzz::Folder().path() + QLatin1Char('/');
    const QString path = fuzz::WriteFile(QStringLiteral("settings.dat"), fuzz::Bytes(data, size));
    (void)LoadLegacySettingsFile(model, path);
    return 0;
}
