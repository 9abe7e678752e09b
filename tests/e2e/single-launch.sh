# One Whorlex per display: a second start on the same display steps aside at
# once with status 0 and leaves the first window; a start on another display
# runs beside it; a crashed first copy does not keep the next one from
# starting.
# Usage: single-launch.sh same-display|other-display|after-crash
source "$(dirname "$0")/e2e.sh"

open_display
start_ready
first_pid=$app_pid first_window=$window

case $1 in
same-display)
	start_whorlex
	exits_within 3000 "$app_pid" || fail "the second copy is still running"
	[ "$exit_status" -eq 0 ] || fail "the second copy exited with status $exit_status"
	running "$first_pid" || fail "the first copy has gone"
	[ "$(xdotool getwindowname "$first_window")" = Whorlex ] || fail "the first window has gone"
	[ "$(main_windows)" -eq 1 ] || fail "$(main_windows) main windows on the display"
	;;
other-display)
	first_display=$DISPLAY
	open_display
	start_whorlex
	wait_window
	running "$first_pid" || fail "the first copy has gone"
	DISPLAY=$first_display xdotool getwindowname "$first_window" >/dev/null ||
		fail "the first window has gone"
	quits_cleanly ctrl q
	DISPLAY=$first_display
	app_pid=$first_pid window=$first_window
	;;
after-crash)
	kill_hard "$first_pid"
	start_whorlex
	wait_window
	;;
*) fail "no single-launch case called $1" ;;
esac
quits_cleanly ctrl q
