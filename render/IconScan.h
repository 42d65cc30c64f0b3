#pragma once
// Icon images of 32 or 48 pixels found anywhere inside a file (ICO, EXE, DLL, ICL), listed for the
// icon chooser and written out one at a time as a one-image icon file.
#include <cstddef> // VbArray.h uses size_t
#include "platform/VbArray.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace basReplaceIcon {

// What one scan found; lives until the next scan or ClearIconScan.
struct IconScanState {
    QByteArray ScannedBytes;           // the file's first bytes (at most 2,000,000 of an EXE)
    int64_t ScannedLength = 0;
    VbArray<int32_t> IconImageOffsets; // 1..n: offset of each image's BITMAPINFOHEADER
    VbArray<int32_t> IconImageSizes;   // 1..n: header, colour table, colour bits and mask
    int32_t IconCount = 0;
    bool HasIconImages = false;
    QStringList ListIcon;              // the icon list's items, in file order (the dialog shows them)
    int ListIconIndex = -1;            // selected item, -1 for none
};

enum class IconScanResult {
    Unchanged, // missing, too short or too large a file: the list keeps what it showed
    NoImages,  // scanned, nothing found: the list is empty and the icon preview is to be cleared
    Found      // the first item is selected; the dialog runs its click handling for it
};

constexpr int64_t MaxScanBytesExe = 2000000;
constexpr int64_t MaxScanFileBytes = 10240000;

// Bytes of an icon image of width w (32 or 48) and bits 8, 24 or 32; 0 for any other.
int32_t IconImageSize(int w, int bits);
// "图标 - 001  32*32   32位"
QString IconListItemText(int n, int w, int bits);

IconScanResult ScanIconImages(IconScanState& state, const QString& path);
// Writes the selected item's image as a one-image icon file; false when nothing is selected or
// the file could not be written.
bool ExtractIconToFile(const IconScanState& state, const QString& path);
void ClearIconScan(IconScanState& state);

} // namespace basReplaceIcon
