// Transcript alignment against read speech with known sentence edges (flite
// voices, see Material.h), and the time and memory of a 30-minute import.
//
//   bench_alignment                 accuracy table + alignment speed
//   bench_alignment --long          also the 30-minute import through coursekit
#include "Aligner.h"
#include "Material.h"
#include "Pauses.h"
#include "Scoring.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

namespace {

// A set of material options with the label the accuracy table prints for its row.
struct Condition {
    const char* name;
    MaterialOptions options;
};

// One options object is changed step by step, so each row keeps the fields earlier rows set unless
// it resets them: the short-pause row puts introSeconds and unrelatedSentences back to 0, and all
// five keep 40 sentences. Seeds run from 11 to 15.
QList<Condition> conditions() {
    QList<Condition> list;
    MaterialOptions o;
    o.sentences = 40;
    o.seed = 11;
    list.append({"plain, pauses 0.1-1.5 s", o});
    o.seed = 12;
    o.introSeconds = 8;
    list.append({"8 s music intro", o});
    o.seed = 13;
    o.introSeconds = 5;
    o.unrelatedSentences = 2;
    list.append({"music + 2 unrelated sentences", o});
    o.seed = 14;
    o.introSeconds = 0;
    o.unrelatedSentences = 0;
    o.minPause = 0.1;
    o.maxPause = 0.25;
    list.append({"short pauses 0.1-0.25 s", o});
    o.seed = 15;
    o.minPause = 1.5;
    o.maxPause = 4.0;
    list.append({"long pauses 1.5-4 s", o});
    return list;
}

// The median and the worst mean of five in a row of distance / chance.
QString ratioProfile(const Alignment& a) {
    std::vector<float> r;
    for (const AlignedSpan& s : a.spans)
        r.push_back(s.cost / s.chance);
    float worst = 0;
    // Windows start at 0 up to size minus 5, so 7 ratios give windows at 0, 1 and 2; with fewer
    // than 5 no window runs and the worst run stays 0.
    for (size_t i = 0; i + 5 <= r.size(); ++i)
        worst = std::max(worst, (r[i] + r[i + 1] + r[i + 2] + r[i + 3] + r[i + 4]) / 5);
    // The median is element size / 2 of a sorted copy, the upper middle for an even count: of 4
    // ratios it is the third.
    std::vector<float> sorted = r;
    std::sort(sorted.begin(), sorted.end());
    return QStringLiteral("ratio median %1, worst run %2, max %3")
        .arg(sorted[sorted.size() / 2], 0, 'f', 3)
        .arg(worst, 0, 'f', 3)
        .arg(sorted.back(), 0, 'f', 3);
}

QList<FoundSpan> spansOf(const std::vector<TimeSpan>& spans) {
    QList<FoundSpan> out;
    for (const TimeSpan& s : spans)
        out.append({s.start, s.end});
    return out;
}

void printScore(const char* what, const EdgeScore& s) {
    std::printf("  %-32s %4d edges  mean %6.1f ms  max %7.1f ms  >100 ms %5.2f %%  cuts %d\n", what,
                s.boundaries, s.meanErrorMs, s.maxErrorMs, s.over100Percent(), s.cuts);
}

// Returns 1 only when material cannot be made, which stops main before the benchmarks; a refused
// alignment still returns 0.
int accuracyTable() {
    QList<FoundSpan> allRaw, allSnapped;
    QList<TrueSpan> allTruth;
    EdgeScore total;
    std::printf("Transcript alignment, flite voices (slt, rms, awb, kal16), rates 0.8-1.3, "
                "noise 30 dB below speech\n");
    for (const Condition& c : conditions()) {
        const Material m = makeMaterial(c.options);
        if (!m.ok) {
            std::printf("material: %s\n", qPrintable(m.error));
            return 1;
        }
        // The clock covers alignment, the pause map and snapping, not making the material.
        QElapsedTimer clock;
        clock.start();
        const Alignment a = alignText(m.samples, 0, m.samples.size(), m.sentences);
        const PauseMap pauses(m.samples, m.sampleRate);
        std::vector<TimeSpan> raw;
        for (const AlignedSpan& s : a.spans)
            raw.push_back({s.start, s.end});
        const std::vector<TimeSpan> snapped = snapSpans(raw, pauses);
        const double seconds = clock.elapsed() / 1000.0;
        float worst = 0, sum = 0;
        for (const AlignedSpan& s : a.spans) {
            worst = std::max(worst, s.cost);
            sum += s.cost;
        }
        if (qEnvironmentVariableIsSet("ALIGNMENT_DETAIL"))
            std::printf("  mean sentence cost %.2f, %s\n", sum / float(a.spans.size()),
                        qPrintable(ratioProfile(a)));
        std::printf("%s: %.0f s of audio, %d sentences, aligned in %.2f s, distance ratio median "
                    "%.2f, worst distance %.2f, worst run of ratios %.2f%s\n",
                    c.name, m.seconds(), int(m.sentences.size()), seconds, a.medianRatio, worst,
                    a.worstRunRatio, a.brokenAt >= 0 ? " (reported as not matching!)" : "");
        // Both edge sets are scored against the same truth, so the two lines show what snapping to
        // the pauses changes.
        printScore("warped (before the pauses)", scoreEdges(spansOf(raw), m.truth));
        printScore("on the pauses", scoreEdges(spansOf(snapped), m.truth));
        // With ALIGNMENT_DETAIL set, a sentence is printed when its snapped start or end is over
        // 30 ms from the truth, with its warped errors and the true gap before it, 0 for the first
        // sentence.
        if (qEnvironmentVariableIsSet("ALIGNMENT_DETAIL"))
            for (qsizetype i = 0; i < m.truth.size(); ++i) {
                const double ds = (snapped[size_t(i)].start - m.truth[i].start) * 1000;
                const double de = (snapped[size_t(i)].end - m.truth[i].end) * 1000;
                if (std::abs(ds) > 30 || std::abs(de) > 30)
                    std::printf("    sentence %d: start %+.0f end %+.0f (warped %+.0f %+.0f) gap "
                                "before %.0f ms %s\n",
                                int(i + 1), ds, de,
                                (raw[size_t(i)].start - m.truth[i].start) * 1000,
                                (raw[size_t(i)].end - m.truth[i].end) * 1000,
                                i ? (m.truth[i].start - m.truth[i - 1].end) * 1000 : 0.0,
                                qPrintable(m.sentences[i]));
                // This loop is outside the 30 ms test, so it runs for every sentence: it lists
                // each pause overlapping the span from 1.5 s before to 0.5 s after the true start,
                // in ms from that start.
                for (const Pause& p : pauses.pauses())
                    if (p.end > m.truth[i].start - 1.5 && p.begin < m.truth[i].start + 0.5)
                        std::printf("      pause %+.0f .. %+.0f ms\n",
                                    (p.begin - m.truth[i].start) * 1000,
                                    (p.end - m.truth[i].start) * 1000);
            }
        // Times in one list across recordings: offset each recording far apart.
        const double offset = 100000.0 * double(allTruth.size() + 1);
        for (qsizetype i = 0; i < m.truth.size(); ++i) {
            allTruth.append({m.truth[i].start + offset, m.truth[i].end + offset});
            allRaw.append({raw[size_t(i)].start + offset, raw[size_t(i)].end + offset});
            allSnapped.append({snapped[size_t(i)].start + offset, snapped[size_t(i)].end + offset});
        }
    }
    std::printf("All recordings:\n");
    printScore("warped (before the pauses)", scoreEdges(allRaw, allTruth));
    printScore("on the pauses", scoreEdges(allSnapped, allTruth));

    // A transcript that is not this recording's must be refused.
    MaterialOptions other;
    other.sentences = 20;
    other.seed = 21;
    const Material m = makeMaterial(other);
    const QStringList wrong = otherSentences(20);
    const Alignment a = alignText(m.samples, 0, m.samples.size(), wrong);
    if (qEnvironmentVariableIsSet("ALIGNMENT_DETAIL"))
        for (const AlignedSpan& s : a.spans)
            std::printf("  wrong-text sentence cost %.2f\n", s.cost);
    if (qEnvironmentVariableIsSet("ALIGNMENT_DETAIL"))
        std::printf("  another text: %s\n", qPrintable(ratioProfile(a)));
    std::printf("Another text against the recording: %s (first bad sentence %d, median %.2f)\n",
                a.brokenAt >= 0 ? "refused" : "NOT refused", a.brokenAt + 1, a.medianRatio);
    // The right text for the first half, another recording's for the rest.
    QStringList half = m.sentences.mid(0, 10) + otherSentences(10);
    const Alignment b = alignText(m.samples, 0, m.samples.size(), half);
    if (qEnvironmentVariableIsSet("ALIGNMENT_DETAIL"))
        std::printf("  half another text: %s\n", qPrintable(ratioProfile(b)));
    std::printf("Right text, then another from sentence 11: %s (first bad sentence %d, median "
                "%.2f, worst run %.2f)\n",
                b.brokenAt >= 0 ? "refused" : "NOT refused", b.brokenAt + 1, b.medianRatio,
                b.worstRunRatio);
    return 0;
}

// Aligning 5 minutes of speech.
void BM_AlignFiveMinutes(benchmark::State& state) {
    MaterialOptions o;
    o.sentences = 75;
    o.seed = 31;
    const Material m = makeMaterial(o);
    for (auto _ : state) {
        const Alignment a = alignText(m.samples, 0, m.samples.size(), m.sentences);
        benchmark::DoNotOptimize(a.spans.size());
    }
    state.counters["audio_s"] = m.seconds();
}
BENCHMARK(BM_AlignFiveMinutes)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole 30-minute import, as a learner runs it: wall time and peak memory.
int longImport() {
    MaterialOptions o;
    o.sentences = 450;
    o.seed = 41;
    o.introSeconds = 10;
    std::printf("Making 30 minutes of material (flite clips are cached)...\n");
    const Material m = makeMaterial(o);
    if (!m.ok) return 1;
    // With ALIGNMENT_DETAIL set, the material is also aligned here to print each run of three
    // consecutive sentence costs whose mean is above 3.2, numbered from 1.
    if (qEnvironmentVariableIsSet("ALIGNMENT_DETAIL")) {
        const Alignment a = alignText(m.samples, 0, m.samples.size(), m.sentences);
        std::vector<float> costs;
        for (const AlignedSpan& s : a.spans)
            costs.push_back(s.cost);
        for (size_t i = 0; i + 3 <= costs.size(); ++i) {
            const float run = (costs[i] + costs[i + 1] + costs[i + 2]) / 3;
            if (run > 3.2f) std::printf("  run at %zu: %.2f\n", i + 1, run);
        }
        std::printf("  %s\n", qPrintable(ratioProfile(a)));
        // Sorting comes after the run scan, which needs span order; for 450 costs the median is
        // element 225 and the 90 % figure element 405.
        std::sort(costs.begin(), costs.end());
        std::printf("  sentence costs: median %.2f, 90%% %.2f, max %.2f; worst run %.2f%s\n",
                    costs[costs.size() / 2], costs[costs.size() * 9 / 10], costs.back(),
                    a.worstRunRatio, a.brokenAt >= 0 ? " (refused!)" : "");
    }
    QTemporaryDir dir;
    const QString wav = dir.filePath("long.wav");
    const QString mp3 = dir.filePath("long.mp3");
    const QString text = dir.filePath("long.txt");
    writeMaterialWav(m, wav);
    QFile t(text);
    t.open(QIODevice::WriteOnly);
    // One sentence per line, UTF-8, as the import's transcript.
    t.write(m.sentences.join(u'\n').toUtf8());
    t.close();
    QProcess::execute("ffmpeg", {"-loglevel", "error", "-y", "-i", wav, "-b:a", "64k", mp3});
    // Each input goes into its own folder, app-mp3 then app-wav, and the clock covers the whole
    // coursekit process, waited on without a time limit.
    for (const QString& audio : {mp3, wav}) {
        const QString folder = dir.filePath("app-" + QFileInfo(audio).suffix());
        QDir().mkpath(folder);
        QElapsedTimer clock;
        clock.start();
        QProcess import;
        import.start(COURSEKIT_PATH, {"import", folder, "--book", "Long", "--audio", audio,
                                      "--transcript", text, "--title", "long"});
        import.waitForFinished(-1);
        const double seconds = clock.elapsed() / 1000.0;
        const QString err = QString::fromLocal8Bit(import.readAllStandardError());
        std::printf("30-minute import (%s input, %.0f s of audio, %d sentences): %.1f s, exit %d: "
                    "%s %s",
                    qPrintable(QFileInfo(audio).suffix()), m.seconds(), int(m.sentences.size()),
                    seconds, import.exitCode(),
                    qPrintable(QString::fromLocal8Bit(import.readAllStandardOutput())),
                    qPrintable(err.split(u'\n', Qt::SkipEmptyParts)
                                   .mid(err.count(u'\n') > 3 ? err.count(u'\n') - 3 : 0)
                                   .join(u' ')));
        std::printf("\n");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool runLong = false;
    // --long is taken out; every other argument, after the program name, goes to the benchmark
    // library.
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--long") == 0)
            runLong = true;
        else
            rest.push_back(argv[i]);
    }
    // The accuracy table runs first, and a material failure ends the program with 1 before any
    // benchmark.
    if (accuracyTable() != 0) return 1;
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The long import runs after the benchmarks, and its result becomes the exit code.
    return runLong ? longImport() : 0;
}
