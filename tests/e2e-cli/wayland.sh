# The command line on a headless Wayland compositor (run under
# scripts/with-weston, which takes no input): the facts name Wayland, a
# benchmark ends with its summary, a picture shows the shell and the counter,
# one on an output of scale 2 has the device's pixels, --fullscreen fills
# the compositor's screen, and a run after the compositor has been idle draws
# as fast as one started at once.
# Usage: wayland.sh info|chosen|benchmark|screenshot|scaled-screenshot|idle|fullscreen
source "$(dirname "$0")/../e2e-wayland/compositor.sh"
logs=(out err)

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
chosen)
	# Nothing names the platform and only the Wayland display works: Qt
	# alone would take X11 and fail, Whorlex runs on Wayland; with both
	# named and working, it keeps Qt's choice, X11 outside a Wayland session.
	env -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u DISPLAY "$WHORLEX" --json >out 2>err </dev/null ||
		fail "status $? with only Wayland"
	jq -e '.info.platform == "Wayland"' out >/dev/null || fail "not on Wayland: $(cat out)"
	XDG_SESSION_TYPE=wayland "$WHORLEX_SOURCE_DIR/scripts/with-xvfb" env -u QT_QPA_PLATFORM \
		"$WHORLEX" --json >out 2>err </dev/null || fail "status $? in a Wayland session"
	jq -e '.info.platform == "Wayland"' out >/dev/null || fail "not Wayland in its session: $(cat out)"
	"$WHORLEX_SOURCE_DIR/scripts/with-xvfb" env -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
		"$WHORLEX" --json >out 2>err </dev/null || fail "status $? with both"
	jq -e '.info.platform == "X11"' out >/dev/null || fail "not X11 with both: $(cat out)"
	;;
benchmark)
	run 60 --benchmark=6 --json
	[ "$status" -eq 0 ] || fail "status $status"
	jq -e '.info.platform == "Wayland" and .info.compositor_paced and
		.benchmark.frames > 10 and .benchmark.seconds > 5 and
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
	[ "$(count 'r > 0.3' picture.png "296x${height}+0+0")" -gt 2000 ] || fail "no shell in the picture"
	[ "$(count 'r > 0.6 && g > 0.6 && b < 0.3' picture.png "120x30+0+$((height - 30))")" -gt 20 ] ||
		fail "no counter in the picture"
	;;
scaled-screenshot)
	# On an output of scale 2 the picture has the view's device pixels,
	# for a view made taller alone too.
	run 60 --size 296x500 --screenshot picture.png
	[ "$status" -eq 0 ] || fail "status $status"
	[ "$(identify -format '%wx%h' picture.png)" = 592x1000 ] ||
		fail "the picture at scale 2 is $(identify -format '%wx%h' picture.png), not 592x1000"
	;;
idle)
	# A compositor that has drawn nothing for a while (this one since it
	# started) still paces the view's frames as one that is busy: the first
	# frame's callback never came after an idle spell, and every frame then
	# waited for the view's own late-frame timer and Qt's wait in the swap, at
	# a tenth of the rate or less. Compared with a run started at once after,
	# which finds the compositor drawing still.
	sleep 10
	rate() { jq -e '.benchmark.frames / .benchmark.seconds' out; }
	run 60 --benchmark=3 --json
	[ "$status" -eq 0 ] || fail "status $status after the idle spell"
	after_idle=$(rate) || fail "no summary after the idle spell"
	run 60 --benchmark=3 --json
	[ "$status" -eq 0 ] || fail "status $status"
	at_once=$(rate) || fail "no summary"
	awk -v a="$after_idle" -v b="$at_once" 'BEGIN { exit !(a >= 0.5 * b) }' ||
		fail "$after_idle frames per second after 10 s of an idle compositor, $at_once at once"
	;;
fullscreen)
	"$WHORLEX" --fullscreen >out 2>err &
	pids+=($!)
	# The compositor's screen is 800 x 600: the menu bar spans its width
	# and the counter, a twentieth of the view high, sits in its lower left.
	filled()
	{
		shot
		[ "$(count 'r > 0.8 && g > 0.8 && b > 0.8' "$shot" 100x6+690+4)" -gt 400 ] &&
			[ "$(count 'r > 0.6 && g > 0.6 && b < 0.3' "$shot" 250x60+0+540)" -gt 150 ]
	}
	until_true 30 filled || fail "the window did not fill the screen"
	;;
*)
	fail "no such case: $1"
	;;
esac
