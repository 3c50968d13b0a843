#include "StudyEnvironment.h"

#include "AudioEngine.h"
#include "LessonAudioPlayer.h"
#include "Mixer.h"

Form1::Environment studyEnvironment(const ProgramFolder& folder, Mixer& mixer) {
    Form1::Environment env;
    env.folder = folder;
    env.output = &mixer;
    env.engine = mixer.createVoice();
    // The press and release clicks play on a voice of their own.
    env.soundEngine = mixer.createVoice();
    // The learner's recording plays on a voice of its own, beside the lesson.
    env.recordingEngine = mixer.createVoice();
    // A clicked word's recording plays on a voice of its own.
    env.wordEngine = mixer.createVoice();
    env.playerKind = LessonAudioPlayer::kindFor(env.engine.get());
    return env;
}
