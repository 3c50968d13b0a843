#pragma once

// Runs the real study window under a virtual display and drives it with
// xdotool: the program is started, the test's steps run once its window is
// up and focused, and then the window is closed with its own close button.
//
// A loaded machine (ctest -j2 on two cores) can take seconds to map a window
// or to answer a key, so the scripts never sleep a fixed time and hope: each
// step waits for what it needs (a window on screen, the keyboard focus, the
// program gone) up to a generous deadline, and says what it was waiting for
// when that deadline passes.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// Puts the program and its sound module into `program`'s folder, as the build
// puts them side by side in its program folder.
inline bool installSpoken(const QString& program) {
    const QString module = QFileInfo(program).dir().filePath(QStringLiteral("spoken-media.so"));
    return QFile::copy(SPOKEN_EXECUTABLE, program) && QFile::copy(SPOKEN_MEDIA_MODULE, module);
}

inline bool haveXvfbTools() {
    return !QStandardPaths::findExecutable("xvfb-run").isEmpty() &&
           !QStandardPaths::findExecutable("xdotool").isEmpty();
}

struct XvfbResult {
    bool finished = false;
    int exitCode = -1;
    QString output;
};

// Exit status of a script whose wait ran past its deadline.
constexpr int kXvfbWaitTimedOut = 6;

// Bash functions the scripts below and the tests' steps use. Every wait polls
// ten times a second until `deadline` seconds have passed; "$pid" is the
// program, killed when a wait gives up.
inline QString xvfbWaitFunctions() {
    return QString::fromUtf8(R"sh(
deadline=30
gave_up() {
  echo "e2e: gave up after ${deadline}s waiting for $1"
  echo "e2e: keyboard focus on window $(xdotool getwindowfocus -f 2>&1)"
  [ -z "${focus_error:-}" ] || echo "e2e: the last focus request said: $focus_error"
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    echo "e2e: window $w on screen: $(xdotool getwindowname "$w" 2>/dev/null)"
  done
  [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
  exit 6
}
# wait_until WHAT COMMAND...: runs COMMAND until it succeeds.
wait_until() {
  local what=$1 end=$((SECONDS + deadline))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || gave_up "$what"
    sleep 0.1
  done
}
# Sets $found to the first window on screen (mapped) titled exactly $1.
shown() {
  found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
  [ -n "$found" ]
}
not_shown() { ! shown "$1"; }
# Sets $found to the program's window titled $1, mapped or not.
exists() {
  found=$(xdotool search --name "^$1\$" 2>/dev/null | head -n1)
  [ -n "$found" ]
}
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# Asks for the focus again on every try: a window that is still being mapped
# refuses it, and the program may move it on its own meanwhile.
take_focus() {
  has_focus "$1" && return 0
  focus_error=$(xdotool windowfocus "$1" 2>&1) || true
  sleep 0.05
  has_focus "$1"
}
# focus WINDOW WHAT: the window is on screen and has the keyboard focus.
focus() { wait_until "$2 (window $1) to take the keyboard focus" take_focus "$1"; }
# wait_for_window TITLE: sets $win to the mapped window titled TITLE.
wait_for_window() {
  wait_until "a window titled \"$1\" on screen" while_running shown "$1"
  win=$found
}
# while_running COMMAND...: COMMAND's answer, but a program that has ended
# while its window was awaited ends the script at once.
while_running() {
  "$@" && return 0
  program_running || { echo "e2e: the program ended before its window came up"; exit 7; }
  return 1
}
# answer_with_return TITLE: the message box titled TITLE comes up, takes the
# focus, and Return closes it.
answer_with_return() {
  wait_until "the message box \"$1\"" shown "$1"
  local box=$found
  focus "$box" "the message box \"$1\""
  xdotool key Return
  wait_until "the message box \"$1\" to close after Return" not_shown "$1"
}
program_running() { kill -0 "$pid" 2>/dev/null; }
program_ended() { ! program_running; }
)sh");
}

// Runs a bash `script` under its own virtual display with the program as
// "$1". `displayBase` keeps tests that ctest runs side by side on different
// displays.
inline XvfbResult runScriptUnderXvfb(const QString& program, const QString& script, int displayBase,
                                     int timeoutMs) {
    XvfbResult result;
    // Two xvfb-run -a started side by side can settle on the same display
    // number, and the one that loses leaves its program no display to
    // connect to. That says nothing about the program, so such a run is
    // started again on another display; nothing of it has run yet.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        run.setProcessEnvironment(env);
        const QString firstDisplay =
            QString::number(displayBase + attempt * 97 + QCoreApplication::applicationPid() % 3000);
        run.start("xvfb-run", {"-a", "-n", firstDisplay, "-s", "-screen 0 1280x800x24 -dpi 96",
                               "bash", "-c", xvfbWaitFunctions() + script, "e2e", program});
        result.finished = run.waitForFinished(timeoutMs);
        if (!result.finished) {
            run.kill();
            run.waitForFinished(5000);
        }
        result.exitCode = run.exitCode();
        result.output += QString::fromLocal8Bit(run.readAll());
        if (!result.finished) result.output += "\n(the whole run took longer than its time limit)";
        const bool noDisplay =
            result.exitCode == 7 && result.output.contains("could not connect to display");
        if (!noDisplay) break;
        result.output += "\n(no virtual display: started again)\n";
    }
    return result;
}

// `steps` is bash run with "$win" set to the window id and "$pid" to the
// program's process; the window is on screen and has the keyboard focus.
// The script ends with the program's own exit status once it has closed.
inline XvfbResult runSpokenUnderXvfb(const QString& program, const QString& steps, int displayBase,
                                     int timeoutMs) {
    const QString script = QStringLiteral(R"(
set -e
"$1" &
pid=$!
wait_for_window Lingotra
focus "$win" "the main window"
%1
# Close button Command17(0): Left = W - 420 twips, 60 twips down.
eval $(xdotool getwindowgeometry --shell "$win")
xdotool mousemove --window "$win" $((WIDTH - 28 + 9)) 12 click 1
wait_until "the program to end after its close button" program_ended
set +e
wait "$pid"
status=$?
[ "$status" -eq 0 ] || echo "e2e: the program ended with status $status"
exit "$status"
)")
                               .arg(steps);
    return runScriptUnderXvfb(program, script, displayBase, timeoutMs);
}

// Waits for a window titled `title` (a notice "提示"), then sends SIGTERM
// as a session's logout does. Exit status 0 when the program has ended
// within three seconds; 5 when a process was left behind; 6 when the
// notice never came. `before` is bash run first, with "$win" the first
// window titled as the main window, which may not be on screen yet, nor be
// the one that comes on screen: steps that need the window on screen call
// wait_for_window first.
inline XvfbResult signalDuringNoticeUnderXvfb(const QString& program, const QString& title,
                                              const QString& before, int displayBase) {
    const QString script = QStringLiteral(R"(
"$1" &
pid=$!
wait_until "the main window to be created" while_running exists Lingotra
win=$found
%1
wait_until "the notice \"%2\"" shown '%2'
# The notice is on screen, so its own event loop runs: the signal lands there.
kill -TERM $pid
for i in $(seq 1 30); do
  kill -0 $pid 2>/dev/null || { echo "ended after $i tenths"; exit 0; }
  sleep 0.1
done
echo "still running three seconds after SIGTERM"
kill -9 $pid
exit 5
)")
                               .arg(before, title);
    return runScriptUnderXvfb(program, script, displayBase, 100000);
}
