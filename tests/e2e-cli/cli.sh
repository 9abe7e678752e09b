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
# exit status.
ends_with()
{
	exits_within $(($2 * 1000)) "$app_pid" || fail "still running after $2 s"
	[ "$exit_status" -eq "$1" ] || fail "exit status $exit_status, not $1"
}

# number NAME FILE: the number after "NAME: " on a line of FILE.
number() { sed -nE "s/.*$1[: ]+([0-9.]+).*/\\1/p" "$2" | head -n 1; }
