#pragma once

#include "Aligner.h"
#include "Material.h"

#include <QList>

// How far found sentence edges lie from the true ones.
struct EdgeScore {
    int boundaries = 0;
    double meanErrorMs = 0;
    double maxErrorMs = 0;
    int over100 = 0; // boundaries more than 100 ms off
    int cuts = 0;    // boundaries that cut into speech
    double over100Percent() const { return boundaries ? 100.0 * over100 / boundaries : 0; }
};

struct FoundSpan {
    double start = 0;
    double end = 0;
};

// A boundary cuts into speech when a start lies more than `toleranceMs` after
// its sentence's first sound or an end more than that before its last sound
// (the faint edges of a decay under the noise do not count), or when a
// sentence reaches into the sound of a neighbour at all.
EdgeScore scoreEdges(const QList<FoundSpan>& found, const QList<TrueSpan>& truth,
                     double toleranceMs = 30);
