# Every way of closing ends the program at once with status 0: the "Quit"
# item's shortcut, the item itself, the window's close box, SIGTERM, as a
# desktop sends it when the session ends, SIGINT (Ctrl+C in the terminal) and
# SIGHUP (the terminal closed); and none leaves its single-launch name behind.
# Usage: quit.sh shortcut|menu|close-box|sigterm|sigint|sighup
source "$(dirname "$0")/e2e.sh"

# A shell without job control starts a background job ignoring SIGINT, and
# the program keeps a signal ignored from its start.
case $1 in sigint) set -m ;; esac
open_display
start_ready

case $1 in
shortcut) quits_within 1000 ctrl q ;;
menu) quits_within 1000 choose File Quit ;;
close-box) quits_within 1000 "$SEND_CLOSE" "$window" ;;
sigterm | sigint | sighup) quits_within 1000 kill "-${1#sig}" "$app_pid" ;;
*) fail "no way of quitting called $1" ;;
esac
grep -q . "$app_log" && fail "the program printed on the way out: $(cat "$app_log")"
left=$(ls -A "$XDG_RUNTIME_DIR")
[ -z "$left" ] || fail "left behind in the runtime folder: $left"
true
