# Before its first frame the OpenGL view is black: the desktop never shows
# through it. The display's root wears the classic weave of black and white
# pixels, so a white pixel in the view before the shell is drawn is the
# desktop; the screen is read from the moment the window is mapped.
source "$(dirname "$0")/e2e.sh"

: "${WATCH_FIRST_FRAME:?WATCH_FIRST_FRAME names the screen watcher}"
xvfb_options=(-retro)
open_display

# The screen is read before the window exists, at the place it opens with
# its content: (5, 25), as window.sh checks.
view_rows="288x240+9+65"
for run in 1 2 3; do
	"$WATCH_FIRST_FRAME" Whorlex "$view_rows" 30 >"$work/watch" &
	watcher=$!
	start_whorlex
	status=0
	wait "$watcher" || status=$?
	cat "$work/watch"
	[ "$status" -ne 2 ] || fail "run $run: the view showed no frame"
	[ "$status" -eq 0 ] || fail "run $run: the desktop showed through the view before its first frame"
	wait_window
	quits_cleanly ctrl q
done
