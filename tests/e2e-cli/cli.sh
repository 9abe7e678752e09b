# cli.sh: the end-to-end helpers (tests/e2e/e2e.sh) for the program started
# with arguments. Sourced, never run.
source "${E2E_HELPERS:?E2E_HELPERS names the end-to-end helpers}"

# start_cli ARGS...: starts the program with the arguments on $DISPLAY;
# app_pid says which process, app_out and app_err where its standard output
# and standard error go.
start_cli()
{
	app_out=$work/whorlex.${#app_pids[@]}.out.log
	app_err=$work/whorlex.${#app_pids[@]}.err.log
	"$WHORLEX" "$@" >"$app_out" 2>"$app_err" &
	app_pid=$!
	app_pids+=("$app_pid")
}

# ends_with STATUS SECONDS: the program started last ends in time with that
# exit status, and without a sanitizer's report, which would end a sanitizer
# build with status 1 too.
ends_with()
{
	local faults
	exits_within $(($2 * 1000)) "$app_pid" || fail "still running after $2 s"
	faults=$(faults_in "$app_err" | head -n 5) || true
	[ -z "$faults" ] || fail "the program reported: $faults"
	[ "$exit_status" -eq "$1" ] || fail "exit status $exit_status, not $1"
}

