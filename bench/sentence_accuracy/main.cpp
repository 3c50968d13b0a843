// sentence_accuracy: how exactly a learner hears a sentence through the real
// lesson-audio player and the 30 ms end watch. See docs/sound.md.
#include "CycleRun.h"
#include "HeardPlays.h"
#include "LessonAudioPlayer.h"
#include "Mixer.h"
#include "PulseSandbox.h"
#include "StretchCheck.h"
#include "ToneLesson.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// line prints the mean, the median (the upper middle value for an even count), the minimum and the
// maximum. Each is given to one decimal in 8-wide columns, or "(none)" when nothing was added.
struct Stats {
    QVector<double> values;
    void add(double v) { values << v; }
    QString line() const {
        if (values.isEmpty()) return "   (none)";
        QVector<double> v = values;
        std::sort(v.begin(), v.end());
        double sum = 0;
        for (double x : v)
            sum += x;
        const double mean = sum / v.size();
        return QString("%1 %2 %3 %4")
            .arg(mean, 8, 'f', 1)
            .arg(v[v.size() / 2], 8, 'f', 1)
            .arg(v.first(), 8, 'f', 1)
            .arg(v.last(), 8, 'f', 1);
    }
};

// Results for one run: plays expected, bursts heard, bursts that began with a blip, and per-play
// statistics in ms. A non-empty error makes main count the run as a failure.
struct FormatResult {
    QString format;
    int plays = 0, heard = 0, blips = 0;
    Stats start, leak, silence, length;
    QString error;
};

bool waitFor(const std::function<bool()>& done, int ms) {
    return QTest::qWaitFor(done, ms);
}

// Reads a raw 16-bit capture into samples. An odd trailing byte is dropped, and an unreadable file
// gives an empty vector.
QVector<qint16> readRaw(const QString& path) {
    QFile f(path);
    QVector<qint16> out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QByteArray bytes = f.readAll();
    out.resize(bytes.size() / 2);
    memcpy(out.data(), bytes.constData(), size_t(out.size()) * 2);
    return out;
}

// Finds the plays in the recording and measures each.
// At a rate r every stretch of the lesson is heard 1/r as long: the
// sentence's bounds are measured from its marker in heard samples.
void analyse(FormatResult& r, const QString& raw, const ToneLesson& lesson,
             const QVector<int>& chosen, int repeats, double pauseSeconds, double rate = 1.0) {
    // Marker and gap lengths are lesson lengths, and heard at rate r they last 1/r as long. For
    // example, the 441-sample marker becomes 220 at rate 2 and 882 at 0.5. Off rate 1 the dip
    // search is also turned on.
    HeardPlays::Options options;
    options.markerLength = qint64(options.markerLength / rate);
    options.maxGap = qint64(options.maxGap / rate);
    options.smearedMarkers = rate != 1.0;
    const auto bursts = HeardPlays::find(readRaw(raw), options);
    r.plays = int(chosen.size()) * repeats;
    r.heard = int(bursts.size());
    // When the burst count differs from the plays expected, bursts cannot be paired with plays, so
    // nothing is measured.
    if (bursts.size() != r.plays) {
        r.error += QString(" heard %1 plays, expected %2").arg(bursts.size()).arg(r.plays);
        return;
    }
    const double ms = ToneLesson::kRate / 1000.0;
    // The expected gap between repeats is the pause plus 10 ms, the same pause the header line
    // prints.
    const double chosenPause = pauseSeconds * 1000 + 10;
    for (int k = 0; k < bursts.size(); ++k) {
        // Bursts arrive in play order, so burst k belongs to chosen sentence k / repeats. For
        // example, with 5 repeats, bursts 5 to 9 are the second chosen sentence.
        const auto& s = lesson.sentences[chosen[k / repeats]];
        const auto& b = bursts[k];
        // Heard length against (End - Start) / rate: needs no marker.
        r.length.add((double(b.offset + 1 - b.sustained) - double(s.end - s.start) / rate) / ms);
        if (b.marker < 0) {
            r.error += QString(" play %1 without marker").arg(k + 1);
            continue;
        }
        const double center = s.markerCenter();
        // Start and End are scaled about the marker by 1/r into heard samples. For example, at
        // rate 2 a Start 1000 samples before the marker is expected 500 samples before it.
        const auto m = HeardPlays::measure(b, center, qint64(center - (center - s.start) / rate),
                                           qint64(center + (s.end - center) / rate));
        if (b.blip) ++r.blips;
        r.start.add(m.startOffset / ms);
        r.leak.add(m.leak / ms);
        // Silence is only taken between repeats of the same sentence. It runs from the previous
        // burst's last loud sample to this onset, minus the expected gap.
        if (k % repeats != 0) r.silence.add((b.onset - bursts[k - 1].offset) / ms - chosenPause);
    }
}

// Records the monitor while the real player cycles the chosen sentences of one format's lesson
// file, then analyses the capture. Recording starts before the file is opened, and 500 ms pass
// before the first play.
FormatResult measureFormat(const QString& format, const ToneLesson& lesson, PulseSandbox& pulse,
                           LessonAudioPlayer& player, const QVector<int>& chosen, int repeats,
                           double pauseSeconds, const QString& folder, double rate) {
    FormatResult r;
    r.format = format;
    const QString raw = QDir(folder).filePath("heard-" + format + ".raw");
    if (auto e = pulse.startRecording(raw); !e.isEmpty()) {
        r.error = e;
        return r;
    }
    player.LessonAudioPath = lesson.pathFor(format);
    player.VoiceSet();
    player.VoiceOpen();
    QTest::qWait(500);

    QVector<CycleRun::Play> plays;
    for (int s : chosen)
        plays << CycleRun::Play{s, lesson.sentences[s].startSeconds(),
                                lesson.sentences[s].endSeconds()};
    CycleRun cycle(&player, repeats, pauseSeconds);
    cycle.run(plays);
    // Time allowed is 3 s plus the pause for each play, plus 10 s. For example, 25 plays with a
    // 0.5 s pause allow 97.5 s.
    const int budget = int(plays.size() * repeats * (3 + pauseSeconds) * 1000) + 10000;
    const bool finished = waitFor([&] { return !cycle.running(); }, budget);
    // The 400 ms after the last play lets its tail reach the capture before parec is stopped.
    QTest::qWait(400);
    pulse.stopRecording();
    if (!finished) r.error = "the cycle did not finish";
    // The capture is analysed even after a timeout, so partial figures are still printed next to
    // the error.
    analyse(r, raw, lesson, chosen, repeats, pauseSeconds, rate);
    return r;
}

// The baseline: each sentence cut exactly from the WAV lesson (sox) and
// played with paplay through the same server and capture, with the same
// pause. What it measures is the capture chain itself.
FormatResult measurePaplay(const ToneLesson& lesson, PulseSandbox& pulse,
                           const QVector<int>& chosen, int repeats, double pauseSeconds,
                           const QString& folder) {
    FormatResult r;
    r.format = "paplay";
    QStringList cuts;
    for (int s : chosen) {
        const QString cut = QDir(folder).filePath(QString("cut-%1.wav").arg(s + 1));
        const auto& sentence = lesson.sentences[s];
        // The "s" suffix makes sox read both numbers as sample counts, so each cut spans exactly
        // the sentence's sample bounds.
        const int rc = QProcess::execute(
            "sox", {lesson.pathFor("wav"), cut, "trim", QString("%1s").arg(sentence.start),
                    QString("%1s").arg(sentence.end - sentence.start)});
        if (rc != 0) {
            r.error = "sox could not cut the lesson";
            return r;
        }
        cuts << cut;
    }
    const QString raw = QDir(folder).filePath("heard-paplay.raw");
    if (auto e = pulse.startRecording(raw); !e.isEmpty()) {
        r.error = e;
        return r;
    }
    QTest::qWait(500);
    for (const QString& cut : cuts) {
        for (int k = 0; k < repeats; ++k) {
            QProcess play;
            play.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
            play.start("paplay", {cut});
            play.waitForFinished(10000);
            // Each paplay is waited for before the pause, so the gap follows the end of playback,
            // with the same 10 ms added as in the engine runs.
            QTest::qWait(int(pauseSeconds * 1000) + 10);
        }
    }
    QTest::qWait(400);
    pulse.stopRecording();
    // The rate is left at 1, since the cuts play unstretched.
    analyse(r, raw, lesson, chosen, repeats, pauseSeconds);
    return r;
}

// From open() and play() of a file until the engine reports its first frame
// heard (what the sink was handed minus what the sound server still holds).
Stats firstSound(AudioEngine& voice, const QStringList& files, int trials) {
    // Each trial opens the next file in the list and plays it. It then processes events every 0.2
    // ms until the position turns positive or 3 s pass, and records the elapsed ms. A pause
    // between short waits follows before the next trial.
    Stats stats;
    for (int i = 0; i < trials; ++i) {
        QElapsedTimer clock;
        clock.start();
        voice.open(files[i % files.size()]);
        voice.play();
        while (voice.position() <= 0.0 && clock.elapsed() < 3000) {
            QCoreApplication::processEvents();
            QThread::usleep(200);
        }
        stats.add(clock.nsecsElapsed() / 1e6);
        QTest::qWait(150);
        voice.pause();
        QTest::qWait(100);
    }
    return stats;
}

// Keeps `n` threads spinning, so both cores are busy while the bench plays.
class BusyCores {
public:
    // The volatile counter keeps each spinning loop from being removed, and stop_ is read with
    // relaxed order. The destructor sets stop_ and joins every thread, so it blocks until all of
    // them have ended.
    explicit BusyCores(int n) {
        for (int i = 0; i < n; ++i)
            threads_.emplace_back([this] {
                volatile double x = 0;
                while (!stop_.load(std::memory_order_relaxed))
                    x = x + 1;
            });
    }
    ~BusyCores() {
        stop_ = true;
        for (auto& t : threads_)
            t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription("Measures heard sentence boundaries through the lesson player.");
    cli.addHelpOption();
    cli.addOption({"formats", "Comma-separated formats (wav,mp3,wmv).", "list", "wav,mp3,wmv"});
    cli.addOption({"sentences", "Comma-separated sentence numbers 1-6.", "list", "2,3,4,5,6"});
    cli.addOption({"repeats", "Plays of each sentence.", "n", "5"});
    cli.addOption({"pause", "Pause between plays in seconds (>= 0.2).", "s", "0.5"});
    cli.addOption({"speed", "Playback rate of the engine (0.5, 1 or 2).", "r", "1"});
    cli.addOption({"no-baseline", "Skip the paplay baseline."});
    cli.addOption({"stretch", "Also measure length and pitch at 0.5 and 2.0 (no device)."});
    cli.addOption({"memory", "Also compare memory playing a 1-minute and a 60-minute MP3."});
    cli.addOption({"busy", "Keep both cores busy with two spinning threads."});
    cli.addOption(
        {"latency", "Also time the first sound after opening a file, n trials.", "n", "0"});
    cli.addOption({"keep", "Keep the lesson, recordings and server log in this folder.", "dir"});
    cli.process(app);

    QVector<int> chosen;
    // Sentence numbers are 1-based on the command line and stored 0-based. Any value outside 1 to
    // 6, including text that parses to 0, exits with status 2.
    for (const QString& s : cli.value("sentences").split(',', Qt::SkipEmptyParts)) {
        const int n = s.toInt();
        if (n < 1 || n > 6) {
            std::fprintf(stderr, "sentence numbers are 1 to 6\n");
            return 2;
        }
        chosen << n - 1;
    }
    // Repeats are raised to at least 1 and the pause to at least 0.2 s.
    const int repeats = qMax(1, cli.value("repeats").toInt());
    const double pause = qMax(0.2, cli.value("pause").toDouble());

    // The temporary folder is used unless --keep names one. The lesson, the server files and the
    // recordings all go into that one folder.
    QTemporaryDir temp;
    QString folder = temp.path();
    if (cli.isSet("keep")) {
        folder = QDir(cli.value("keep")).absolutePath();
        QDir().mkpath(folder);
    }

    ToneLesson lesson;
    if (auto e = lesson.build(folder); !e.isEmpty()) {
        std::fprintf(stderr, "making the lesson: %s\n", qPrintable(e));
        return 1;
    }
    PulseSandbox pulse(folder);
    if (auto e = pulse.start(); !e.isEmpty()) {
        std::fprintf(stderr, "sound server: %s\n", qPrintable(e));
        return 1;
    }
    // Points this process's PulseAudio clients at the sandbox server before the Mixer is made.
    qputenv("PULSE_SERVER", pulse.serverAddress().toUtf8());
    Mixer mixer;
    auto engine = mixer.createVoice();
    LessonAudioPlayer player(engine.get(), 2);
    const double speed = cli.value("speed").toDouble();
    // Speed below 0.75 maps to Slow, above 1.5 maps to Fast, and anything else to Normal. The raw
    // value is still passed to the analysis as the rate.
    player.setSpeed(speed < 0.75  ? LessonAudioPlayer::Speed::Slow
                    : speed > 1.5 ? LessonAudioPlayer::Speed::Fast
                                  : LessonAudioPlayer::Speed::Normal);

    std::printf("sentence_accuracy: %lld plays per format (%lld sentences x %d), pause %.2f s "
                "(+10 ms), end watch 30 ms\n",
                (long long)chosen.size() * repeats, (long long)chosen.size(), repeats, pause);
    std::printf("positive start = steady sound begins after Start, negative = early; leak = heard "
                "past End; "
                "silence = heard gap - chosen pause. ms: mean median min max\n");
    std::unique_ptr<BusyCores> busy;
    if (cli.isSet("busy")) busy = std::make_unique<BusyCores>(2);
    int failures = 0;
    QStringList runs = cli.value("formats").split(',', Qt::SkipEmptyParts);
    // The paplay baseline runs first unless --no-baseline is given.
    if (!cli.isSet("no-baseline")) runs.prepend("paplay");
    for (const QString& format : runs) {
        const auto r = format == "paplay"
                           ? measurePaplay(lesson, pulse, chosen, repeats, pause, folder)
                           : measureFormat(format, lesson, pulse, player, chosen, repeats, pause,
                                           folder, speed);
        std::printf("\n%s: %d plays, %d heard, %d began with a blip and a break%s\n",
                    qPrintable(r.format), r.plays, r.heard, r.blips,
                    r.error.isEmpty() ? "" : qPrintable("  ERROR:" + r.error));
        std::printf("  start offset  %s\n", qPrintable(r.start.line()));
        std::printf("  leak after End%s\n", qPrintable(r.leak.line()));
        std::printf("  silence error %s\n", qPrintable(r.silence.line()));
        std::printf("  length error  %s\n", qPrintable(r.length.line()));
        if (format != "paplay") {
            // The engine counters are read and reset with exchange(0), so each format reports only
            // its own run.
            std::printf("  engine: %.1f ms not decoded in time, device buffer ran dry %lld times\n",
                        mixer.starvedFrames.exchange(0) * 1000.0 / Mixer::kRate,
                        (long long)mixer.deviceRanDry.exchange(0));
        }
        std::fflush(stdout);
        if (!r.error.isEmpty()) ++failures;
    }
    // Times first sound for lesson files opened in turn. It then times a short click on a second
    // voice of the same mixer while the lesson voice keeps playing.
    if (const int trials = cli.value("latency").toInt(); trials > 0) {
        // A new lesson file, then a short interface sound while the lesson plays.
        const QStringList lessons{lesson.pathFor("mp3"), lesson.pathFor("wav"),
                                  lesson.pathFor("wmv")};
        std::printf("\nfirst sound after opening a lesson file (%d trials, ms)\n  %s\n", trials,
                    qPrintable(firstSound(*engine, lessons, trials).line()));
        const QString click = QDir(folder).filePath("click.wav");
        QProcess::execute("sox", {"-n", "-r", "44100", "-c", "1", "-b", "16", click, "synth",
                                  "0.08", "sine", "2000"});
        auto sounds = mixer.createVoice();
        // A sentence window of 0 to 1000 s keeps the lesson playing through all the click trials.
        player.setSentenceTimes(0, 1000);
        player.VoiceSetPosition();
        player.VoicePlay();
        std::printf("interface sound after its key, the lesson playing (%d trials, ms)\n  %s\n",
                    trials, qPrintable(firstSound(*sounds, {click}, trials).line()));
        player.VoicePause();
        std::fflush(stdout);
    }
    // Each file is measured at rate 1 as a reference and then at 0.5 and 2.0. Each figure is
    // printed with its ratio to the rate-1 value, so length can be read against 1/rate and pitch
    // against 1.
    if (cli.isSet("stretch")) {
        // A tone, and speech when flite is there.
        const QString tone = QDir(folder).filePath("tone440.wav");
        QProcess::execute("sox", {"-n", "-r", "44100", "-c", "1", "-b", "16", tone, "synth", "3",
                                  "sine", "440", "vol", "0.5"});
        QStringList files{tone};
        const QString speech = QDir(folder).filePath("speech.wav");
        if (QProcess::execute("flite", {"-t",
                                        "Every sentence is heard exactly from its start to its "
                                        "end, at once and without holes.",
                                        "-o", speech}) == 0)
            files << speech;
        std::printf("\nlength and pitch through the engine (no device)\n");
        for (const QString& file : files) {
            const bool isTone = file == tone;
            // The tone is measured from 0.5 to 2.5 s of its 3 s, and the speech over its first 4
            // s.
            const double from = isTone ? 0.5 : 0.0;
            const double to = isTone ? 2.5 : 4.0;
            const auto normal = StretchCheck::measure(file, from, to, 1.0);
            for (double rate : {0.5, 2.0}) {
                const auto f = StretchCheck::measure(file, from, to, rate);
                std::printf("  %-6s rate %.1f: %.0f frames (%.4f x of rate 1), audible %.3f s "
                            "(%.4f x), pitch %.1f Hz (%.4f x)\n",
                            isTone ? "tone" : "speech", rate, f.frames, f.frames / normal.frames,
                            f.audibleSeconds, f.audibleSeconds / normal.audibleSeconds, f.pitchHz,
                            f.pitchHz / normal.pitchHz);
            }
        }
        std::fflush(stdout);
    }
    // Makes 1-minute and 60-minute swept-sine files, then plays 20 s from 25 s before the end, so
    // each figure follows a seek deep into the file.
    if (cli.isSet("memory")) {
        std::printf("\nresident memory after playing 20 s near the end (MB)\n");
        for (int minutes : {1, 60}) {
            const QString file = QDir(folder).filePath(QString("long%1.mp3").arg(minutes));
            QProcess::execute("sox", {"-n", "-r", "22050", "-c", "1", file, "synth",
                                      QString::number(minutes * 60), "sine", "300-900"});
            std::printf("  %2d-minute lesson: %.1f\n", minutes,
                        StretchCheck::residentAfterPlaying(file, minutes * 60 - 25, 20));
        }
        std::fflush(stdout);
    }
    // The voice is released while the server still runs. Then the spinning threads are joined and
    // the server is stopped. The exit code is 1 if any run reported an error.
    engine.reset();
    busy.reset();
    pulse.stop();
    return failures ? 1 : 0;
}
