// What a learner gets from a click on the words of ordinary English prose,
// with the demo course's own dictionary and with the generated one in the
// program folder, measured in the same run:
// - coverage: word tokens whose click shows a Chinese meaning (directly, by
//   the ending candidates or by an irregular form), and of those, how many
//   show IPA;
// - the time of one click's lookup, 95th percentile;
// - click to first sound of a word without a recording (speech made for it).
//
// The texts are in the public domain: the opening of chapter I of Lewis
// Carroll's "Alice's Adventures in Wonderland" (1865, alice-chapter1.txt) and
// of chapter 1 of Jane Austen's "Pride and Prejudice" (1813,
// pride-and-prejudice-chapter1.txt), which has more names in it.
#include "Dictionary.h"
#include "SentenceTokens.h"
#include "TextFileStore.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#ifdef SPOKEN_BENCH_SPEECH
#include "AudioEngine.h"
#include "WordPlayer.h"
#include "WordSound.h"
#include "WordSpeech.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#endif

namespace {

using Clock = std::chrono::steady_clock;

QString benchText(const char* name) {
    QFile f(QStringLiteral(SPOKEN_BENCH_TEXTS "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

bool hasHan(QStringView s) {
    for (QChar c : s)
        if (c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF) return true;
    return false;
}

// IPA, not the look-alike letters GBK-only dictionaries use ("'mo:rnIη").
bool isIpa(const QString& phonetic) {
    static const QString symbols = QStringLiteral("ɑæɐɒɔəɚɛɜɝɪʊʌθðŋʃʒɡɹɾʔɫˈˌː ");
    if (phonetic.isEmpty()) return false;
    for (QChar c : phonetic)
        if (!(c >= u'a' && c <= u'z') && !symbols.contains(c)) return false;
    return true;
}

struct Coverage {
    int tokens = 0;
    int chinese = 0;
    int ipa = 0;
    double p95Micros = 0;
    double maxMicros = 0;
    QStringList missing;
};

// The clicks a learner can make on the text, as the word strip builds them.
QStringList clicksOf(const QString& text, const QString& phraseList, QList<int>* weights) {
    QStringList clicks;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        QList<StripToken> tokens = classifyTokens(tokenizeSentence(line));
        mergePhrases(tokens, phraseList);
        for (const StripToken& t : tokens) {
            if (!t.clickable || t.hidden) continue;
            clicks << t.caption;
            // A merged phrase stands for its two word tokens.
            weights->append(t.caption.contains(u' ') ? 2 : 1);
        }
    }
    return clicks;
}

Coverage measure(const QString& dictionaryText, const QString& phraseList, const QString& text) {
    Coverage c;
    Dictionary d(dictionaryText);
    d.buildIndex();
    QList<int> weights;
    const QStringList clicks = clicksOf(text, phraseList, &weights);
    std::vector<double> times;
    for (int pass = 0; pass < 20; ++pass) {
        for (qsizetype i = 0; i < clicks.size(); ++i) {
            const auto start = Clock::now();
            const WordLookup w = LookUpWord(d, clicks[i]);
            times.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            if (pass > 0) continue;
            c.tokens += weights[i];
            QString meaning = w.meaning;
            if (w.found && !meaning.startsWith(kEnglishSenseMark) && hasHan(meaning)) {
                c.chinese += weights[i];
                if (isIpa(w.phonetic)) c.ipa += weights[i];
            } else if (!c.missing.contains(clicks[i])) {
                c.missing << clicks[i];
            }
        }
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        c.p95Micros = times[size_t(double(times.size() - 1) * 0.95)];
        c.maxMicros = times.back();
    }
    return c;
}

void report(const char* name, const Coverage& c) {
    std::printf("%-22s %5d tokens, %5.1f %% with Chinese, %5.1f %% of those with IPA, "
                "lookup p95 %.1f us (max %.1f us)\n",
                name, c.tokens, c.tokens ? 100.0 * c.chinese / c.tokens : 0.0,
                c.chinese ? 100.0 * c.ipa / c.chinese : 0.0, c.p95Micros, c.maxMicros);
    if (!c.missing.isEmpty())
        std::printf("  without Chinese: %s\n", qPrintable(c.missing.mid(0, 40).join(u' ')));
}

#ifdef SPOKEN_BENCH_SPEECH
// Notes when the player is told to play: the moment the click's sound starts
// on the engine's side.
class TimingEngine : public AudioEngine {
public:
    Clock::time_point played;
    void open(const QString&) override {}
    void close() override {}
    void play() override { played = Clock::now(); }
    void pause() override {}
    void seek(double) override {}
    double position() const override { return 0; }
    bool isPlaying() const override { return false; }
    bool hasFile() const override { return true; }
    void setRate(double) override {}
    void setVolume(int) override {}
};

// A click on a word without a recording, as the word panel handles it:
// choose the sound, have its speech made off the GUI thread, play it.
void measureSpeech() {
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    TimingEngine engine;
    WordPlayer player(&engine);
    WordSpeech speech(createEspeakSynthesiser());
    const char* const words[] = {
        "rabbit",       "waistcoat", "curiosity", "marmalade",  "cupboard", "latitude", "longitude",
        "tunnel",       "daisy",     "hedge",     "remarkable", "pleasure", "sister",   "pictures",
        "conversation", "distance",  "knowledge", "practice",   "centre",   "thousand"};
    std::vector<double> times;
    double cold = 0;
    bool first = true;
    for (const char* w : words) {
        const WordSound sound = chooseWordSound(folder, QString::fromLatin1(w));
        QEventLoop loop;
        QObject::connect(&speech, &WordSpeech::ready, &loop, [&](const QString& path) {
            player.play(path);
            loop.quit();
        });
        QObject::connect(&speech, &WordSpeech::failed, &loop, &QEventLoop::quit);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        engine.played = {};
        const auto click = Clock::now();
        speech.request(QString::fromLatin1(w), sound.synthesised);
        loop.exec();
        if (engine.played == Clock::time_point{}) {
            std::printf("speech: no sound for %s\n", w);
            return;
        }
        const double ms = std::chrono::duration<double, std::milli>(engine.played - click).count();
        if (first) {
            cold = ms; // includes starting espeak-ng
            first = false;
        } else {
            times.push_back(ms);
        }
    }
    std::sort(times.begin(), times.end());
    std::printf(
        "click to first sound of a synthesised word: first click %.1f ms (starts espeak-ng), "
        "then median %.1f ms, p95 %.1f ms, max %.1f ms over %zu words\n",
        cold, times[times.size() / 2], times[size_t(double(times.size() - 1) * 0.95)], times.back(),
        times.size());
}
#endif

} // namespace

void reportText(const QString& text, const char* title, const QString& lib, const QString& phrases);

// Prints the figures; called from main before the microbenchmarks.
void reportCoverage(int argc, char** argv) {
    const QString app = QStringLiteral(SPOKEN_APP_DIR);
    const QString lib = TextFileStore::Load(app + "/Lib.dll").value_or(QString());
    const QString phrases = TextFileStore::Load(app + "/wg.dll").value_or(QString());
    const struct {
        const char* file;
        const char* title;
    } texts[] = {
        {"alice-chapter1.txt",
         "Lewis Carroll, Alice's Adventures in Wonderland (1865), chapter I, opening"},
        {"pride-and-prejudice-chapter1.txt",
         "Jane Austen, Pride and Prejudice (1813), chapter 1, opening"},
    };
    for (const auto& t : texts)
        reportText(benchText(t.file), t.title, lib, phrases);
#ifdef SPOKEN_BENCH_SPEECH
    QCoreApplication qtApp(argc, argv);
    measureSpeech();
#else
    (void)argc;
    (void)argv;
#endif
}

void reportText(const QString& text, const char* title, const QString& lib,
                const QString& phrases) {
    if (text.isEmpty() || lib.isEmpty()) {
        std::printf("coverage: no text or no Lib.dll; build the program folder first\n");
        return;
    }
    std::printf("coverage text: %s\n", title);
    // The demo course's own dictionary is the part before the generated one.
    const qsizetype generated = lib.indexOf(QStringLiteral("$-sources-["));
    const QString demo = generated >= 0 ? lib.left(generated) + u'$' : lib;
    QString demoPhrases;
    for (const QString& p : phrases.split(u'$', Qt::SkipEmptyParts))
        if (demo.contains(u'$' + p + u'[', Qt::CaseInsensitive)) demoPhrases += u'$' + p;
    if (!demoPhrases.isEmpty()) demoPhrases += u'$';
    report("demo dictionary:", measure(demo, demoPhrases, text));
    if (generated >= 0)
        report("generated dictionary:", measure(lib, phrases, text));
    else
        std::printf("generated dictionary: not built (coursekit dict build)\n");
}
