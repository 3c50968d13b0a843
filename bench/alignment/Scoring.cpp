/*
 * Compares found and true sentence spans pairwise by index, up to the shorter list, turning each
 * start and end into an absolute error in milliseconds and counting cuts into speech.
 */
#include "Scoring.h"

#include <algorithm>
#include <cmath>

EdgeScore scoreEdges(const QList<FoundSpan>& found, const QList<TrueSpan>& truth,
                     double toleranceMs) {
    EdgeScore s;
    double sum = 0;
    const double tol = toleranceMs / 1000.0;
    for (qsizetype i = 0; i < std::min(found.size(), truth.size()); ++i) {
        for (const double error : {found[i].start - truth[i].start, found[i].end - truth[i].end}) {
            const double ms = std::abs(error) * 1000.0;
            sum += ms;
            s.maxErrorMs = std::max(s.maxErrorMs, ms);
            if (ms > 100.0) s.over100 += 1;
            s.boundaries += 1;
        }
        // One span adds up to three cuts: its own sound cut off, then reaching into the previous
        // or the next sentence's sound.
        if (found[i].start > truth[i].start + tol || found[i].end < truth[i].end - tol) s.cuts += 1;
        if (i > 0 && found[i].start < truth[i - 1].end) s.cuts += 1;
        if (i + 1 < truth.size() && found[i].end > truth[i + 1].start) s.cuts += 1;
    }
    s.meanErrorMs = s.boundaries ? sum / s.boundaries : 0;
    return s;
}
