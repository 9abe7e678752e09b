# Quitting is prompt whatever the scene: the window leaves the screen within
# 150 ms of Ctrl+Q, of File > Quit or of the close box (asked of the window
# manager), with one shell or with 200, and the program ends with status 0
# within 2 s. It ends once its render thread has finished the frame it was
# drawing, and 200 shells take a sanitizer build's instrumented code and
# software renderer a second a frame on two busy cores: the exit's bound
# there is SLOWDOWN times as long.
# Usage: quit.sh shortcut|menu|close-box COPIES
source "$(dirname "$0")/desktop.sh"

way=$1 copies=$2
open_desktop
start_ready

if [ "$copies" -gt 1 ]; then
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
*) fail "no way of quitting called $way" ;;
esac
echo "the window went $vanished ms after the $way, with $copies copies"
[ "$vanished" != never ] || fail "the window never went after the $way: $(window_report)"
[ "$vanished" -le 150 ] || fail "the window stayed $vanished ms after the $way, with $copies copies"
exit_ms=$((2000 * ${SLOWDOWN:-1}))
exits_within "$exit_ms" "$app_pid" || fail "still running $((exit_ms / 1000)) s after the $way"
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status after the $way"
