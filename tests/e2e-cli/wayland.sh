# The command line on a headless Wayland compositor (run under
# scripts/with-weston, which takes no input): the facts name Wayland, a
# benchmark ends with its summary, a picture shows the shell and the counter,
# and --fullscreen fills the compositor's screen.
# Usage: wayland.sh info|benchmark|screenshot|fullscreen
set -euo pipefail
: "${WHORLEX:?WHORLEX names the program under test}"
: "${WAYLAND_DISPLAY:?run under scripts/with-weston}"

work=$(mktemp -d "${TMPDIR:-/tmp}/whorlex-cli-wayland.XXXXXX")
cd "$work"
pids=()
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
	echo "FAIL: $*" >&2
	for log in out err; do
		[ -s "$log" ] && { echo "--- standard $log:" >&2; cat "$log" >&2; }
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

# count FILE GEOMETRY TEST: pixels of the area that pass the ImageMagick fx test.
count() { convert "$1" -crop "$2" +repage -fx "($3) ? 1 : 0" -format '%[fx:int(mean*w*h+0.5)]' info:; }

# run SECONDS ARGS...: the program with the arguments, which must end in
# time; its status goes into $status.
run()
{
	local seconds=$1
	shift
	status=0
	timeout "$seconds" "$WHORLEX" "$@" >out 2>err || status=$?
	[ "$status" -ne 124 ] || fail "still running after $seconds s: $*"
}

case $1 in
info)
	"$WHORLEX" --info >out 2>err &
	pids+=($!)
	until_true 20 grep -q '^Swap interval: [0-9]' out || fail "no facts printed"
	grep -qx 'Display platform: Wayland' out || fail "not Wayland"
	grep -qE '^OpenGL renderer: .+' out || fail "no renderer"
	;;
benchmark)
	run 60 --benchmark=6 --json
	[ "$status" -eq 0 ] || fail "status $status"
	jq -e '.info.platform == "Wayland" and .benchmark.frames > 10 and .benchmark.seconds > 5 and
		.benchmark.frame_time_ms.median <= .benchmark.frame_time_ms.worst' out >/dev/null ||
		fail "a JSON summary that does not hold together"
	grep -qE '^[0-9]+ frames in 5\.0 seconds = [0-9.]+ frames per second$' err ||
		fail "no progress line on standard error"
	;;
screenshot)
	run 60 --screenshot picture.png
	[ "$status" -eq 0 ] || fail "status $status"
	[ "$(identify -format '%m %w' picture.png)" = "PNG 296" ] || fail "not a PNG of the view's width"
	height=$(identify -format '%h' picture.png)
	[ "$(count picture.png "296x${height}+0+0" 'r > 0.3')" -gt 2000 ] || fail "no shell in the picture"
	[ "$(count picture.png "120x30+0+$((height - 30))" 'r > 0.6 && g > 0.6 && b < 0.3')" -gt 20 ] ||
		fail "no counter in the picture"
	;;
fullscreen)
	"$WHORLEX" --fullscreen >out 2>err &
	pids+=($!)
	# The compositor's screen is 800 x 600: the menu bar spans its width
	# and the counter, a twentieth of the view high, sits in its lower left.
	filled()
	{
		rm -f wayland-screenshot-*.png
		timeout 10 weston-screenshooter >/dev/null 2>&1 || return 1
		mv wayland-screenshot-*.png screen.png
		[ "$(count screen.png '100x6+690+4' 'r > 0.8 && g > 0.8 && b > 0.8')" -gt 400 ] &&
			[ "$(count screen.png '250x60+0+540' 'r > 0.6 && g > 0.6 && b < 0.3')" -gt 150 ]
	}
	until_true 30 filled || fail "the window did not fill the screen"
	;;
*)
	fail "no such case: $1"
	;;
esac
