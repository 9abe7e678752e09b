# compositor.sh: what the end-to-end tests on a headless Wayland compositor
# share (run under scripts/with-weston): a work folder of the test's own,
# the processes it started, waiting, the compositor's screenshots and
# counting their pixels. Sourced, never run; it signals only processes the
# test started itself.
set -euo pipefail
: "${WHORLEX:?WHORLEX names the program under test}"
: "${WAYLAND_DISPLAY:?run under scripts/with-weston}"

work=$(mktemp -d "${TMPDIR:-/tmp}/whorlex-e2e-wayland.XXXXXX")
cd "$work"
pids=()
# The files of the work folder that fail shows; a test names its own.
logs=()
cleanup()
{
	local pid
	for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
	wait 2>/dev/null || true
	rm -rf "$work"
}
trap cleanup EXIT

fail()
{
	local log
	echo "FAIL: $*" >&2
	for log in "${logs[@]}"; do
		[ -s "$log" ] && { echo "--- $log:" >&2; cat "$log" >&2; }
	done
	exit 1
}

until_true()
{
	local deadline=$((SECONDS + $1))
	shift
	until "$@"; do
		[ "$SECONDS" -lt "$deadline" ] || return 1
		sleep 0.2
	done
}

# shot: the compositor's screen as a PNG, its name in $shot.
shot_count=0
shot()
{
	rm -f wayland-screenshot-*.png
	timeout 10 weston-screenshooter >/dev/null 2>&1 || fail "weston-screenshooter failed"
	shot=shot.$((shot_count++)).png
	mv wayland-screenshot-*.png "$shot"
}

# count TEST [FILE [GEOMETRY]]: pixels of the file (the last shot) or of an
# area of it (WxH+X+Y) that pass the ImageMagick fx test. The test is worked
# out once a pixel, into the red channel alone: three times faster than for
# each channel, which counts on a scaled screen on two cores.
count()
{
	local file=${2:-$shot}
	convert "$file" ${3:+-crop "$3" +repage} -channel R -fx "($1) ? 1 : 0" -separate \
		-format '%[fx:int(mean*w*h+0.5)]' info:
}

# start_window [ARGS...]: starts the program with the arguments, its output in
# whorlex.log, and returns once its window is titled "Whorlex"; app_pid says
# which process. What clients ask of the compositor goes to protocol.log (it
# logs weston-debug's own requests too once it is subscribed).
start_window()
{
	weston-debug proto >protocol.log 2>&1 &
	pids+=($!)
	until_true 10 test -s protocol.log || fail "weston-debug logs nothing"
	"$WHORLEX" "$@" >whorlex.log 2>&1 &
	app_pid=$!
	pids+=("$app_pid")
	titled() { grep -q 'xdg_toplevel@[0-9]*\.set_title("Whorlex")' protocol.log; }
	until_true 30 titled || fail "no window titled Whorlex: $(grep -o 'set_title(.*)' protocol.log)"
}
