#pragma once
// The shared property set's values, the pack list of a build, and the entries of gmi.src.
#include "platform/PropertySet.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

struct AppModel;
struct PkgIndex;

namespace basPubicSubs {

// Mode 0: writes key and value into PropBag. Mode 1: appends the file named by the value's text
// to the pack list under key, with its current length. Other modes do nothing. False when
// nothing was added (another mode, or a mode-1 file that does not exist).
bool PutPackValue(AppModel& model, const QString& key, const platform::PropValue& value, int mode);

// The key's next stored value in PropBag, or the empty text when the key is absent.
platform::PropValue GetPackValue(AppModel& model, const QString& key);

// The index (1..PkgImgCount) of the first entry whose name equals name regardless of case; 0 none.
int32_t FindPackageEntry(const PkgIndex& index, const QString& name);

// The bytes of the named gmi.src entry; empty for an unknown name or an unreadable entry.
QByteArray ReadPackageEntry(const AppModel& model, const QString& name);

// The bytes of frame k (1-based) of the merged frame-package list; empty when there is no such
// frame or it cannot be read.
QByteArray ReadFramePackageEntry(const AppModel& model, int64_t k);

// Draws the named gmi.src entry into pic at (0, 0) by scale mode; an unknown name draws nothing
// (false).
bool LoadPackageImage(const AppModel& model, QImage& pic, const QString& name, int32_t mode);

// RainbowTexture := the bytes of the entry "rainbow.jpg"; untouched (false) when there is none.
bool LoadRainbowTexture(AppModel& model);

} // namespace basPubicSubs
