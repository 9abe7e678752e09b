# The Wayland compositor ending under a running window ends the program with
# one line and status 1, however many of its threads find out (Qt's event
# reader and the GUI thread both do): no crash, no second line, no hang. The
# compositor is killed a while after the window is up: the time is given.
# Run under scripts/with-weston.
# Usage: compositor-gone.sh SECONDS
source "$(dirname "$0")/compositor.sh"
: "${WESTON_PID:?run under scripts/with-weston}"
logs=(whorlex.log)

start_window
sleep "$1"
kill -KILL "$WESTON_PID"
running() { kill -0 "$app_pid" 2>/dev/null && [ "$(awk '{print $3}' "/proc/$app_pid/stat")" != Z ]; }
until_true 5 eval '! running' || fail "still running 5 s after the compositor ended"
status=0
wait "$app_pid" || status=$?
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
[ "$(cat whorlex.log)" = "whorlex: lost the display (the Wayland compositor's connection broke)" ] ||
	fail "not the one line"
