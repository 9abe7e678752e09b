# Each item of the Options menu changes the picture as it should. The shell
# keeps spinning, so every check waits, with a deadline, for a frame that
# shows the change.
# Usage: options.sh perspective|fps|filled|lighting|fog
source "$(dirname "$0")/e2e.sh"

open_display
start_ready

# Areas of the view: where the frame-rate counter sits, and the rest.
counter_area="110x40+$content_left+$((content_top + content_height - 40))"
shell_area="${content_width}x$((view_height - 45))+$content_left+$view_top"
shell='r+g+b > 0.08'
yellow='r>0.6 && g>0.6 && b<0.3'

# shows CHECK ARGS...: a fresh screenshot passes the check within the deadline.
shows() { until_true 10 fresh "$@"; }
fresh() { shot; "$@"; }

counter_shown() { [ "$(count "$shot" "$counter_area" "$yellow")" -gt 20 ]; }
counter_gone() { [ "$(count "$shot" "$counter_area" "$yellow")" -eq 0 ]; }
colours_at_most() { [ "$(convert "$shot" -crop "$shell_area" +repage -unique-colors -format '%w' info:)" -le "$1" ]; }
colours_over() { ! colours_at_most "$1"; }
ground_is() { [ "$(pixel "$shot" $((content_left + content_width - 3)) $((view_top + 2)))" = "$1" ]; }
covers_under() { [ "$(count "$shot" "$shell_area" "$shell")" -lt "$1" ]; }

case $1 in
perspective)
	# Only a still shell shows what the projection alone does to its size.
	stop_spin
	size_before=$(count "$shot" "$shell_area" "$shell")
	option Perspective
	size_changed() { [ "$(count "$shot" "$shell_area" "$shell")" -ne "$size_before" ]; }
	shows size_changed || fail "the shell covers $size_before pixels under perspective too"
	picture_still || fail "the still shell moved"
	;;
fps)
	shows counter_shown || fail "no yellow counter in the lower left"
	option "FPS Display"
	shows counter_gone || fail "the counter stayed"
	option "FPS Display"
	shows counter_shown || fail "the counter did not come back"
	;;
filled)
	filled=$(mean_count "$shell_area" "$shell")
	option "Filled polygons"
	# Outlines leave most of the shell's area to the ground.
	shows covers_under $((filled * 7 / 10)) || fail "no outlines"
	outlined=$(mean_count "$shell_area" "$shell")
	[ "$outlined" -gt 0 ] || fail "nothing drawn in outline"
	[ $((outlined * 10)) -lt $((filled * 7)) ] || fail "outlines cover $outlined pixels, the filled shell $filled"
	;;
lighting)
	# Shaded, the shell takes many colours; unlit, one, on the ground.
	shows colours_over 100 || fail "few colours with lighting on"
	option Lighting
	shows colours_at_most 3 || fail "still shaded with lighting off"
	;;
fog)
	shows ground_is "0 0 0" || fail "the ground is not black before fog"
	option Fog
	shows ground_is "102 102 102" || fail "the ground did not turn (102, 102, 102) under fog"
	;;
*) fail "no Options item called $1" ;;
esac
quits_cleanly ctrl q
