# Closing the window while the object menu is open, or in the middle of a
# drag, ends the program at once with status 0.
# Usage: quit-busy.sh menu|drag
source "$(dirname "$0")/mouse.sh"

open_display
start_ready
stop_spin
case $1 in
menu)
	xdotool mousemove "$(view_centre_x)" "$(view_centre_y)" click 2
	until_true 10 find_popup || fail "no menu opened"
	;;
drag)
	xdotool mousemove "$(view_centre_x)" "$(view_centre_y)" mousedown 1
	xdotool mousemove $(($(view_centre_x) + 20)) "$(view_centre_y)"
	;;
*) fail "nothing to be busy with called $1" ;;
esac
quits_within 2000 "$SEND_CLOSE" "$window"
