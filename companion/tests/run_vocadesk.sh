#!/bin/sh
# Starts the vocadesk in the given program folder on the current X display,
# opens its popup menu with a click on the window, chooses "退出(&E)" by its
# access key and waits for the program to end. Run it under xvfb-run.
# With "spell" as the second argument it first presses F9, types a wrong
# spelling and Enter, and saves a picture of the window (spell.png) and the
# window's height before and after F9 (heights.txt) in the folder. With
# "tooltip" it rests the pointer on the Chinese line without giving the
# window the focus and saves a picture of the screen (tooltip.png) and the
# window's place (place.txt).
set -eu
folder=$1
mode=${2:-}
cd "$folder"
./vocadesk >vocadesk.log 2>&1 &
pid=$!

# A loaded machine can take seconds for any step, so nothing here sleeps a
# fixed time: each step polls for what it needs, up to a deadline, and says
# what it was waiting for when the deadline passes.
deadline=30
gave_up() {
    echo "gave up after ${deadline}s waiting for $1"
    echo "keyboard focus on window $(xdotool getwindowfocus 2>/dev/null || echo '?')"
    for w in $(xdotool search --onlyvisible --class . 2>/dev/null); do
        echo "window $w on screen: $(xdotool getwindowname "$w" 2>/dev/null)"
    done
    kill "$pid" 2>/dev/null
    exit 1
}
# wait_until WHAT COMMAND...: runs COMMAND ten times a second until it succeeds.
wait_until() {
    what=$1
    shift
    end=$(($(date +%s) + deadline))
    until "$@"; do
        [ "$(date +%s)" -lt "$end" ] || gave_up "$what"
        sleep 0.1
    done
}
# Sets $found to a window on screen titled exactly $1.
shown() {
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$found" ]
}
has_focus() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ] && return 0
    xdotool windowfocus "$wid" >/dev/null 2>&1
    sleep 0.05
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ]
}
taller_than_before() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [ "$HEIGHT" -gt "$before" ]
}
# The picture is taken once two shots a moment apart agree, so a repaint
# still on its way is not caught half done.
settled_picture() {
    import "$@" shot-a.png
    sleep 0.2
    import "$@" shot-b.png
    cmp -s shot-a.png shot-b.png
}
back_to_before() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [ "$HEIGHT" -eq "$before" ]
}
# Sets $found to a window of the program's own (a popup menu, a tooltip)
# other than the window $1. Such windows carry the program's name only as
# _NET_WM_NAME, which `xdotool search --name` does not read.
popup_other_than() {
    for found in $(xdotool search --onlyvisible --classname '^vocadesk$' 2>/dev/null); do
        [ "$found" != "$1" ] && [ "$(xdotool getwindowname "$found")" = vocadesk ] && return 0
    done
    return 1
}
ended() { ! kill -0 "$pid" 2>/dev/null; }

# A program that has ended while its window was awaited ends the script at
# once, with status 7.
shown_while_running() {
    shown "$1" && return 0
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window came up"; exit 7; }
    return 1
}

wait_until "the window \"Parlodesk\" on screen" shown_while_running Parlodesk
wid=$found
eval "$(xdotool getwindowgeometry --shell "$wid")"

if [ "$mode" = spell ]; then
    before=$HEIGHT
    wait_until "the window to take the keyboard focus" has_focus
    xdotool key F9
    wait_until "the spelling input to make the window taller" taller_than_before
    xdotool type --delay 40 "lsntence"
    xdotool key Return
    wait_until "a settled picture of the window" settled_picture -window "$wid"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    echo "$before $HEIGHT" >heights.txt
    mv shot-b.png spell.png
    xdotool key Escape
    wait_until "Escape to put the spelling input away" back_to_before
fi

if [ "$mode" = tooltip ]; then
    xdotool mousemove $((X + 60)) $((Y + HEIGHT - 20))
    xdotool mousemove $((X + 64)) $((Y + HEIGHT - 18))
    # The tooltip is a window of the program's own.
    wait_until "the tooltip" popup_other_than none
    tip=$found
    wait_until "a settled picture of the screen" settled_picture -window root
    echo "$X $Y $WIDTH $HEIGHT" >place.txt
    mv shot-b.png tooltip.png
fi
rm -f shot-a.png shot-b.png

xdotool mousemove $((X + 20)) $((Y + HEIGHT - 8)) click 1
wait_until "the popup menu" popup_other_than "${tip:-none}"
xdotool key e

wait_until "the program to end after the menu's exit" ended
wait "$pid"
