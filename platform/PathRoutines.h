#pragma once
// Small routines on path texts, the working folder and the model's parallel arrays.
//
// Paths are native: "/" is the only separator. ":" is an ordinary character of a Linux file
// name, so unlike drive-letter paths it never ends a folder part.
#include <cstddef> // VbArray.h uses size_t without including it

#include "platform/VbArray.h"

#include <QString>
#include <cstdint>
#include <utility>

namespace basPubicSubs {

// An existing folder: path with a trailing "/" (added when missing). Anything else: the text up
// to and including the last "/", or "" when there is none.
QString GetFolderPath(const QString& path);
// The text after the last "/"; the whole text when there is none ("" for a path ending in "/").
QString GetFileName(const QString& path);
// The file name without its last "." and what follows (a.b.jpg gives a.b); a name without a "."
// stays whole.
QString GetFileTitle(const QString& path);

// Deletes the files of folder (with or without a trailing "/"): hidden files (names starting
// with "."), sub-folders and what they hold stay; files that cannot be deleted are skipped. An
// empty folder text deletes nothing.
void DeleteFolderFiles(const QString& folder);

// Removes element index, shifting the later ones down and keeping the lower bound; removing the
// only element leaves the array unallocated. False, with the array unchanged, for an index
// outside the bounds.
template <typename T>
bool RemoveAt(VbArray<T>& arr, int64_t index)
{
    if (!arr.InRange(index))
        return false;
    if (arr.Lower() == arr.Upper()) {
        arr.Erase();
        return true;
    }
    for (int64_t i = index; i < arr.Upper(); ++i)
        arr[i] = std::move(arr[i + 1]);
    arr.ReDimPreserve(arr.Upper() - 1);
    return true;
}

inline bool RemoveLongAt(VbArray<int32_t>& arr, int64_t index) { return RemoveAt(arr, index); }
inline bool RemoveSingleAt(VbArray<float>& arr, int64_t index) { return RemoveAt(arr, index); }
inline bool RemoveStringAt(VbArray<QString>& arr, int64_t index) { return RemoveAt(arr, index); }

} // namespace basPubicSubs

enum class CompareMode { Binary, Text };

// The earliest 1-based position at or after start (1-based) at which any pattern occurs in text,
// 0 when none does (or start is below 1). foundIndex gets that pattern's index in patterns (of
// patterns at the same position the first wins) and is left alone when nothing is found.
int64_t FindFirstOfAny(const QString& text, const VbArray<QString>& patterns, int64_t start, CompareMode mode,
                       int64_t& foundIndex);
