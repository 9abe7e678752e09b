#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz/ (clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each for SECONDS (60 by default),
# side by side, from the seeds in tests/fuzz/corpus/ and with a dictionary:
# the request's words for the single-launch request, number tokens for the
# rest. Fails on a crash, a leak, a timeout, running out of memory or a
# disagreement with fscanf or with the request's pattern, and names the input
# that shows it.
# What a run finds worth keeping stays in build-fuzz/corpus/ for the next.
# Usage: tests/fuzz/fuzz.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
build=$root/build-fuzz
targets=(model scanner request)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DWHORLEX_SANITIZE=fuzzer \
	-DWHORLEX_TESTS=OFF -DWHORLEX_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/%/-fuzz}"

pids=()
for target in "${targets[@]}"; do
	dictionary=$root/tests/fuzz/numbers.dict
	[ ! -f "$root/tests/fuzz/$target.dict" ] || dictionary=$root/tests/fuzz/$target.dict
	mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
	# The reader's own lines on standard output and error are closed off:
	# the fuzzer's and the sanitizers' reports still come through.
	"$build/bin/$target-fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
		-max_len=8192 -close_fd_mask=3 -print_final_stats=1 -dict="$dictionary" \
		-artifact_prefix="$build/artifacts/$target/" \
		"$build/corpus/$target" "$root/tests/fuzz/corpus/$target" >"$build/$target.log" 2>&1 &
	pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
	target=${targets[$i]} log=$build/${targets[$i]}.log
	if wait "${pids[$i]}"; then
		echo "== $target-fuzz: $(grep -m1 -oE 'stat::number_of_executed_units: *[0-9]+' "$log" |
			grep -oE '[0-9]+$') inputs in ${seconds} s, no fault"
	else
		status=1
		echo "== $target-fuzz FAILED (its output: $log)"
		grep -E '^(==[0-9]+==ERROR|SUMMARY|[a-z]+-fuzz: )|Test unit written to' "$log" | head -n 20
	fi
done
exit "$status"
