# The command line on X11, each case on a display of its own: what a person
# (or a script) asks by an option is what the window and the output show.
# Usage: x11.sh copies|copies-count|size|info|benchmark|progress|screenshot|second-launch|cannot-run
source "$(dirname "$0")/cli.sh"

open_display

# swaps_between FIRST LAST: the swaps counted from outside after FIRST and
# up to LAST, and their median interval in microseconds (as "COUNT MEDIAN").
swaps_between()
{
	local swaps count
	swaps=$(awk -v first="$1" -v last="$2" '$1 > first && $1 <= last' "$work/swaps" | sort -n)
	count=$(wc -l <<<"$swaps")
	# The intervals start at the run's own first swap, which came just before.
	{ echo "$1"; echo "$swaps"; } | awk 'NR > 1 { print $1 - previous } { previous = $1 }' |
		sort -n | awk -v count="$count" '{ d[NR] = $1 }
			END { print count, (NR % 2 ? d[(NR + 1) / 2] : (d[NR / 2] + d[NR / 2 + 1]) / 2) }'
}

case $1 in
copies)
	# The copies start together, one over the other. Dragged aside with the
	# right button, the top one shows the next under it; a single shell
	# leaves its place empty. The view is wide: a shell spans at most the
	# view's height whichever way it is turned, so a strip on the right more
	# than 0.6 of that height from the centre sees only a shell dragged
	# there. The scene's 2 units span the view's height, and a drag across
	# the view's width moves a shell by 2 units: a drag that long takes the
	# shell's centre a height to the right. (A press that meets the hole in
	# the spinning shell moves nothing, and is tried again.)
	centre_left_over()
	{
		start_cli --size 800x300 "$@"
		wait_window
		until_true 20 frame_drawn || fail "the view never showed a frame"
		find_view_top || fail "no OpenGL view below the menu bar"
		view_height=$((content_top + content_height - view_top))
		local x y try dragged=0 reach
		x=$(view_centre_x) y=$(view_centre_y)
		reach=$((content_width / 2 + view_height * 6 / 10))
		moved()
		{
			shot
			[ "$(count "$shot" "$((content_width - reach))x${view_height}+$((content_left + reach))+$view_top" \
				'r > 0.3')" -gt 300 ]
		}
		for try in $(seq 20); do
			xdotool mousemove "$x" "$y" mousedown 3
			for step in 1 2 3 4 5 6; do
				xdotool mousemove $((x + content_width * step / 6)) "$y"
				sleep 0.03
			done
			xdotool mouseup 3
			until_true 5 moved && { dragged=1; break; }
		done
		[ "$dragged" = 1 ] || fail "no shell was dragged aside"
		pixels=$(mean_count "60x60+$((x - 30))+$((y - 30))" 'r > 0.3')
		quits_cleanly ctrl q
	}
	centre_left_over
	[ "$pixels" -lt 300 ] || fail "one shell dragged aside left $pixels red pixels at the centre"
	centre_left_over --copies 2
	[ "$pixels" -gt 600 ] || fail "of 2 copies, one dragged aside left $pixels red pixels at the centre"
	;;
copies-count)
	# The scene holds as many copies as asked, no more and no fewer: the
	# summary counts them as the benchmark ends.
	for copies in 1 3; do
		start_cli --copies "$copies" --benchmark=0.2 --json
		ends_with 0 40
		in_scene=$(jq -r .benchmark.copies_in_scene "$app_out")
		[ "$in_scene" = "$copies" ] || fail "--copies $copies put $in_scene copies in the scene"
	done
	;;
size)
	start_cli --size 400x300
	wait_window
	size_reached()
	{
		eval "$(xdotool getwindowgeometry --shell "$window")"
		find_view_top && [ "$WIDTH" -eq 400 ] &&
			[ $((content_top + HEIGHT - view_top)) -eq 300 ]
	}
	until_true 20 size_reached || fail "the window is ${WIDTH}x$HEIGHT, its view not 400x300"
	quits_cleanly ctrl q
	;;
info)
	start_cli --info
	wait_window
	until_true 10 grep -q '^Swap interval' "$app_out" || fail "no facts printed"
	grep -qE '^OpenGL vendor: .+' "$app_out" || fail "no vendor"
	grep -qE '^OpenGL renderer: .+' "$app_out" || fail "no renderer"
	grep -qE '^OpenGL version: [0-9]+\.[0-9]+' "$app_out" || fail "no version"
	grep -qx 'Display platform: X11' "$app_out" || fail "not X11"
	# Xvfb's driver takes no swap interval, and says so by naming none.
	grep -qx 'Swap interval: 1 (asked; the driver does not say)' "$app_out" || fail "no swap interval"
	grep -qE '^Refresh rate: [0-9]+\.[0-9]{2} Hz$' "$app_out" || fail "no refresh rate"
	# The tests draw on Mesa's software renderer.
	grep -q '^Warning: llvmpipe.* is a software renderer' "$app_out" || fail "no warning of llvmpipe"
	# The window goes on as ever.
	until_true 20 frame_drawn || fail "the view never showed a frame"
	quits_cleanly ctrl q

	# The facts in JSON alone are all a script asked for: they end the run.
	start_cli --json --swap-interval 0
	ends_with 0 20
	jq -e '.info.platform == "X11" and .info.swap_interval == 0 and
		.info.swap_interval_reported == false and .info.refresh_hz > 0 and
		(has("benchmark") | not)' "$app_out" >/dev/null || fail "not the facts alone: $(cat "$app_out")"
	;;
benchmark)
	start_cli --benchmark=6
	ends_with 0 40
	[ "$(grep -cE '^[0-9]+ frames in 5\.0 seconds = [0-9.]+ frames per second$' "$app_out")" -eq 1 ] ||
		fail "not one progress line in 6 s"
	grep -qE '^[0-9]+ frames in [0-9.]+ seconds = [0-9.]+ frames per second on average \(after a warm-up of 1\.0 s, left out\)$' \
		"$app_out" || fail "no frames and seconds"
	grep -qE '^Frame time: median [0-9.]+ ms, 95th percentile [0-9.]+ ms, 99th percentile [0-9.]+ ms, worst [0-9.]+ ms$' \
		"$app_out" || fail "no frame times"
	grep -qE '^1 % low: [0-9.]+ frames per second, 0\.1 % low: [0-9.]+ frames per second$' "$app_out" ||
		fail "no 1 % and 0.1 % low"
	# Xvfb shows every frame at once, at hundreds a second on a 60 Hz screen.
	grep -q '^Warning: the display does not hold the swap interval: ' "$app_out" ||
		fail "no warning that the display does not hold the swap interval"
	grep -qE '^Processor time: [0-9.]+ ms per frame' "$app_out" || fail "no processor time"

	# The JSON summary against the swaps counted from outside: every swap of
	# the view after the first of the run and up to its last is one of its
	# frames (a swap's time outside is read just before the program's own),
	# and their intervals are its frame times. A re-show of the last frame
	# when the desktop exposes the window would be one swap more.
	SWAP_LOG=$work/swaps LD_PRELOAD=$SWAP_COUNT ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 \
		start_cli --benchmark=3 --json --info --copies 2
	ends_with 0 40
	[ "$(jq -s length "$app_out")" = 1 ] || fail "not one JSON object: $(cat "$app_out")"
	summary=$(cat "$app_out")
	jq -e '.info.platform == "X11" and .benchmark.copies == 2 and .benchmark.frames > 20 and
		.benchmark.seconds > 2.5 and .benchmark.seconds <= 3 and
		.benchmark.frame_time_ms.median <= .benchmark.frame_time_ms.p95 and
		.benchmark.frame_time_ms.p95 <= .benchmark.frame_time_ms.p99 and
		.benchmark.frame_time_ms.p99 <= .benchmark.frame_time_ms.worst and
		.benchmark.processor_ms_per_frame > 0 and .benchmark.one_percent_low_fps > 0' \
		<<<"$summary" >/dev/null || fail "a JSON summary that does not hold together: $summary"
	grep -qE '^[0-9]+ frames in' "$app_out" && fail "progress lines in the JSON output"
	[ -s "$work/swaps" ] || fail "no swaps counted from outside"
	read -r frames first last median < <(jq -r '.benchmark | "\(.frames) \(.first_swap_us) \(.last_swap_us) \(.frame_time_ms.median)"' <<<"$summary")
	read -r counted outside_median < <(swaps_between "$first" "$last")
	[ "$counted" -ge "$frames" ] && [ "$counted" -le $((frames + 2)) ] ||
		fail "the benchmark counts $frames frames, $counted swaps were seen from outside"
	awk -v inside="$median" -v outside="$outside_median" \
		'BEGIN { exit !(outside > 0 && inside * 1000 / outside > 0.9 && inside * 1000 / outside < 1.1) }' ||
		fail "median frame time $median ms, from outside $outside_median us"

	# A window closed during the run ends it at once, saying so: closed just
	# after a progress line, a run that noticed only at its next line would
	# go on 5 s more.
	start_cli --benchmark=60
	wait_window
	until_true 30 grep -q ' frames in 5\.0 seconds' "$app_out" || fail "no progress line in 30 s"
	"$SEND_CLOSE" "$window"
	ends_with 1 3
	grep -qE '^whorlex: the window closed before the (run|benchmark) was over$' "$app_err" ||
		fail "closed during the benchmark: $(cat "$app_err")"
	;;
progress)
	# Each progress line counts the frames since the line before, as the
	# frame times tell (a line a frame with the time of its swap, after the
	# run's first swap): those up to 5 s after the first swap, then those of
	# the next 5 s.
	start_cli --benchmark=11 --json --frame-times "$work/times.csv"
	ends_with 0 60
	lines=$(grep -E '^[0-9]+ frames in 5\.0 seconds = ' "$app_err" | cut -d' ' -f1 | paste -sd' ')
	expected=$(awk -F, -v start="$(jq .benchmark.first_swap_us "$app_out")" '
		NR > 1 { k = int(($2 - start - 1) / 5000000); if (k < 2) n[k]++ }
		END { print n[0] + 0, n[1] + 0 }' "$work/times.csv")
	[ "$lines" = "$expected" ] || fail "progress lines '$lines', the frame times give '$expected'"
	;;
screenshot)
	# The file against the screen at the same moment: a click stops the
	# shell during the benchmark, the view then shows one frame (counter
	# and all) until the benchmark ends and the picture is taken, and the
	# screen read meanwhile must be the picture to the pixel.
	picture=$work/picture.png
	start_cli --benchmark=8 --screenshot "$picture"
	wait_window
	until_true 20 frame_drawn || fail "the view never showed a frame"
	find_view_top || fail "no OpenGL view below the menu bar"
	view_height=$((content_top + content_height - view_top))
	view_area=${content_width}x${view_height}+${content_left}+${view_top}
	stop_spin
	shot
	ends_with 0 30
	[ -s "$picture" ] || fail "no picture written"
	[ "$(identify -format '%m %wx%h' "$picture")" = "PNG ${content_width}x$view_height" ] ||
		fail "the picture is $(identify -format '%m %wx%h' "$picture"), the view ${content_width}x$view_height"
	convert "$shot" -crop "$view_area" +repage "$work/view.png"
	whole="${content_width}x${view_height}+0+0"
	[ "$(count "$picture" "$whole" 'r > 0.3')" -gt 2000 ] || fail "no shell in the picture"
	counter="120x30+0+$((view_height - 30))"
	[ "$(count "$picture" "$counter" 'r > 0.6 && g > 0.6 && b < 0.3')" -gt 20 ] ||
		fail "no counter in the picture"
	apart=$(differing "$picture" "$work/view.png" "$whole")
	[ "$apart" -eq 0 ] || fail "picture and screen differ in $apart pixels"

	start_cli --screenshot /nonexistent-folder/picture.png
	ends_with 1 30
	grep -q '^whorlex: cannot write the picture to "/nonexistent-folder/picture.png": ' "$app_err" ||
		fail "no line about the file that cannot be written"
	;;
second-launch)
	start_ready
	first_pid=$app_pid
	start_cli --copies 2
	ends_with 0 10
	[ "$(cat "$app_err")" = "Whorlex is already running: its window was brought back" ] ||
		fail "the later copy said: $(cat "$app_err")"
	# A benchmark runs beside the running copy, in a window of its own.
	start_cli --benchmark=2
	bench_pid=$app_pid
	two_windows() { [ "$(main_windows)" -ge 2 ]; }
	until_true 20 two_windows || fail "the benchmark opened no window of its own"
	ends_with 0 30
	grep -q 'frames per second on average' "$app_out" || fail "the benchmark printed no summary"
	app_pid=$first_pid
	running "$first_pid" || fail "the first copy ended"
	window=$(xdotool search --onlyvisible --pid "$first_pid" --name '^Whorlex$' | head -n 1)
	quits_cleanly ctrl q
	;;
cannot-run)
	# No OpenGL driver to load: one line, status 1, for the facts and for a
	# benchmark alike.
	for arguments in --info --benchmark=1; do
		LIBGL_DRIVERS_PATH=$work/no-drivers start_cli "$arguments"
		ends_with 1 30
		grep -qx 'whorlex: no usable OpenGL: the view has no renderer' "$app_err" ||
			fail "$arguments without a driver: no line about OpenGL"
	done
	# A model that cannot be read leaves nothing to measure or picture.
	mkdir -p "$work/install/bin" "$work/install/etc"
	cp "$WHORLEX" "$work/install/bin/whorlex"
	printf 'this is not a model\n' >"$work/install/etc/quentle.data"
	for arguments in --benchmark=1 "--screenshot=$work/picture.png"; do
		WHORLEX=$work/install/bin/whorlex start_cli "$arguments"
		ends_with 1 30
		grep -qx "whorlex: nothing to show: the model file \"$work/install/etc/quentle.data\" could not be read" \
			"$app_err" || fail "$arguments with a broken model: no line about the model"
	done
	[ ! -e "$work/picture.png" ] || fail "a picture of a broken model was written"
	;;
*)
	fail "no such case: $1"
	;;
esac
