#include "Dtw.h"

#include <algorithm>
#include <cmath>
#include <limits>

Corridor Corridor::full(size_t rows, size_t columns) {
    Corridor c;
    c.lo.assign(rows, 0);
    c.hi.assign(rows, columns);
    return c;
}

namespace {
enum Step : uint8_t { Diagonal, Up, Left, Begin };
constexpr float kInf = std::numeric_limits<float>::infinity();
// A step along the recording alone (a pause, slower speech) costs less than a
// match: otherwise the cheapest path is the one that squeezes the text into as
// few recording frames as it can.
constexpr float kLeftWeight = 0.3f;
} // namespace

WarpPath warp(const Cepstra& rows, const Cepstra& columns, const Corridor& corridor) {
    WarpPath path;
    const size_t n = rows.frames;
    if (n == 0 || columns.frames == 0) return path;
    std::vector<size_t> offset(n + 1, 0);
    for (size_t i = 0; i < n; ++i)
        offset[i + 1] = offset[i] + (corridor.hi[i] - corridor.lo[i]);
    std::vector<uint8_t> steps(offset[n]);
    // Rolling rows i − 2, i − 1 and i.
    std::vector<float> older, previous, current;
    const auto at = [&](const std::vector<float>& row, size_t r, size_t j) {
        if (j < corridor.lo[r] || j >= corridor.hi[r]) return kInf;
        return row[j - corridor.lo[r]];
    };

    // Steps: diagonal; left (the recording goes on while the text waits: a
    // pause or slower speech); and a skip of one text frame (the recording
    // may be up to twice as fast). No step lets the text advance alone, so
    // the text can never be squeezed into a few frames of the recording.
    for (size_t i = 0; i < n; ++i) {
        const size_t lo = corridor.lo[i], hi = corridor.hi[i];
        current.assign(hi - lo, kInf);
        const float* r = rows.frame(i);
        for (size_t j = lo; j < hi; ++j) {
            const float c = std::sqrt(frameDistance(r, columns.frame(j)));
            float best = kInf;
            uint8_t step = Begin;
            if (i == 0) {
                best = 0; // free start: the text may begin anywhere in the recording
            } else if (j > 0) {
                const float d = at(previous, i - 1, j - 1);
                if (d < best) {
                    best = d;
                    step = Diagonal;
                }
                if (i >= 2) {
                    // The skipped frame is charged too, so skipping is no cheaper
                    // than matching.
                    const float s = at(older, i - 2, j - 1) + c;
                    if (s < best) {
                        best = s;
                        step = Up;
                    }
                }
            }
            if (i > 0 && j > lo && current[j - 1 - lo] + (kLeftWeight - 1.f) * c < best) {
                best = current[j - 1 - lo] + (kLeftWeight - 1.f) * c;
                step = Left;
            }
            if (best == kInf) continue;
            current[j - lo] = best + c;
            steps[offset[i] + (j - lo)] = step;
        }
        std::swap(older, previous);
        std::swap(previous, current);
    }
    // Free end: the best last row cell.
    const size_t lastLo = corridor.lo[n - 1];
    size_t j = lastLo;
    float best = kInf;
    for (size_t k = 0; k < previous.size(); ++k)
        if (previous[k] < best) {
            best = previous[k];
            j = lastLo + k;
        }
    if (best == kInf) return path;

    path.first.assign(n, 0);
    path.last.assign(n, 0);
    path.cost.assign(n, 0);
    std::vector<int> count(n, 0);
    size_t i = n - 1;
    path.last[i] = j;
    while (true) {
        path.first[i] = j;
        path.cost[i] += std::sqrt(frameDistance(rows.frame(i), columns.frame(j)));
        count[i] += 1;
        const uint8_t step = steps[offset[i] + (j - corridor.lo[i])];
        if (step == Begin) break;
        if (step == Left) {
            --j;
        } else if (step == Diagonal) {
            --j;
            --i;
            path.last[i] = j;
        } else {
            // The skipped text frame sits between the two recording frames.
            path.first[i - 1] = path.last[i - 1] = j;
            path.cost[i - 1] = path.cost[i];
            count[i - 1] = count[i];
            --j;
            i -= 2;
            path.last[i] = j;
        }
    }
    for (size_t r = 0; r < n; ++r)
        if (count[r] > 0) path.cost[r] /= float(count[r]);
    return path;
}

Corridor refineCorridor(const WarpPath& coarse, int factor, int radius, size_t fineRows,
                        size_t fineColumns) {
    Corridor c;
    c.lo.assign(fineRows, fineColumns);
    c.hi.assign(fineRows, 0);
    const size_t f = size_t(factor);
    for (size_t I = 0; I < coarse.first.size(); ++I) {
        const size_t from =
            coarse.first[I] > size_t(radius) ? (coarse.first[I] - size_t(radius)) * f : 0;
        const size_t to = std::min(fineColumns, (coarse.last[I] + size_t(radius) + 1) * f);
        for (size_t i = I * f; i < std::min(fineRows, (I + 1) * f); ++i) {
            c.lo[i] = std::min(c.lo[i], from);
            c.hi[i] = std::max(c.hi[i], to);
        }
    }
    // Keep the corridor monotone and connected from row to row.
    for (size_t i = 0; i < fineRows; ++i) {
        if (c.hi[i] <= c.lo[i]) {
            c.lo[i] = i ? c.lo[i - 1] : 0;
            c.hi[i] = i ? c.hi[i - 1] : fineColumns;
        }
        if (i) {
            c.lo[i] = std::max(c.lo[i], c.lo[i - 1]);
            c.hi[i] = std::max(c.hi[i], c.hi[i - 1]);
            if (c.lo[i] > c.hi[i - 1] - 1) c.lo[i] = c.hi[i - 1] - 1;
        }
    }
    for (size_t i = fineRows; i-- > 1;)
        c.lo[i - 1] = std::min(c.lo[i - 1], c.lo[i]);
    return c;
}
