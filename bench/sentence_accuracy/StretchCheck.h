#pragma once

#include <QString>
#include <QVector>

// Length and pitch of a stretch of a file played through the engine at a
// rate, rendered through a sink that pulls on demand (no device, no clock).
namespace StretchCheck {

struct Figure {
    double rate = 1;
    double frames = 0;         // frames rendered before the fence
    double audibleSeconds = 0; // first to last frame above the threshold
    double pitchHz = 0;        // zero crossings / 2 over the middle half
};

// Plays [start, end) of `file` at `rate`; an empty result if it failed.
Figure measure(const QString& file, double start, double end, double rate);

// Resident memory (MB) of this process after playing `seconds` of `file`
// from `from` through a voice of a fresh mixer.
double residentAfterPlaying(const QString& file, double from, double seconds);

} // namespace StretchCheck
