#include "HeardPlays.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace HeardPlays {

namespace {
struct Gap {
    qint64 first, last; // quiet samples first..last
    qint64 length() const { return last - first + 1; }
};
// Where a burst's sound dips to under half its usual level for the longest
// stretch (away from its edges): a silent marker that a stretcher has
// smeared into a dip. Returns the dip's centre, or -1.
double dipCentre(const QVector<qint16>& samples, qint64 onset, qint64 offset) {
    constexpr qint64 kWindow = 44; // 1 ms at 44.1 kHz
    constexpr qint64 kEdge = 30;   // windows at each end that are not looked at
    QVector<int> level;
    for (qint64 w = onset; w + kWindow <= offset; w += kWindow) {
        int peak = 0;
        for (qint64 i = w; i < w + kWindow; ++i)
            peak = std::max(peak, std::abs(int(samples[i])));
        level << peak;
    }
    if (level.size() < 3 * kEdge) return -1;
    QVector<int> sorted = level;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const int half = sorted[sorted.size() / 2] / 2;
    qint64 bestFirst = -1, bestLength = 0;
    for (qint64 w = kEdge; w < level.size() - kEdge;) {
        if (level[w] >= half) {
            ++w;
            continue;
        }
        const qint64 first = w;
        while (w < level.size() - kEdge && level[w] < half)
            ++w;
        if (w - first > bestLength) {
            bestFirst = first;
            bestLength = w - first;
        }
    }
    if (bestFirst < 0) return -1;
    return double(onset) + (double(bestFirst) + double(bestLength) / 2.0) * double(kWindow);
}

} // namespace

QVector<Burst> find(const QVector<qint16>& samples, const Options& options) {
    QVector<Burst> bursts;
    const qint64 n = samples.size();
    auto loud = [&](qint64 i) { return std::abs(int(samples[i])) > options.threshold; };
    qint64 i = 0;
    while (i < n) {
        while (i < n && !loud(i))
            ++i;
        if (i >= n) break;
        Burst b;
        b.onset = i;
        qint64 last = i;
        QVector<Gap> gaps;
        for (++i; i < n; ++i) {
            if (!loud(i)) {
                if (i - last > options.minSilence) break;
                continue;
            }
            if (i - last - 1 >= options.minGap && i - last - 1 <= options.maxGap)
                gaps << Gap{last + 1, i - 1};
            last = i;
        }
        b.offset = last;
        // The marker is the quiet run closest in length to it; a quiet run
        // before it is a break in the sound right after the start.
        int markerAt = -1;
        for (int g = 0; g < gaps.size(); ++g) {
            const auto d = std::llabs(gaps[g].length() - options.markerLength);
            if (markerAt < 0 || d < std::llabs(gaps[markerAt].length() - options.markerLength))
                markerAt = g;
        }
        b.sustained = b.onset;
        if (markerAt >= 0) {
            b.marker = (gaps[markerAt].first + gaps[markerAt].last) / 2.0;
            if (markerAt > 0) {
                b.sustained = gaps[markerAt - 1].last + 1;
                b.blip = true;
            }
        }
        if (markerAt < 0 && options.smearedMarkers)
            b.marker = dipCentre(samples, b.onset, b.offset);
        bursts << b;
        i = last + 1;
    }
    return bursts;
}

Measure measure(const Burst& burst, double markerCenter, qint64 start, qint64 end) {
    // The marker ties the recording to the lesson: a heard sample h lies at
    // lesson position markerCenter + (h - burst.marker).
    Measure m;
    const double heardStart = markerCenter + (double(burst.sustained) - burst.marker);
    const double heardEnd = markerCenter + (double(burst.offset) + 1 - burst.marker);
    m.startOffset = heardStart - double(start);
    m.leak = heardEnd - double(end);
    return m;
}

} // namespace HeardPlays
