# Quitting is prompt whatever the scene: the window leaves the screen within
# 150 ms of Ctrl+Q, of File > Quit, of the close box (asked of the window
# manager) or of SIGTERM, with one shell, with 200 or with 10,000, and the
# program ends with status 0 within 2 s, 1 s with 10,000. The render thread
# leaves the frame it was drawing unfinished: 10,000 shells take the
# software renderer seconds a frame, and 200 take a sanitizer build's
# instrumented code a second a frame on two busy cores: the exit's bound
# there is SLOWDOWN times as long.
# Usage: quit.sh shortcut|menu|close-box|sigterm COPIES
source "$(dirname "$0")/desktop.sh"

way=$1 copies=$2
open_desktop

if [ "$copies" -gt 200 ]; then
	# The copies come with the start, in one step: once they are in, every
	# frame is a long one. The first of them is not waited for.
	start_whorlex "$WHORLEX" --copies "$copies"
	wait_window
	sleep 3
elif [ "$copies" -gt 1 ]; then
	start_ready
	counter_area="110x40+$content_left+$((content_top + content_height - 40))"
	counter_pixels() { shot; count "$shot" "$counter_area" 'r>0.6 && g>0.6 && b<0.3'; }
	counter_shown() { [ "$(counter_pixels)" -gt 20 ]; }
	counter_gone() { [ "$(counter_pixels)" -eq 0 ]; }
	until_true 20 counter_shown || fail "no frame-rate counter"
	xdotool windowfocus --sync "$window" key --delay 2 --repeat $((copies - 1)) ctrl+n
	# The window's thread handles its commands in turn: once the counter has
	# gone after "FPS Display", every copy is in the scene.
	option "FPS Display"
	until_true 60 counter_gone || fail "the copies were never all added"
else
	start_ready
fi

case $way in
shortcut)
	xdotool windowfocus --sync "$window"
	vanish_ms go xdotool key ctrl+q
	;;
menu)
	open_title File
	hover Quit
	vanish_ms go xdotool click 1
	;;
close-box) vanish_ms close true ;;
sigterm) vanish_ms go kill -TERM "$app_pid" ;;
*) fail "no way of quitting called $way" ;;
esac
echo "the window went $vanished ms after the $way, with $copies copies"
[ "$vanished" != never ] || fail "the window never went after the $way: $(window_report)"
[ "$vanished" -le 150 ] || fail "the window stayed $vanished ms after the $way, with $copies copies"
exit_ms=$(((copies > 200 ? 1000 : 2000) * ${SLOWDOWN:-1}))
exits_within "$exit_ms" "$app_pid" || fail "still running $((exit_ms / 1000)) s after the $way"
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status after the $way"
