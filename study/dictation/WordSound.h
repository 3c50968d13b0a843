#pragma once

#include "ProgramFolder.h"

#include <QString>

// The sound of a clicked headword: its recording \Word\<x>\<word>.wav when
// that exists, otherwise speech made for it, kept in \Word\<x>\synth\ so the
// next click plays at once. A recording always wins over speech.
struct WordSound {
    QString recording;   // where the recording would be; empty for an unsafe word
    QString synthesised; // where its speech is kept; empty for an unsafe word
    bool hasRecording = false;

    // The file a click plays (or, for speech not yet made, will play).
    QString path() const { return hasRecording ? recording : synthesised; }
};

WordSound chooseWordSound(const ProgramFolder& folder, const QString& headword);
