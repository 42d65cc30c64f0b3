#pragma once
// CRC-32 of whole files (the checksum of ZIP and PNG), used to verify the Direct3D library.
#include <QString>

namespace basPubicSubs {

// Upper-case hexadecimal text without leading zeros; "" when the file is missing, empty or
// cannot be read to its end.
QString GetFileCrc32(const QString& path);

} // namespace basPubicSubs
