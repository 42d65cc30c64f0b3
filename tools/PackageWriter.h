#pragma once
// Writes packages in the layout the program reads (project/PropertyBagFiles.h): a property-set
// image holding three array properties (names, sizes, offsets), then the files back to back.
// Kept apart from the readers on purpose, so that the round trip checks one against the other.
#include "platform/PropertySet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace packwriter {

struct Entry {
    QString name;
    QByteArray bytes;
};

struct PackageKeys {
    QString names;
    QString sizes;
    QString offsets;
};

inline const PackageKeys ImagePackageKeys{"ImgNames", "ImgSizes", "ImgOffSets"};
inline const PackageKeys FramePackageKeys{"FrameNamesCN", "FrameSizes", "FrameOffSets"};

// "_(Type)" & name holds the bounds (big-endian); the strings follow under name & "(+cstr(i)+)".
void PutStringArray(platform::PropertySet& bag, const QString& name, const QStringList& values, int32_t lower = 1);
// "_(Type)" & name holds the bounds; name holds the values, 4 bytes little-endian each.
void PutLongArray(platform::PropertySet& bag, const QString& name, const std::vector<int32_t>& values,
                  int32_t lower = 1);

// The whole package; nullopt when the files do not fit the 32-bit sizes and offsets.
std::optional<QByteArray> BuildPackage(const PackageKeys& keys, const std::vector<Entry>& entries);

} // namespace packwriter
