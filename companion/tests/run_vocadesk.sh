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

wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Parlodesk$' | head -n 1) || {
    echo "no window"; kill "$pid" 2>/dev/null; exit 1; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"

if [ "$mode" = spell ]; then
    before=$HEIGHT
    xdotool windowfocus --sync "$wid" || true
    xdotool key F9
    sleep 0.5
    xdotool type --delay 40 "lsntence"
    xdotool key Return
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    echo "$before $HEIGHT" >heights.txt
    import -window "$wid" spell.png
    xdotool key Escape
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$wid")"
fi

if [ "$mode" = tooltip ]; then
    xdotool mousemove $((X + 60)) $((Y + HEIGHT - 20))
    sleep 0.3
    xdotool mousemove $((X + 64)) $((Y + HEIGHT - 18))
    sleep 2
    echo "$X $Y $WIDTH $HEIGHT" >place.txt
    import -window root tooltip.png
fi

xdotool mousemove $((X + 20)) $((Y + HEIGHT - 8)) click 1
sleep 1
xdotool key e

for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; exit $?; }
    sleep 0.1
done
echo "still running after the menu's exit"
kill "$pid" 2>/dev/null
exit 1
