# The OpenGL view's native window is a plain child of the main window: no
# title and no close protocol of its own, so no tool takes it for a window.
# A close request sent to it all the same changes nothing: the view goes on
# drawing and the program quits with status 0 afterwards.
source "$(dirname "$0")/e2e.sh"

open_display
start_ready

# The child of the main window that covers the view, below the menu bar.
child=$(xwininfo -children -id "$window" | awk '/^ +0x/ && /[0-9]+x[0-9]+\+0\+[1-9]/ { print $1; exit }')
[ -n "$child" ] || fail "no native child window under the main window"
for property in WM_PROTOCOLS WM_NAME _NET_WM_NAME WM_CLASS; do
	xprop -id "$child" "$property" | grep -q 'not found' ||
		fail "the view's child window has $(xprop -id "$child" "$property")"
done
[ "$(xdotool search --name '^Whorlex$' | grep -c "^$((child))\$")" -eq 0 ] ||
	fail "a search for the title finds the view's child window"

"$SEND_CLOSE" "$child"
sleep 1
running "$app_pid" || fail "a close request to the view's child window ended the program"
# Still drawing: the spinning shell changes the picture.
! picture_still || fail "the view stopped drawing after the close request to its child"
quits_cleanly ctrl q
grep -q . "$app_log" && fail "the program printed: $(cat "$app_log")"
true
