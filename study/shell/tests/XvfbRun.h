#pragma once

// Runs the real study window under a virtual display and drives it with
// xdotool: the program is started, the test's steps run once its window is
// up and focused, and then the window is closed with its own close button.
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

inline bool haveXvfbTools() {
    return !QStandardPaths::findExecutable("xvfb-run").isEmpty() &&
           !QStandardPaths::findExecutable("xdotool").isEmpty();
}

struct XvfbResult {
    bool finished = false;
    int exitCode = -1;
    QString output;
};

// Runs a bash `script` under its own virtual display with the program as
// "$1". `displayBase` keeps tests that ctest runs side by side on different
// displays.
inline XvfbResult runScriptUnderXvfb(const QString& program, const QString& script, int displayBase,
                                     int timeoutMs) {
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    run.setProcessEnvironment(env);
    const QString firstDisplay =
        QString::number(displayBase + QCoreApplication::applicationPid() % 3000);
    run.start("xvfb-run", {"-a", "-n", firstDisplay, "-s", "-screen 0 1280x800x24 -dpi 96", "bash",
                           "-c", script, "e2e", program});
    XvfbResult result;
    result.finished = run.waitForFinished(timeoutMs);
    result.exitCode = run.exitCode();
    result.output = QString::fromLocal8Bit(run.readAll());
    return result;
}

// `steps` is bash run with "$win" set to the window id and "$pid" to the
// program's process.
inline XvfbResult runSpokenUnderXvfb(const QString& program, const QString& steps, int displayBase,
                                     int timeoutMs) {
    const QString script = QStringLiteral(R"(
set -e
"$1" &
pid=$!
for i in $(seq 1 100); do
  win=$(xdotool search --name '^Lingotra$' 2>/dev/null | head -n1) && [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { kill $pid; exit 3; }
sleep 1
xdotool windowfocus --sync "$win" || true
%1
# Close button Command17(0): Left = W - 420 twips, 60 twips down.
eval $(xdotool getwindowgeometry --shell "$win")
xdotool mousemove --window "$win" $((WIDTH - 28 + 9)) 12 click 1
for i in $(seq 1 50); do kill -0 $pid 2>/dev/null || exit 0; sleep 0.1; done
kill $pid; exit 4
)")
                               .arg(steps);
    return runScriptUnderXvfb(program, script, displayBase, timeoutMs);
}

// Waits for a window titled `title` (a notice "提示"), then sends SIGTERM
// as a session's logout does. Exit status 0 when the program has ended
// within three seconds; 5 when a process was left behind; 3 when the
// notice never came. `before` is bash run first, with "$win" the main window.
inline XvfbResult signalDuringNoticeUnderXvfb(const QString& program, const QString& title,
                                              const QString& before, int displayBase) {
    const QString script = QStringLiteral(R"(
"$1" &
pid=$!
for i in $(seq 1 100); do
  win=$(xdotool search --name '^Lingotra$' 2>/dev/null | head -n1) && [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { kill $pid; exit 3; }
%1
for i in $(seq 1 150); do
  xdotool search --onlyvisible --name '^%2$' >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool search --onlyvisible --name '^%2$' >/dev/null 2>&1 || { echo "no notice"; kill -9 $pid; exit 3; }
sleep 0.5
kill -TERM $pid
for i in $(seq 1 30); do
  kill -0 $pid 2>/dev/null || { echo "ended after $i tenths"; exit 0; }
  sleep 0.1
done
echo "still running after SIGTERM"
kill -9 $pid
exit 5
)")
                               .arg(before, title);
    return runScriptUnderXvfb(program, script, displayBase, 60000);
}
