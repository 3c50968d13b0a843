/*
 * Finds where a headword's recording and its kept speech live: speech sits in a synth folder
 * beside the recording, and hasRecording is set only for a readable regular file.
 */
#include "WordSound.h"

#include <QFileInfo>

WordSound chooseWordSound(const ProgramFolder& folder, const QString& headword) {
    WordSound sound;
    sound.recording = folder.wordAudioPath(headword);
    if (sound.recording.isEmpty()) return sound;
    const QFileInfo info(sound.recording);
    sound.hasRecording = info.isFile() && info.isReadable();
    sound.synthesised = info.path() + QStringLiteral("/synth/") + info.fileName();
    return sound;
}
