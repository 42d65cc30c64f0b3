#pragma once
// The older record format of settings and project files, read only: 128-byte records, record n
// at (n - 1) x 128, each a 16-bit little-endian length L and L bytes of text in the Chinese
// ANSI code page (CP936). Record map (b = list base from record 21, m songs, n photos):
//   4 flags, 5 default time, 6-8 colours, 9 background picture (" " = none), 11 n, 12 m, 21 b,
//   30 background kind, 32-35 and 36 information texts 0-3 and 5, 44 logo (" " = none),
//   48 export password; from 50 + b: m song paths, then n each of photo path, left, top,
//   caption, caption left, caption top.
#include <QString>

struct AppModel;

enum class LegacyReadResult {
    Complete, // every record was read
    Partial,  // a record failed after three retries: what came before it was applied
    Refused,  // not a record file, or its first record failed: nothing changed
};

// FrmMain.LoadLegacySettingsFile. Raises IsLoading and lowers it when the read runs to its end
// (a stopped read leaves it raised for ApplySettingsToControls).
LegacyReadResult LoadLegacySettingsFile(AppModel& model, const QString& path);

// Text in the ANSI code page of the older files (CP936) to Unicode; bytes that are no valid
// CP936 become U+FFFD.
QString DecodeAnsiText(const QByteArray& bytes);
