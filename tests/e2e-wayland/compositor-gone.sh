# The Wayland compositor ending under a running window ends the program with
# one line and status 1, however many of its threads find out (Qt's event
# reader and the GUI thread both do): no crash, no second line, no hang. Each
# run starts a headless compositor of its own (as scripts/with-weston does)
# and kills it at another moment of the drawing.
set -euo pipefail
: "${WHORLEX:?WHORLEX names the program under test}"

work=$(mktemp -d "${TMPDIR:-/tmp}/whorlex-gone.XXXXXX")
chmod 700 "$work"
export XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=wayland
unset DISPLAY
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-session-bus
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0
weston_pid="" app_pid=""
cleanup()
{
	local pid
	for pid in $app_pid $weston_pid; do kill -KILL "$pid" 2>/dev/null || true; done
	wait 2>/dev/null || true
	rm -rf "$work"
}
trap cleanup EXIT

fail()
{
	echo "FAIL: $*" >&2
	[ ! -s "$work/whorlex.log" ] || { echo "--- whorlex:" >&2; cat "$work/whorlex.log" >&2; }
	exit 1
}

# until_true SECONDS COMMAND...
until_true()
{
	local deadline=$((SECONDS + $1))
	shift
	until "$@"; do
		[ "$SECONDS" -lt "$deadline" ] || return 1
		sleep 0.05
	done
}

# The program has a surface on screen once the compositor reports its window.
window_up() { grep -q 'xdg_toplevel@[0-9]*\.set_title("Whorlex")' "$work/weston.log"; }
running() { kill -0 "$1" 2>/dev/null; }

for run in 0 1 2 3; do
	export WAYLAND_DISPLAY=whorlex-gone-$$-$run
	WAYLAND_DEBUG=server weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --use-pixman \
		--width=800 --height=600 --idle-time=0 --no-config >"$work/weston.log" 2>&1 &
	weston_pid=$!
	until_true 15 test -S "$work/$WAYLAND_DISPLAY" || fail "weston did not start"
	"$WHORLEX" >"$work/whorlex.log" 2>&1 &
	app_pid=$!
	until_true 30 window_up || fail "run $run: no window"
	sleep "0.$((run * 3))"
	kill -KILL "$weston_pid"
	wait "$weston_pid" 2>/dev/null || true
	weston_pid=""
	deadline=$((SECONDS + 5))
	while running "$app_pid"; do
		[ "$SECONDS" -lt "$deadline" ] || fail "run $run: still running 5 s after the compositor ended"
		sleep 0.02
	done
	status=0
	wait "$app_pid" || status=$?
	app_pid=""
	[ "$status" -eq 1 ] || fail "run $run: exit status $status, not 1"
	[ "$(cat "$work/whorlex.log")" = "whorlex: lost the display (the Wayland compositor's connection broke)" ] ||
		fail "run $run: not the one line"
	rm -f "$work/$WAYLAND_DISPLAY" "$work/$WAYLAND_DISPLAY.lock"
done
