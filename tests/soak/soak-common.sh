# soak-common.sh: what the soak and the quit race share, on top of the
# end-to-end helpers. Sourced, never run, with the build folder as the first
# argument of the script.
build=$(cd "${1:?usage: $0 BUILD_FOLDER ...}" && pwd)
export WHORLEX=$build/bin/whorlex SEND_CLOSE=$build/bin/send-close KIT_REPORT=$build/bin/kit-report
export E2E_HELPERS
E2E_HELPERS=$(cd "$(dirname "${BASH_SOURCE[0]}")/../e2e" && pwd)/e2e.sh
source "$(dirname "$E2E_HELPERS")/../e2e-mouse/mouse.sh"

# A run can be repeated from the seed it prints.
seed=${SOAK_SEED:-$((($(date +%s%N) / 1000) % 32768))}
RANDOM=$seed
echo "seed $seed (SOAK_SEED=$seed repeats this run)"

check_log()
{
	local lines
	lines=$(faults_in "$app_log" | head -n 5) || true
	[ -z "$lines" ] || fail "the program reported: $lines"
}

alive() { running "$app_pid" || fail "the program ended by itself (a crash?)"; }

# close_menus: Escape until no menu is open; a key may be lost under load,
# and a person presses it again.
close_menus()
{
	local try
	for try in 1 2 3 4 5; do
		menus_closed && return 0
		xdotool key Escape
		until_true 2 menus_closed && return 0
	done
	fail "a menu stays open after five presses of Escape"
}

# quit_by WAY: ends the program the way a person would, one of ctrl-q,
# file-quit, close-box, sigterm; it must then end with status 0 within ten
# seconds. A key lost under load, or taken by a menu that is open, is
# pressed again once the menus are closed, as a person would.
quit_by()
{
	exit_status=""
	case $1 in
	ctrl-q)
		pressed=0
		quits_cleanly press_ctrl_q
		;;
	file-quit)
		close_menus
		choose 0 2
		;;
	close-box) "$SEND_CLOSE" "$window" ;;
	sigterm) kill -TERM "$app_pid" ;;
	*) fail "no way of quitting called $1" ;;
	esac
	[ -n "$exit_status" ] || exits_within 10000 "$app_pid" || fail "still running 10 s after $1 (a hang?)"
	[ "$exit_status" -eq 0 ] || fail "exit status $exit_status after $1"
	check_log
}

press_ctrl_q()
{
	[ "$pressed" = 0 ] || close_menus
	pressed=1
	ctrl q
}
