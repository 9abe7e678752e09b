# What goes wrong around a run of the command line, each case on a display of
# its own: a signal in the middle of it, a picture that cannot be written
# whole, values that are odd.
# Usage: mishaps.sh signals|short-benchmark
source "$(dirname "$0")/cli.sh"

open_display

case $1 in
signals)
	# Each signal that quits stops a benchmark, or the benchmark a picture
	# waits for, and the program says which one did. (A shell without job
	# control starts a background job ignoring SIGINT, and the program keeps
	# a signal ignored from its start.)
	set -m
	picture=$work/picture.png
	for run in "TERM --benchmark=60" "INT --benchmark=60 --screenshot=$picture" "HUP --benchmark=60"; do
		read -r signal arguments <<<"$run"
		# shellcheck disable=SC2086
		start_cli $arguments
		wait_window
		until_true 20 frame_drawn || fail "the view never showed a frame"
		kill "-$signal" "$app_pid"
		ends_with 1 20
		grep -qx "whorlex: the run was stopped by SIG$signal" "$app_err" ||
			fail "SIG$signal during $arguments: $(cat "$app_err")"
	done
	[ ! -e "$picture" ] || fail "a picture was written after SIGINT"
	;;
short-benchmark)
	# Far shorter than a frame: the one frame it began with is measured.
	start_cli --benchmark=0.001 --json
	ends_with 0 30
	jq -e '.benchmark.frames == 1 and .benchmark.seconds > 0' "$app_out" >/dev/null ||
		fail "a benchmark of a millisecond: $(cat "$app_out")"
	;;
*)
	fail "no such case: $1"
	;;
esac
