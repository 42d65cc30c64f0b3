#pragma once
// Files to append to a build, each recorded under a key.
#include "platform/VbArray.h"

#include <QString>
#include <cstdint>

struct PackList {
    int32_t PackCount = 0;
    VbArray<QString> PackPaths;
    VbArray<QString> PackKeys;
    VbArray<int64_t> PackSizes;
};
