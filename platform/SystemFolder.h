#pragma once
// Where the system's shared libraries lie (stands for the system folder of the original platform).
#include <QString>

namespace platform {

// The folder of the C library the program runs with, ending with "/"; "" when unknown.
QString SharedLibraryFolder();

} // namespace platform
