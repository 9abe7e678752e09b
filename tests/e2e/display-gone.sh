# The X server ending under a running window ends the program with one line
# and status 1, whichever of its threads finds out first (the GUI thread in
# its event loop, the render thread inside a swap, the command line's thread
# during a benchmark): no crash, no sanitizer's report, no hang. Each run
# kills the server at another moment of the drawing.
source "$(dirname "$0")/e2e.sh"

# stop_display: ends the current display's server, as its crash would.
stop_display()
{
	local server=${xvfb_pids[-1]}
	kill -KILL "$server"
	wait "$server" 2>/dev/null || true
	unset 'xvfb_pids[-1]'
}

for run in 0 1 2 3 4 5 6 7; do
	open_display
	if [ $((run % 2)) = 0 ]; then
		start_ready
	else
		app_log=$work/whorlex.${#app_pids[@]}.log
		"$WHORLEX" --benchmark=60 >"$app_log" 2>&1 &
		app_pid=$!
		app_pids+=("$app_pid")
		wait_window
		until_true 20 frame_drawn || fail "the view never showed a frame"
	fi
	sleep "0.0$run"
	stop_display
	exits_within 5000 "$app_pid" || fail "run $run: still running 5 s after the X server ended"
	faults=$(faults_in "$app_log" | head -n 5) || true
	[ -z "$faults" ] || fail "run $run: the program reported: $faults"
	[ "$exit_status" -eq 1 ] || fail "run $run: exit status $exit_status, not 1"
	[ "$(cat "$app_log")" = "whorlex: lost the display (the X server's connection broke)" ] ||
		fail "run $run: not the one line: $(cat "$app_log")"
done
