#!/usr/bin/env bash
# soak.sh: the real program on a virtual display under random real input for
# MINUTES: drags with buttons 1 and 3 (some with Shift), middle clicks with a
# choice from the object menu, toggles of Options and Lights, window resizes,
# after Ctrl+N has brought it to COPIES shells. Every 30 s it records the
# resident memory, the threads, the processor time and how long the File
# menu takes to appear after a click; at the end it quits with Ctrl+Q.
#
# It fails on a crash, a hang (no answer within 10 s), a sanitizer's report,
# an X error, an exit status other than 0, or a heap that grows while the
# copies stay as many and nothing changes. Growth is judged on the heap in use
# that the program reports (WHORLEX_HEAP_REPORT), not on resident memory,
# which the allocator's per-thread arenas keep high after the renderer's
# temporaries are freed. Under input the heap also rises for a good reason:
# every new combination of options and lights makes the software renderer
# compile and keep a shader of its own. So growth is judged where the state
# stands still: before every record the input pauses (5 s for the last
# action's frames, then 8 s, and 30 s at the end) as the shells spin on, and
# heap-still reads the heap's floor and judges it (tests/soak/StillHeap.h).
# What the input itself loses, LeakSanitizer reports at the end.
# Usage: soak.sh BUILD_FOLDER MINUTES [COPIES]
source "$(dirname "$0")/soak-common.sh"
minutes=${2:?usage: $0 BUILD_FOLDER MINUTES [COPIES]}
copies=${3:-20}

heap_file=$work/heap
export WHORLEX_HEAP_REPORT=$heap_file
open_display
start_ready
content_at() { eval "$(xdotool getwindowgeometry --shell "$window")"; [ "$WIDTH,$HEIGHT" = "$1,$2" ]; }

# The File title's place, read once: where the pointer clicked to open it.
open_title 0
eval "$(xdotool getmouselocation --shell)"
file_x=$X file_y=$Y
close_menus

# The copies load one by one after the keys, each adding to the heap; they
# are all there once the heap holds still over a few seconds.
add_copies()
{
	local n
	for ((n = 1; n < copies; n++)); do
		ctrl n
		sleep 0.05
	done
	until_true 300 heap_steady || fail "the heap never held still after Ctrl+N"
}

heap_steady()
{
	local first now i
	first=$(cat "$heap_file")
	for i in 1 2 3; do
		sleep 1.5
		now=$(cat "$heap_file")
		[ $((now > first ? now - first : first - now)) -le 262144 ] || return 1
	done
}

# From one point of the view to another.
drag_somewhere()
{
	local button=$1 x y to_x to_y shift=$((RANDOM % 3 == 0))
	x=$((content_left + 10 + RANDOM % (content_width - 20)))
	y=$((view_top + 10 + RANDOM % (view_height - 20)))
	to_x=$((content_left + 10 + RANDOM % (content_width - 20)))
	to_y=$((view_top + 10 + RANDOM % (view_height - 20)))
	[ "$shift" = 1 ] && xdotool keydown shift
	drag "$button" "$x" "$y" $((to_x - x)) $((to_y - y)) $((4 + RANDOM % 8))
	[ "$shift" = 1 ] && xdotool keyup shift
	true
}

# A click may miss every shell; then no menu opens, as for a person.
object_menu()
{
	xdotool mousemove $(($(view_centre_x) + RANDOM % 41 - 20)) $(($(view_centre_y) + RANDOM % 41 - 20)) click 2
	if until_true 3 find_popup; then
		pick_closing $((1 + RANDOM % 8))
	fi
}

resize()
{
	local sizes=("296 291" "420 360" "360 300" "500 420") width height
	read -r width height <<<"${sizes[$((RANDOM % ${#sizes[@]}))]}"
	xdotool windowsize "$window" "$width" "$height"
	until_true 10 content_at "$width" "$height" || fail "the window did not take the size ${width}x$height"
	content_width=$width content_height=$height
	view_height=$((content_top + content_height - view_top))
	view_area=${content_width}x${view_height}+${content_left}+${view_top}
}

act()
{
	case $((RANDOM % 8)) in
	0 | 1) drag_somewhere 1 ;;
	2 | 3) drag_somewhere 3 ;;
	4) object_menu ;;
	5) option $((1 + RANDOM % 8)) ;;
	6) choose 2 $((1 + RANDOM % 3)) $((1 + RANDOM % 6)) ;;
	7) resize ;;
	esac
}

# measure_menu: how long the File menu takes to appear after a click on its
# title, in ms, into latency.
measure_menu()
{
	local start
	close_menus
	start=$(date +%s%N)
	xdotool mousemove "$file_x" "$file_y" click 1
	until_true 10 find_popup || fail "the File menu did not appear within 10 s of a click (a hang?)"
	latency=$((($(date +%s%N) - start) / 1000000))
	close_menus
}

heap_mb() { echo $(($(cat "$heap_file") / 1048576)); }

# still_heap SECONDS: no input for that long after the last action's frames;
# the heap must not grow meanwhile. Its rise in kB into still_growth.
still_heap()
{
	# The last action's state shows in the frames after it: at many copies
	# a frame takes a second or more.
	sleep 5
	still_growth=$("$build/bin/heap-still" "$heap_file" "$1") || fail "$still_growth"
}

record()
{
	local rss threads cpu latency
	still_heap "$1"
	rss=$(awk '/^VmRSS/ { print int($2 / 1024) }' "/proc/$app_pid/status")
	threads=$(awk '/^Threads/ { print $2 }' "/proc/$app_pid/status")
	cpu=$(($(cpu_ticks "$app_pid") / $(getconf CLK_TCK)))
	measure_menu
	printf '%4d s  rss %5d MB  threads %3d  cpu %5d s  File menu %5d ms  heap %4d MB (%+d kB in %d s still)\n' \
		$((SECONDS - started)) "$rss" "$threads" "$cpu" "$latency" "$(heap_mb)" "$still_growth" "$1"
}

started=$SECONDS
add_copies
record 8
next_record=$((SECONDS + 30))
end=$((SECONDS + minutes * 60))
while [ "$SECONDS" -lt "$end" ]; do
	act
	alive
	check_log
	if [ "$SECONDS" -ge "$next_record" ]; then
		record 8
		next_record=$((SECONDS + 30))
	fi
done
record 30
quit_by ctrl-q
echo "soak passed: $minutes min at $copies copies"
