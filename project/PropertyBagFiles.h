#pragma once
// Property sets as files, the typed arrays stored inside them, and the readers of the shipped
// packages gmi.src and 1.frame ... 10.frame.
//
// Package layout (gmi.src and the frame packages alike):
//   0  L     a property-set image (its length L at bytes 4-7) holding array properties
//   L  rest  the stored files back to back; entry i lies at L + offset(i), size(i) bytes
// An array property N is stored as
//   "_(Type)" & N        byte array: lower bound, upper bound (signed 32-bit big-endian each)
//   N                    byte array (Long arrays): the elements, 4 bytes little-endian each
//   N & "(+cstr(i)+)"    String, one entry per element in element order (String arrays)
#include "platform/PropertySet.h"
#include "platform/VbArray.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

struct AppModel;

namespace basPropertyBag {

inline constexpr int FramePackageCount = 10;

// Writes the PropBag image to path, then renews PropBag. The image goes to a new file in the
// same folder that replaces the target only once it is complete, so a failed save leaves the old
// file whole. Also creates AppDir/Project/. True when the file now holds exactly the image.
bool SaveBagToFile(AppModel& model, const QString& path);

// Makes the property-set image of the file (at offset 0, or at 12 behind a prefix) the content of
// PropBag. False, with PropBag unchanged, for a missing, short, unmarked or damaged file.
bool LoadBagFromFile(AppModel& model, const QString& path);

// Re-dimensions arr to the stored bounds and fills it from bag. False, with arr erased, when the
// array is missing or damaged (bounds that its entries do not cover, a value of another type).
bool ReadStringArrayProperty(platform::PropertySet& bag, const QString& name, VbArray<QString>& arr);
bool ReadLongArrayProperty(platform::PropertySet& bag, const QString& name, VbArray<int32_t>& arr);

// Signed 32-bit value, most significant byte first.
int32_t BytesToLongBE(const uint8_t* bytes);
int32_t BytesToLongBE(const std::array<uint8_t, 4>& bytes);
std::array<uint8_t, 4> LongToBytesBE(int32_t value);

// Fills PkgIndex from AppDir/gmi.src. A missing, short or damaged package gives an empty index
// (false). RainbowTexture is not touched.
bool LoadImagePackage(AppModel& model);

// Fills the package part of FrameTable from AppDir/1.frame ... 10.frame; a missing, unmarked or
// damaged package is skipped. True when at least one package was loaded.
bool LoadFramePackages(AppModel& model);

} // namespace basPropertyBag
