#pragma once
// Where the system's shared libraries lie (stands for the system folder of the original platform).
#include <QString>

namespace platform {

// The folder of the C library the program runs with, ending with "/"; "" when unknown.
QString SharedLibraryFolder();

// The system folder from a first answer and a fallback: the fallback when the first is shorter
// than 4 characters (a failed query gives ""), then trailing blanks removed and "/" appended when
// it does not end with one. Never empty: "/" when both answers are.
QString SystemFolderFrom(const QString& first, const QString& fallback);

// The fallback answer: the usual folder of the system's libraries.
QString FallbackLibraryFolder();

} // namespace platform
