# Closing the window while the object menu is open, or in the middle of a
# drag, ends the program at once with status 0.
# Usage: quit-busy.sh menu|drag
source "$(dirname "$0")/mouse.sh"

open_display
start_ready
stop_spin
shell_near "$(view_centre_x)" "$(view_centre_y)"
case $1 in
menu)
	xdotool mousemove "$sx" "$sy" click 2
	until_true 10 find_popup || fail "no menu opened"
	;;
drag)
	shot
	before=$shot
	xdotool mousemove "$sx" "$sy" mousedown 1
	xdotool mousemove $((sx + 20)) "$sy"
	turned() { shot; [ "$(differing "$before" "$shot" "$view_area")" -gt 200 ]; }
	until_true 10 turned || fail "the drag did not turn the shell"
	;;
*) fail "nothing to be busy with called $1" ;;
esac
quits_within 2000 "$SEND_CLOSE" "$window"
