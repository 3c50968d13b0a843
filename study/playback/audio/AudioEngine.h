#pragma once

#include <QObject>
#include <QString>
#include <memory>

// One audio player: a file opened paused, played, paused, positioned exactly.
// Positions are seconds. All calls are made on the GUI thread and return at
// once; the end of a file is the one thing the engine reports by itself.
class AudioEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AudioEngine() override = default;

    // Loads `path` without playing, at position 0. A missing or unreadable
    // file leaves the engine with nothing to play (play() then does nothing,
    // position() stays 0) and is reported once through finished(true).
    virtual void open(const QString& path) = 0;
    // Drops the current file.
    virtual void close() = 0;
    virtual void play() = 0;
    // Pauses, keeping the position.
    virtual void pause() = 0;
    // Exact seek; position() reads `seconds` right after it.
    virtual void seek(double seconds) = 0;
    virtual double position() const = 0;
    virtual bool isPlaying() const = 0;
    virtual bool hasFile() const = 0;
    // 0.5, 1.0 or 2.0; the pitch is kept.
    virtual void setRate(double rate) = 0;
    // 0 .. 100
    virtual void setVolume(int volume) = 0;
    // While the current play goes on, no sound at or past `seconds` is
    // rendered: a sentence stops on its End's sample by construction, and
    // the position comes to rest there. A seek or a new file lifts it.
    virtual void setEndFence(double seconds) { (void)seconds; }

    // A play that is heard `seconds` after the sound stopped at the end
    // fence before the last seek (the pause between two plays of a
    // sentence), to the sample; at once when there was no such stop or that
    // moment has passed.
    virtual void playAfterFence(double seconds) {
        (void)seconds;
        play();
    }
    // How long ago the learner heard the sound stop at the end fence, in
    // seconds; negative when it has not stopped there (no fence, the end of
    // the file, an engine that cannot tell). The end watch polls and
    // notices late; the pause that follows is meant from the moment the
    // sound stopped.
    virtual double sinceFenceHeard() const { return -1; }
    // Seconds from a play() now until its first sample is heard: what the
    // output still holds plus the time the last seek took to decode.
    virtual double startDelay() const { return 0; }

signals:
    // Once per opened file: it played to its end (failed = false) or it could
    // not be opened or decoded (failed = true).
    void finished(bool failed);
};
