# The command line with no display at all (no DISPLAY, no WAYLAND_DISPLAY,
# no QT_QPA_PLATFORM), as in a container or over ssh: the facts, a benchmark
# with its frame times and a picture all run, drawn into memory, and end.
# Usage: offscreen.sh info|json|benchmark|frame-times|screenshot|same-as-x11
set -euo pipefail
: "${WHORLEX:?WHORLEX names the program under test}"
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM XDG_SESSION_TYPE

work=$(mktemp -d "${TMPDIR:-/tmp}/whorlex-offscreen.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
cd "$work"
fail()
{
	echo "FAIL: $*" >&2
	echo "--- standard output:" >&2; cat out >&2
	echo "--- standard error:" >&2; cat err >&2
	exit 1
}

# run SECONDS ARGS...: the program with the arguments, which must end in
# time; its status in $status. A hang fails within those seconds.
run()
{
	local seconds=$1
	shift
	status=0
	timeout "$seconds" "$WHORLEX" "$@" >out 2>err </dev/null || status=$?
	[ "$status" -ne 124 ] || fail "still running after $seconds s: $*"
}

# The standard error holds nothing but a sanitizer's own lines, if any.
quiet()
{
	! grep -v -e '^QStandardPaths: ' err | grep -q . || fail "it wrote to standard error"
}

case $1 in
info)
	# With nobody to see a window, --info ends once it has said its facts.
	run 20 --info
	[ "$status" -eq 0 ] || fail "status $status"
	grep -qx 'Display platform: none (offscreen)' out || fail "not the offscreen platform"
	grep -qE '^OpenGL renderer: .+' out || fail "no renderer"
	grep -qE '^OpenGL version: [0-9]+\.[0-9]+' out || fail "no version"
	grep -qx 'Swap interval: 0' out || fail "frames offscreen wait for no swap interval"
	grep -qx 'Refresh rate: none (no display)' out || fail "a refresh rate without a display"
	quiet
	;;
json)
	run 20 --json
	[ "$status" -eq 0 ] || fail "status $status"
	jq -e '.info.platform == "none (offscreen)" and .info.swap_interval == 0 and
		.info.refresh_hz == 0 and (has("benchmark") | not)' out >/dev/null ||
		fail "not the facts alone: $(cat out)"
	;;
benchmark)
	# The warm-up comes before the measured seconds: the run lasts both.
	started=$(date +%s%N)
	run 40 --benchmark=1 --warm-up=2
	elapsed=$((($(date +%s%N) - started) / 1000000))
	[ "$status" -eq 0 ] || fail "status $status"
	grep -qE '^[0-9]+ frames in [0-9.]+ seconds = [0-9.]+ frames per second on average \(after a warm-up of 2\.0 s, left out\)$' \
		out || fail "no summary naming its warm-up"
	grep -qE '^1 % low: [0-9.]+ frames per second, 0\.1 % low: [0-9.]+ frames per second$' out ||
		fail "no lows"
	grep -q '^Warning: the display' out && fail "a warning about a display there is not"
	[ "$elapsed" -ge 3000 ] || fail "the run took $elapsed ms: the warm-up was not left out"
	quiet
	;;
frame-times)
	# Every frame of the summary is a line of the file, with the same times.
	run 40 --benchmark=2 --json --frame-times times.csv
	[ "$status" -eq 0 ] || fail "status $status"
	jq -e '.info.platform == "none (offscreen)" and .benchmark.measured_at == "swap" and
		.benchmark.warm_up_seconds == 1 and .benchmark.frames > 20 and
		.benchmark.swap_interval_not_held == false' out >/dev/null ||
		fail "a JSON summary that does not hold together: $(cat out)"
	[ "$(head -n 1 times.csv)" = "frame,swap_us,interval_us" ] || fail "no header"
	read -r frames first last median < <(jq -r '.benchmark |
		"\(.frames) \(.first_swap_us) \(.last_swap_us) \(.frame_time_ms.median)"' out)
	awk -F, -v frames="$frames" -v first="$first" -v last="$last" 'NR > 1 {
			if ($1 != NR - 1 || $3 != $2 - previous && NR > 2) exit 1
			if (NR == 2 && $2 - $3 != first) exit 1
			previous = $2
		}
		END { exit !(NR - 1 == frames && previous == last) }' times.csv ||
		fail "the file's frames are not the summary's ($frames frames, $first to $last)"
	file_median=$(tail -n +2 times.csv | cut -d, -f3 | sort -n |
		awk '{ d[NR] = $1 } END { print (NR % 2 ? d[(NR + 1) / 2] : (d[NR / 2] + d[NR / 2 + 1]) / 2) }')
	awk -v file="$file_median" -v summary="$median" 'BEGIN { exit !(file / 1000 == summary) }' ||
		fail "median $median ms in the summary, $file_median us in the file"

	# A target that cannot be written is told before the run, which leaves
	# nothing: a folder, a file in a folder that is not there.
	mkdir taken
	for target in taken missing/times.csv; do
		run 40 --benchmark=30 --frame-times "$target"
		[ "$status" -eq 1 ] || fail "$target: status $status"
		grep -q 'frames' out && fail "$target: the benchmark ran"
		grep -q "^whorlex: cannot write the frame times to \"$target\": " err ||
			fail "$target: no line about the frame times"
	done
	[ -d taken ] && [ ! -e missing ] || fail "the targets changed"
	leftovers=$(ls | grep -v -x -e out -e err -e runtime -e times.csv -e taken) || true
	[ -z "$leftovers" ] || fail "left behind: $leftovers"
	;;
screenshot)
	run 20 --screenshot picture.png
	[ "$status" -eq 0 ] || fail "status $status"
	[ "$(identify -format '%m %wx%h' picture.png)" = "PNG 296x272" ] ||
		fail "the picture is $(identify -format '%m %wx%h' picture.png), not the view's 296x272"
	red=$(convert picture.png -channel R -fx 'r > 0.3 ? 1 : 0' -separate -format '%[fx:int(mean*w*h+0.5)]' info:)
	[ "$red" -gt 2000 ] || fail "no shell in the picture"
	counter=$(convert picture.png -crop 120x30+0+242 +repage \
		-channel R -fx 'r > 0.6 && g > 0.6 && b < 0.3 ? 1 : 0' -separate -format '%[fx:int(mean*w*h+0.5)]' info:)
	[ "$counter" -gt 20 ] || fail "no counter in the picture"
	quiet
	;;
same-as-x11)
	# The same frame drawn without a display and on Xvfb, both on Mesa's
	# llvmpipe: the kit holds the view at its 200th frame (the program turns
	# the shell a step a frame), and the picture is of that frame. Above
	# the counter, which shows each run's own frame rate, at most 0.1 % of
	# the pixels may differ.
	: "${WHORLEX_SOURCE_DIR:?WHORLEX_SOURCE_DIR names the source tree}"
	export WHORLEX_KIT_HOLD_FRAMES=200
	run 40 --screenshot offscreen.png
	[ "$status" -eq 0 ] || fail "without a display: status $status"
	status=0
	timeout 40 "$WHORLEX_SOURCE_DIR/scripts/with-xvfb" "$WHORLEX" --screenshot x11.png \
		>out 2>err </dev/null || status=$?
	[ "$status" -eq 0 ] || fail "on Xvfb: status $status"
	[ "$(identify -format '%wx%h' offscreen.png)" = "$(identify -format '%wx%h' x11.png)" ] ||
		fail "pictures of different sizes"
	apart=$(compare -metric AE offscreen.png[296x240+0+0] x11.png[296x240+0+0] null: 2>&1) || true
	[ "$apart" -le 71 ] || fail "$apart of 71040 pixels differ from the picture on Xvfb"
	;;
*)
	fail "no such case: $1"
	;;
esac
