// The icon scan of any file (ICO, EXE, DLL, ICL): every listed image starts inside the scanned
// bytes, and the chosen one writes out as an icon file.
#include "FuzzInput.h"
#include "render/IconScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    // Odd first byte: scanned as a program (whose scan is capped), even: as an icon library.
    const QString name = (size > 0 && (data[0] & 1)) ? QStringLiteral("icons.EXE") : QStringLiteral("icons.icl");
    const QString path = fuzz::WriteFile(name, bytes);
    basReplaceIcon::IconScanState state;
    if (basReplaceIcon::ScanIconImages(state, path) == basReplaceIcon::IconScanResult::Found) {
        FUZZ_CHECK(state.IconCount == state.ListIcon.size());
        // An image may reach past the end (a cut file: written out completed with zeros), but the
        // header fields the scan tests (20 bytes) lie inside.
        for (int64_t i = 1; i <= state.IconCount; ++i)
            FUZZ_CHECK(int64_t{state.IconImageOffsets[i]} + 20 <= state.ScannedBytes.size());
        FUZZ_CHECK(basReplaceIcon::ExtractIconToFile(state, fuzz::PathOf(QStringLiteral("out.ico"))));
    }
    basReplaceIcon::ClearIconScan(state);
    return 0;
}
