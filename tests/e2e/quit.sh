# Every way of closing ends the program at once with status 0: the "Quit"
# item's shortcut, the item itself, the window's close box, and SIGTERM, as a
# desktop sends it when the session ends.
# Usage: quit.sh shortcut|menu|close-box|sigterm
source "$(dirname "$0")/e2e.sh"

open_display
start_ready

case $1 in
shortcut) quits_within 1000 ctrl q ;;
menu) quits_within 1000 choose File Quit ;;
close-box) quits_within 1000 "$SEND_CLOSE" "$window" ;;
sigterm) quits_within 1000 kill -TERM "$app_pid" ;;
*) fail "no way of quitting called $1" ;;
esac
grep -q . "$app_log" && fail "the program printed on the way out: $(cat "$app_log")"
true
