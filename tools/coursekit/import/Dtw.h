#pragma once

#include "Features.h"

#include <vector>

// Dynamic time warping of a reference (rows: the synthesised text) against a
// recording (columns), with a free start and a free end in the recording so
// that a music intro, speech that is not in the text, or a tail is passed
// over. Only the cells of a corridor are visited: row i spans columns
// [lo[i], hi[i]).
struct Corridor {
    std::vector<size_t> lo, hi;
    static Corridor full(size_t rows, size_t columns);
};

struct WarpPath {
    // For each row the first and last column the path visits in it, and the
    // distance of the frames it matched there (mean over the row's cells).
    std::vector<size_t> first, last;
    std::vector<float> cost;
    bool empty() const { return first.empty(); }
};

WarpPath warp(const Cepstra& rows, const Cepstra& columns, const Corridor& corridor);

// The corridor of a fine pass around a coarse path found `factor` times
// coarser, widened by `radius` coarse frames on each side.
Corridor refineCorridor(const WarpPath& coarse, int factor, int radius, size_t fineRows,
                        size_t fineColumns);
