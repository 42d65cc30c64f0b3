#pragma once
// Where the thumbnails of the first 100 photos lie among the cells of the hidden cache picture,
// and which photo each of the strip's seven slots shows. Later photos keep their thumbnails as
// JPEG files in Temp/. The pixels live with the renderer (ThumbStrip.h).
#include <cstddef> // VbArray.h uses size_t without including it

#include "platform/VbArray.h"

#include <array>
#include <cstdint>

struct ThumbCache {
    static constexpr int CellCount = 100;  // photos 1..100 are cached as cells
    static constexpr int GridColumns = 10; // cells per row of the cache picture
    static constexpr int StripSlots = 7;

    int32_t ThumbCellWidth = 0;  // one cell, the inner size of a strip slot
    int32_t ThumbCellHeight = 0;
    // Indexed by photo number 1..100: the cell holding photo n's thumbnail, and whether it is
    // filled (non-zero). Positions travel with their photos when photos move.
    VbArray<int32_t> ThumbCellX{1, CellCount};
    VbArray<int32_t> ThumbCellY{1, CellCount};
    VbArray<int32_t> ThumbCellPhoto{1, CellCount};
    std::array<int32_t, StripSlots> StripPhotoMap{}; // photo shown in slot k, 0 for none

    // Empty cache with the cells on the 10 x 10 grid, row-major, for cells of w x h pixels.
    void Reset(int32_t w, int32_t h)
    {
        ThumbCellWidth = w;
        ThumbCellHeight = h;
        for (int n = 1; n <= CellCount; ++n) {
            ThumbCellX[n] = ((n - 1) % GridColumns) * w; // (w x (n - 1)) mod (10 x w)
            ThumbCellY[n] = ((n - 1) / GridColumns) * h;
            ThumbCellPhoto[n] = 0;
        }
        StripPhotoMap.fill(0);
    }
};
