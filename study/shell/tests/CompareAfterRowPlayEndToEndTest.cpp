// Starts the real program under a virtual display with a private PulseAudio
// server and listens to what it plays: after a row played in 全文浏览, a
// switch to 跟读对比 and a press of 标准发音 must sound the sentence the
// compare panel shows, not the row. Each sentence of the lesson is a tone of
// its own pitch, so the recording of the server's speakers tells which one
// was played.
#include "TestCourse.h"
#include "WavFile.h"
#include "XvfbRun.h"

#include <QLabel>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace {

constexpr int kRate = 44100;
constexpr int kSentences = 12;
constexpr int kRow = 9;

// Sentence i lies at i .. i + 0.5 s; the whole second from i has its pitch.
double pitchOf(int sentence) {
    return 300.0 + 100.0 * sentence;
}

bool haveSoundTools() {
    for (const char* tool : {"pulseaudio", "parec", "lame"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) return false;
    return true;
}

// The lesson's sound: a low lead-in, then one second of tone per sentence.
bool writeToneLesson(const QString& wav) {
    WavFile::Pcm pcm;
    pcm.sampleRate = kRate;
    pcm.channels = 1;
    const int seconds = kSentences + 2;
    pcm.samples.resize(qsizetype(seconds) * kRate * 2);
    auto* out = reinterpret_cast<qint16*>(pcm.samples.data());
    for (int sec = 0; sec < seconds; ++sec) {
        const double hz = sec >= 1 && sec <= kSentences ? pitchOf(sec) : 150.0;
        for (int i = 0; i < kRate; ++i)
            out[sec * kRate + i] = qint16(12000 * std::sin(2 * M_PI * hz * i / kRate));
    }
    return WavFile::write(wav, pcm);
}

// Share of the block's energy that lies at `hz` (Goertzel; 1 for a pure tone).
double shareAt(const qint16* s, qsizetype n, double hz) {
    double energy = 0, q1 = 0, q2 = 0;
    const double coeff = 2 * std::cos(2 * M_PI * hz / kRate);
    for (qsizetype i = 0; i < n; ++i) {
        energy += double(s[i]) * s[i];
        const double q0 = coeff * q1 - q2 + s[i];
        q2 = q1;
        q1 = q0;
    }
    const double power = q1 * q1 + q2 * q2 - coeff * q1 * q2;
    return energy > 0 ? 2 * power / (double(n) * energy) : 0;
}

// The sentences heard in the raw recording (mono s16le), block by block:
// the pitch that carries most of each loud 50 ms block.
QList<int> sentencesHeard(const QByteArray& raw) {
    QList<int> heard;
    const auto* s = reinterpret_cast<const qint16*>(raw.constData());
    const qsizetype n = raw.size() / 2, block = kRate / 20;
    for (qsizetype at = 0; at + block <= n; at += block) {
        double energy = 0;
        for (qsizetype i = 0; i < block; ++i)
            energy += double(s[at + i]) * s[at + i];
        if (std::sqrt(energy / block) < 2000) continue;
        int best = 0;
        double bestShare = 0.5;
        for (int k = 1; k <= kSentences; ++k) {
            const double share = shareAt(s + at, block, pitchOf(k));
            if (share > bestShare) {
                bestShare = share;
                best = k;
            }
        }
        if (best && (heard.isEmpty() || heard.back() != best)) heard << best;
    }
    return heard;
}

// Where to click a control, in the window's own pixels: the same window
// started in this process on the same course lays out the same.
QString clickAt(const Window& w, const QString& name) {
    const QWidget* widget = w.named(name);
    if (!widget) return {};
    const QPoint p = widget->mapTo(w.form.get(), widget->rect().center());
    return QString("xdotool mousemove --window \"$win\" %1 %2 click 1\n").arg(p.x()).arg(p.y());
}

TEST(CompareAfterRowPlayEndToEnd, StandardPronunciationPlaysTheShownSentenceNotTheRow) {
    if (!haveXvfbTools()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    if (!haveSoundTools()) GTEST_SKIP() << "pulseaudio, parec or lame is not installed";
    TestCourse course;
    course.write("\\SETTING\\set.dat",
                 QString::fromUtf8("0\\1\\1\\1\\0\\1\\0\\1\\0\\新英语900句\\60\\"));
    course.write("\\book\\" + course.book + "\\1.dat", TestCourse::lesson(1, kSentences));
    const QString wav = course.dir.filePath("tones.wav");
    ASSERT_TRUE(writeToneLesson(wav));
    ASSERT_EQ(QProcess::execute("lame", {"--quiet", "-b", "128", wav,
                                         course.path("\\Sound\\" + course.book + "\\1.mp3")}),
              0);
    const QString program = course.dir.filePath("spoken");
    ASSERT_TRUE(installSpoken(program));

    // The same steps in this process, on a fake engine, give the places to
    // click and the sentence the compare panel then shows.
    Window w(course);
    const QString wholeText = clickAt(w, "Label14_2"), compare = clickAt(w, "Label14_5"),
                  row = clickAt(w, QString("Label6_%1").arg(kRow)),
                  standard = clickAt(w, "Command11");
    ASSERT_FALSE(wholeText.isEmpty() || compare.isEmpty() || row.isEmpty() || standard.isEmpty());
    QTest::mouseClick(w.named("Label14_2"), Qt::LeftButton);
    QWidget* rowText = w.named(QString("Label6_%1").arg(kRow));
    ASSERT_TRUE(QRect(QPoint(), w.form->size())
                    .contains(rowText->mapTo(w.form.get(), rowText->rect().center())))
        << "row " << kRow << " is not on screen without scrolling";
    QTest::mouseClick(rowText, Qt::LeftButton);
    QTest::mouseClick(w.named("Label14_5"), Qt::LeftButton);
    const auto shownText = w.named<QLabel>("Label10")->text();
    const auto match = QRegularExpression("^L1 sentence (\\d+)\\.$").match(shownText);
    ASSERT_TRUE(match.hasMatch()) << shownText.toStdString();
    const int shown = match.captured(1).toInt();
    ASSERT_NE(shown, kRow);

    // The servers live in a folder of the test's own; everything started is
    // ended by its process id. The row's play is heard out before the
    // switch; the recording covers only 标准发音.
    const QString sound = course.dir.filePath("pulse");
    QDir().mkpath(sound + "/run");
    const QString raw = course.dir.filePath("heard.raw");
    const QString steps = QString(R"(
pa=%1
export HOME=$pa XDG_RUNTIME_DIR=$pa/run PULSE_RUNTIME_PATH=$pa/run PULSE_STATE_PATH=$pa
printf 'autospawn = no\n' > $pa/client.conf
export PULSE_CLIENTCONFIG=$pa/client.conf PULSE_SERVER=unix:$pa/run/native
printf 'load-module module-native-protocol-unix socket=%s auth-anonymous=1\nload-module module-null-sink sink_name=speakers rate=44100\nset-default-sink speakers\n' "$pa/run/native" > $pa/server.pa
pulseaudio -n -F $pa/server.pa --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  --system=no --disallow-exit --realtime=no --high-priority=no > $pa/server.log 2>&1 &
pulse=$!
trap 'kill $pulse 2>/dev/null; [ -n "${rec:-}" ] && kill $rec 2>/dev/null' EXIT
wait_until "the sound server's socket" test -S $pa/run/native
"$1" &
pid=$!
wait_for_window Lingotra
focus "$win" "the main window"
%2sleep 0.5
%3sleep 2
%4sleep 0.5
parec --device=speakers.monitor --format=s16le --rate=44100 --channels=1 \
  --latency-msec=30 > %6 &
rec=$!
sleep 1
%5sleep 2.5
kill $rec; wait $rec 2>/dev/null || true
rec=
eval $(xdotool getwindowgeometry --shell "$win")
xdotool mousemove --window "$win" $((WIDTH - 28 + 9)) 12 click 1
wait_until "the program to end after its close button" program_ended
set +e
wait "$pid"
)")
                              .arg(sound, wholeText, row, compare, standard, raw);
    const XvfbResult run = runScriptUnderXvfb(program, "set -e\n" + steps, 3700, 110000);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();

    QFile f(raw);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<int> heard = sentencesHeard(f.readAll());
    QStringList said;
    for (int s : heard)
        said << QString::number(s);
    EXPECT_EQ(heard, QList<int>{shown}) << "shown sentence " << shown << ", row " << kRow
                                        << ", heard: " << said.join(", ").toStdString();
}

} // namespace
