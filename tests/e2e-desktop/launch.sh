# A second launch on a desktop brings the running window back and steps aside
# with status 0: a minimized window is restored, a covered one raised, and
# either is given the keyboard. Copies started at the same moment leave
# exactly one window, round after round.
# Usage: launch.sh minimized|covered|many-at-once|after-quit
source "$(dirname "$0")/desktop.sh"

open_desktop

# second_launch: a later copy, which must hand its raise on and end at once.
second_launch()
{
	start_whorlex
	exits_within 5000 "$app_pid" || fail "the later copy is still running"
	[ "$exit_status" -eq 0 ] || fail "the later copy exited with status $exit_status"
	app_pid=$first_pid
}

brought_back()
{
	[ "$(wm_state "$window")" = Normal ] && [ "$(active_window)" = "$window" ] &&
		[ "$(topmost_window)" = "$window" ]
}

# On a loaded machine the window manager can miss a minimize asked right
# after the window came up: it is asked again until the window is iconic.
minimized()
{
	[ "$(wm_state "$window")" = Iconic ] && return 0
	xdotool windowminimize "$window"
	return 1
}

find_gears() { gears=$(xdotool search --onlyvisible --name '^glxgears$' | head -n 1); [ -n "$gears" ]; }
gears_on_top() { [ "$(active_window)" = "$gears" ] && [ "$(topmost_window)" = "$gears" ]; }

window_gone() { ! xdotool search --onlyvisible --pid "$first_pid" --name '^Whorlex$' >/dev/null 2>&1; }

all_but_one_ended()
{
	local pid ended=0
	for pid in "${copies[@]}"; do running "$pid" || ended=$((ended + 1)); done
	[ "$ended" -ge $((${#copies[@]} - 1)) ]
}

case $1 in
minimized)
	start_ready
	first_pid=$app_pid
	until_true 10 minimized || fail "the window did not minimize"
	second_launch
	until_true 5 brought_back || fail "the window stayed $(wm_state "$window"), active $(active_window)"
	until_true 10 frame_drawn || fail "the restored window shows no shell"
	;;
covered)
	start_ready
	first_pid=$app_pid
	# Another program's window over ours, holding the keyboard.
	glxgears -geometry "${content_width}x$content_height+$content_left+$content_top" >/dev/null 2>&1 &
	app_pids+=($!)
	until_true 10 find_gears || fail "no glxgears window"
	xdotool windowactivate --sync "$gears"
	until_true 10 gears_on_top || fail "the other window never took over"
	second_launch
	until_true 5 brought_back || fail "the window was not raised: active $(active_window), top $(topmost_window)"
	;;
many-at-once)
	for round in 1 2 3; do
		copies=()
		for ((i = 0; i < 8; i++)); do
			start_whorlex
			copies+=("$app_pid")
		done
		# One claim wins; every other copy hands its raise on and ends with 0.
		until_true 15 all_but_one_ended || fail "round $round: several copies keep running"
		sleep 0.5
		survivors=()
		for pid in "${copies[@]}"; do
			if running "$pid"; then
				survivors+=("$pid")
				continue
			fi
			status=0
			wait "$pid" || status=$?
			forget "$pid"
			[ "$status" -eq 0 ] || fail "round $round: a copy exited with status $status"
		done
		[ "${#survivors[@]}" -eq 1 ] || fail "round $round: ${#survivors[@]} copies kept running"
		app_pid=${survivors[0]}
		wait_window
		sleep 0.5
		[ "$(shown_main_windows)" -eq 1 ] || fail "round $round: $(shown_main_windows) main windows on screen"
		quits_cleanly ctrl q
	done
	exit 0
	;;
after-quit)
	# A launch right after a quit, while the first copy tears its scene of
	# many shells down, starts a window of its own rather than asking the
	# leaving copy to bring back a window it no longer has.
	start_ready
	first_pid=$app_pid
	for ((i = 0; i < 40; i++)); do ctrl n; done
	ctrl q
	until_true 10 window_gone || fail "the first window stayed after Ctrl+Q"
	start_whorlex
	wait_window
	until_true 20 frame_drawn || fail "the later copy shows no shell"
	exits_within 10000 "$first_pid" || fail "the first copy is still running"
	[ "$exit_status" -eq 0 ] || fail "the first copy exited with status $exit_status"
	;;
*) fail "no launch case called $1" ;;
esac
quits_cleanly ctrl q
