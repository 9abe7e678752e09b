# desktop.sh: the end-to-end helpers (tests/e2e/e2e.sh) on a desktop with a
# window manager, openbox, on the test's own display: what a user of a
# desktop sees of the program's windows. Sourced, never run.
source "${E2E_HELPERS:?E2E_HELPERS names the end-to-end helpers}"
: "${VANISH_TIME:?VANISH_TIME names the helper that times a window going}"

# open_desktop: a display of the test's own, made the current one, with the
# window manager running on it. (The window manager is stopped with the
# display servers.)
open_desktop()
{
	open_display
	openbox --sm-disable >"$work/openbox.log" 2>&1 &
	xvfb_pids+=($!)
	until_true 30 wm_running || fail "openbox did not start: $(cat "$work/openbox.log")"
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# wm_state WINDOW: Normal or Iconic, as the window manager says.
wm_state() { xprop -id "$1" WM_STATE | awk '/window state:/ { print $3 }'; }

# active_window: the window the window manager has given the keyboard.
active_window() { printf '%d\n' "$(xprop -root _NET_ACTIVE_WINDOW | awk '{ print $NF }')"; }

# topmost_window: the client window on top of all others.
topmost_window() { printf '%d\n' "$(xprop -root _NET_CLIENT_LIST_STACKING | awk '{ print $NF }')"; }

# shown_main_windows: how many main windows of Whorlex the screen shows.
shown_main_windows()
{
	local id found=0
	for id in $(xdotool search --onlyvisible --name '^Whorlex$'); do
		eval "$(xdotool getwindowgeometry --shell "$id")"
		[ "$WIDTH,$HEIGHT" = "$content_width,$content_height" ] && [ "$(wm_state "$id")" = Normal ] &&
			found=$((found + 1))
	done
	echo "$found"
}

# vanish_ms ACTION COMMAND...: starts the clock (ACTION go) or asks the window
# manager to close the window (ACTION close), runs the command, and puts the
# milliseconds the window then stayed on screen into $vanished.
vanish_ms()
{
	local action=$1 watcher to
	shift
	rm -f "$work/vanish.in" "$work/vanish.out"
	mkfifo "$work/vanish.in"
	"$VANISH_TIME" "$window" <"$work/vanish.in" >"$work/vanish.out" &
	watcher=$!
	exec {to}>"$work/vanish.in"
	until_true 10 grep -q ready "$work/vanish.out" || fail "vanish-time did not start"
	echo "$action" >&"$to"
	"$@"
	wait "$watcher" || true
	exec {to}>&-
	vanished=$(tail -n 1 "$work/vanish.out")
}
