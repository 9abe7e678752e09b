#!/usr/bin/env bash
# no-display-bench: the program with no display at all against itself on
# Xvfb, in one run: the frame rate of a benchmark drawn into memory over the
# same benchmark on a virtual X display (the offscreen run has no display
# path to pay), the frame rate with --swap-interval 0 over the default's on
# Xvfb, and the time from start to the end of a no-display --screenshot.
# Usage: bench/display/no-display-bench.sh [BUILD] [SECONDS]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
whorlex=${1:-$source_dir/build}/bin/whorlex
seconds=${2:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/whorlex-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"

offscreen() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
	XDG_RUNTIME_DIR="$work/runtime" "$@"; }
on_xvfb() { "$source_dir/scripts/with-xvfb" "$@"; }
mean_fps() { "$@" "$whorlex" "--benchmark=$seconds" --json "${extra[@]}" 2>/dev/null | jq .benchmark.mean_fps; }

extra=()
memory=$(mean_fps offscreen)
xvfb=$(mean_fps on_xvfb)
extra=(--swap-interval 0)
unsynced=$(mean_fps on_xvfb)
times=()
for run in 1 2 3 4 5; do
	started=$(date +%s%N)
	offscreen "$whorlex" --screenshot "$work/picture.png" 2>/dev/null
	times+=($((($(date +%s%N) - started) / 1000000)))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)

printf 'benchmark, %s s: no display %.1f fps, Xvfb %.1f fps, ratio %.3f (target >= 0.9)\n' \
	"$seconds" "$memory" "$xvfb" "$(echo "$memory / $xvfb" | bc -l)"
printf 'Xvfb: --swap-interval 0 %.1f fps, default %.1f fps, ratio %.3f (target >= 1)\n' \
	"$unsynced" "$xvfb" "$(echo "$unsynced / $xvfb" | bc -l)"
printf 'no-display --screenshot of 1 copy, start to end: median %d ms of 5 (%s) (target <= 1000)\n' \
	"$median" "${times[*]}"
