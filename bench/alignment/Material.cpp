/*
 * Builds read speech with known sentence edges: a music intro or half a second of silence, then
 * speech outside the text, then the text's sentences, each trimmed to its audible part and
 * followed by a silent pause, with white noise added last. Clips come from the external flite and
 * sox programs and are cached on disk, so later runs only decode them. One seeded mt19937 chooses
 * every voice, rate, pause and noise sample, so the same options give the same choices as long as
 * the order of its draws stays the same.
 */
#include "Material.h"

#include "AudioCoding.h"
#include "AudioDecode.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cmath>
#include <cstdio>
#include <random>

namespace {
constexpr int kRate = 22050;
constexpr double kAudible = 300; // what the truth counts as sound (about −40 dBFS)

// makeMaterial picks a voice with rng() % 4 on this list, so its order decides which voice each
// seed gets.
QStringList voices() {
    return {QStringLiteral("slt"), QStringLiteral("rms"), QStringLiteral("awb"),
            QStringLiteral("kal16")};
}

// One flite clip, cached by its text, voice and rate.
Samples fliteClip(const QString& text, const QString& voice, double stretch,
                  const QString& cacheDir, QString* error) {
    QDir().mkpath(cacheDir);
    // The key hashes the text, the voice and the rate printed to two decimals, so rates that
    // differ only past the second decimal share one file; makeMaterial passes rates already
    // rounded to two decimals.
    const QByteArray key =
        QCryptographicHash::hash(
            (text + u'|' + voice + u'|' + QString::number(stretch, 'f', 2)).toUtf8(),
            QCryptographicHash::Sha1)
            .toHex();
    const QString path = cacheDir + u'/' + QString::fromLatin1(key) + QStringLiteral(".wav");
    if (!QFile::exists(path)) {
        // Tests run side by side may make the same clip: each writes its own
        // file and the rename puts one of them in place whole.
        const QString part =
            path + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
        QProcess flite;
        flite.start(QStringLiteral("flite"),
                    {QStringLiteral("-voice"), voice, QStringLiteral("--setf"),
                     QStringLiteral("duration_stretch=%1").arg(stretch, 0, 'f', 2),
                     QStringLiteral("-t"), text, QStringLiteral("-o"), part});
        // On a failure, or after 60 s, the error is set and an empty clip is returned; callers
        // test the error string, not the clip.
        if (!flite.waitForFinished(60000) || flite.exitCode() != 0) {
            *error = QStringLiteral("flite failed: ") +
                     QString::fromLocal8Bit(flite.readAllStandardError());
            return {};
        }
        std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData());
    }
    // The error is only written on failure, so a caller that tests for a non-empty error needs it
    // empty beforehand.
    DecodedAudio audio = decodeAudioFile(path, kRate);
    if (!audio.ok) *error = audio.error;
    return audio.samples;
}

Samples musicIntro(double seconds, const QString& cacheDir, QString* error) {
    QDir().mkpath(cacheDir);
    const QString path = cacheDir + QStringLiteral("/intro-%1.wav").arg(seconds, 0, 'f', 1);
    if (!QFile::exists(path)) {
        // A plucked arpeggio with a soft pad under it, repeated.
        const QString part =
            path + QStringLiteral(".%1.part.wav").arg(QCoreApplication::applicationPid());
        QProcess sox;
        const double bar = 1.2;
        // synth makes one 1.2 s bar and repeat plays it that many more times, so the count is the
        // bars needed minus one: 8 s gives ceil(6.67) = 7 bars, repeats 6, 8.4 s that trim cuts to
        // 8 s. A negative count is raised to 0.
        const int repeats = std::max(0, int(std::ceil(seconds / bar)) - 1);
        sox.start(QStringLiteral("sox"), {QStringLiteral("-n"),     QStringLiteral("-r"),
                                          QString::number(kRate),   QStringLiteral("-b"),
                                          QStringLiteral("16"),     QStringLiteral("-c"),
                                          QStringLiteral("1"),      path,
                                          QStringLiteral("synth"),  QString::number(bar),
                                          QStringLiteral("pluck"),  QStringLiteral("C4"),
                                          QStringLiteral("pluck"),  QStringLiteral("E4"),
                                          QStringLiteral("pluck"),  QStringLiteral("G4"),
                                          QStringLiteral("sine"),   QStringLiteral("C3"),
                                          QStringLiteral("repeat"), QString::number(repeats),
                                          QStringLiteral("trim"),   QStringLiteral("0"),
                                          QString::number(seconds), QStringLiteral("vol"),
                                          QStringLiteral("0.5")});
        if (!sox.waitForFinished(60000) || sox.exitCode() != 0) {
            *error =
                QStringLiteral("sox failed: ") + QString::fromLocal8Bit(sox.readAllStandardError());
            return {};
        }
    }
    DecodedAudio audio = decodeAudioFile(path, kRate);
    if (!audio.ok) *error = audio.error;
    return audio.samples;
}

// The clip from its first to its last audible stretch: 5 ms whose RMS level is
// above about −40 dBFS. Single samples do not count: kal16 begins its clips
// with a click in a quiet lead-in that is no part of the speech.
Samples trimmed(const Samples& s) {
    // At 22050 Hz a frame is 110 samples, 5 ms, and a step of frame / 5 is 22 samples, about 1 ms.
    const size_t frame = size_t(kRate) / 200;
    const auto loud = [&](size_t from) {
        double sum = 0;
        // A window cut short by the clip's end is still divided by the full frame, so it reads
        // quieter than it is.
        for (size_t k = from; k < std::min(s.size(), from + frame); ++k)
            sum += double(s[k]) * s[k];
        return std::sqrt(sum / double(frame)) > kAudible;
    };
    size_t a = 0;
    // a stops at the first loud window; b moves back until the window just before it is loud, so
    // the last loud window is kept whole. A clip with no loud window keeps only its last few ms,
    // less than one frame.
    while (a + frame <= s.size() && !loud(a))
        a += frame / 5; // 1 ms steps
    size_t b = s.size();
    while (b > a + frame && !loud(b - frame))
        b -= frame / 5;
    return Samples(s.begin() + std::ptrdiff_t(a), s.begin() + std::ptrdiff_t(b));
}
} // namespace

// Each sentence is a question with chance 1 in 5, subject, verb and object with 1 in 5, and that
// plus a closing phrase with 3 in 5. Only a repeat of the sentence just before is skipped, so a
// sentence can come back later; a count of 0 gives an empty list.
QStringList inventSentences(int count, unsigned seed) {
    static const char* subjects[] = {"The old man",
                                     "My sister",
                                     "Our teacher",
                                     "The little dog",
                                     "Everyone in the village",
                                     "A young doctor",
                                     "The manager",
                                     "Her best friend",
                                     "The children",
                                     "Mr. Brown"};
    static const char* verbs[] = {"walked to", "looked at", "talked about", "waited for",
                                  "carried",   "painted",   "remembered",   "found",
                                  "bought",    "cleaned"};
    static const char* objects[] = {"the station",           "a bright red umbrella",
                                    "the kitchen table",     "an interesting letter",
                                    "the summer garden",     "a basket of apples",
                                    "the quiet river",       "his new bicycle",
                                    "the morning newspaper", "a small wooden box"};
    static const char* tails[] = {
        "before breakfast",    "in the rain",       "after the long meeting", "with great care",
        "on Sunday afternoon", "without a word",    "near the bridge",        "every single day",
        "late last night",     "for the first time"};
    static const char* questions[] = {"Could you tell me the way to the museum?",
                                      "Would you like another cup of tea?",
                                      "Where did you put the keys?",
                                      "How long have you lived here?",
                                      "What time does the last train leave?",
                                      "Why is the shop closed today?"};
    std::mt19937 rng(seed);
    const auto pick = [&rng](auto& list) {
        return QString::fromUtf8(list[rng() % (sizeof list / sizeof list[0])]);
    };
    QStringList out;
    while (out.size() < count) {
        const unsigned kind = rng() % 5;
        QString s;
        if (kind == 0)
            s = pick(questions);
        else if (kind == 1)
            s = pick(subjects) + u' ' + pick(verbs) + u' ' + pick(objects) + u'.';
        else
            s = pick(subjects) + u' ' + pick(verbs) + u' ' + pick(objects) + u' ' + pick(tails) +
                u'.';
        if (!out.isEmpty() && out.back() == s) continue;
        out.append(s);
    }
    return out;
}

// Twelve fixed sentences taken in turn: a count of 20 gives all twelve and then the first eight
// again.
QStringList otherSentences(int count) {
    static const char* list[] = {
        "Please switch off your phones before the concert begins.",
        "Heavy snow is expected in the northern mountains tonight.",
        "Several computer programs were updated during the weekend.",
        "She quickly solved the puzzle and smiled at everybody.",
        "Fresh vegetables are cheaper at the farmers market.",
        "Thousands of fans cheered when the final whistle blew.",
        "My grandfather fixes watches in a tiny workshop.",
        "Zebras and giraffes gathered around the muddy pool.",
        "Remember to lock every window when you leave.",
        "Jazz musicians often improvise long solos on stage.",
        "The pilot announced a short delay because of fog.",
        "Chemistry experiments require careful measurement.",
    };
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(QString::fromUtf8(list[i % 12]));
    return out;
}

Material makeMaterial(const MaterialOptions& o) {
    Material m;
    m.sampleRate = kRate;
    // A generator apart from inventSentences', which seeds with o.seed itself; it draws every
    // voice, rate, pause and noise sample in this function.
    std::mt19937 rng(o.seed * 7919u + 17u);
    std::uniform_real_distribution<double> pause(o.minPause, o.maxPause);
    std::uniform_real_distribution<double> stretch(0.8, 1.3);
    const QString cache =
        o.cacheDir.isEmpty() ? QDir::tempPath() + "/alignment-material" : o.cacheDir;

    // Speech starts half a second after the intro, or half a second (11025 samples) into the
    // recording without one.
    if (o.introSeconds > 0) {
        m.samples = musicIntro(o.introSeconds, cache, &m.error);
        if (!m.error.isEmpty()) return m;
        m.samples.resize(m.samples.size() + kRate / 2, 0);
    } else {
        m.samples.assign(size_t(kRate) / 2, 0);
    }
    // Speech not in the text: its own seed, the kal16 voice at rate 1.0 and a random pause after
    // each clip; it gets no truth span.
    const QStringList unrelated = inventSentences(o.unrelatedSentences, o.seed + 1000);
    for (const QString& text : unrelated) {
        const Samples clip = trimmed(fliteClip(text, "kal16", 1.0, cache, &m.error));
        if (!m.error.isEmpty()) return m;
        m.samples.insert(m.samples.end(), clip.begin(), clip.end());
        m.samples.resize(m.samples.size() + size_t(pause(rng) * kRate), 0);
    }
    m.sentences = inventSentences(o.sentences, o.seed);
    double speechEnergy = 0;
    size_t speechSamples = 0;
    for (qsizetype i = 0; i < m.sentences.size(); ++i) {
        const QString voice = voices()[int(rng() % 4)];
        // Rounded to two decimals, the rate matches the cache key's precision and is one of 51
        // values from 0.80 to 1.30.
        const double rate = std::round(stretch(rng) * 100) / 100;
        const Samples clip = trimmed(fliteClip(m.sentences[i], voice, rate, cache, &m.error));
        if (!m.error.isEmpty()) return m;
        // The truth is the sample position before and after the trimmed clip, in seconds, so it
        // spans just the audible part: 22050 samples before it give a start of 1.0 s.
        TrueSpan t;
        t.start = double(m.samples.size()) / kRate;
        m.samples.insert(m.samples.end(), clip.begin(), clip.end());
        t.end = double(m.samples.size()) / kRate;
        m.truth.append(t);
        // Only the text's sentences feed the speech level; the intro and unrelated speech do not.
        for (int16_t v : clip)
            speechEnergy += double(v) * v;
        speechSamples += clip.size();
        // The last sentence is followed by 1 s of silence instead of a random pause.
        const double gap = i + 1 < m.sentences.size() ? pause(rng) : 1.0;
        m.samples.resize(m.samples.size() + size_t(gap * kRate), 0);
    }
    // Sigma is the speech RMS scaled by 10^(noiseDb / 20): at -30 dB and an RMS of 3000 it is
    // about 95. Noise goes on every sample, intro and pauses included, clamped to 16 bits; a
    // noiseDb of 0 or above adds none.
    if (o.noiseDb < 0 && speechSamples > 0) {
        const double rms = std::sqrt(speechEnergy / double(speechSamples));
        const double sigma = rms * std::pow(10.0, o.noiseDb / 20.0);
        std::normal_distribution<double> noise(0.0, sigma);
        for (int16_t& v : m.samples)
            v = int16_t(std::clamp(std::lround(v + noise(rng)), -32768L, 32767L));
    }
    // ok is set only here; each earlier return leaves it false with the error filled in.
    m.ok = true;
    return m;
}

bool writeMaterialWav(const Material& material, const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(encodeWav(material.samples, material.sampleRate)) > 0;
}
