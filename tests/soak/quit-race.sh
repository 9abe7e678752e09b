#!/usr/bin/env bash
# quit-race.sh: LAUNCHES starts of the real program on a virtual display,
# each quit in one of the ways a person quits (Ctrl+Q, File > Quit, the close
# box, SIGTERM from the desktop) at a random moment 0 to 800 ms after it can
# first be asked (its window is on screen; for SIGTERM, it has taken the
# signal over), or while it is busy: in a drag, with the object menu or the
# Options menu open, right after 20 quick Ctrl+N. Every launch must end with
# status 0 within 10 s and without a sanitizer's report or an X error.
# Usage: quit-race.sh BUILD_FOLDER LAUNCHES
source "$(dirname "$0")/soak-common.sh"
launches=${2:?usage: $0 BUILD_FOLDER LAUNCHES}

ways=(ctrl-q file-quit close-box sigterm)
states=(idle idle drag object-menu options-menu copies)

# SIGTERM is taken over once the application exists; before, it would end
# the process as it ends any program. The status must be the program's own:
# the shell's child that is about to become it holds the shell's handler for
# a moment after the fork, and a starved child can be seen in that moment.
takes_sigterm()
{
	local name caught
	read -r name caught < <(awk '/^Name/ { name = $2 } /^SigCgt/ { print name, $2 }' \
		"/proc/$app_pid/status" 2>/dev/null) || return 1
	[ "$name" = "$program_name" ] && [ -n "$caught" ] && [ $((0x$caught >> 14 & 1)) = 1 ]
}
# The kernel keeps the first 15 bytes of a program's name.
program_name=$(basename "$WHORLEX" | cut -c 1-15)

pause_up_to_800ms() { sleep "0.$(printf '%03d' $((RANDOM % 800)))"; }

# The object menu opens on a shell; a click that misses it is tried again,
# as a person would.
open_object_menu()
{
	local try
	for try in 1 2 3 4 5; do
		xdotool mousemove $(($(view_centre_x) + RANDOM % 21 - 10)) $(($(view_centre_y) + RANDOM % 21 - 10)) click 2
		until_true 2 find_popup && return 0
	done
	fail "no object menu after five middle clicks on the view"
}

busy_with()
{
	local n
	case $1 in
	drag)
		xdotool mousemove "$(view_centre_x)" "$(view_centre_y)" mousedown 1
		for n in 1 2 3 4 5; do xdotool mousemove $(($(view_centre_x) + 8 * n)) "$(view_centre_y)"; done
		;;
	object-menu) open_object_menu ;;
	options-menu) open_title 1 ;;
	copies)
		xdotool windowfocus --sync "$window"
		for n in $(seq 20); do xdotool key ctrl+n; done
		;;
	esac
}

open_display
declare -A tally
for ((launch = 1; launch <= launches; launch++)); do
	way=${ways[RANDOM % ${#ways[@]}]} state=${states[RANDOM % ${#states[@]}]}
	echo "launch $launch: $way, $state"
	if [ "$state" = idle ]; then
		start_whorlex
		if [ "$way" = sigterm ]; then
			until_true 10 takes_sigterm || fail "launch $launch: SIGTERM never taken over"
		else
			wait_window
		fi
		pause_up_to_800ms
	else
		start_ready
		busy_with "$state"
	fi
	quit_by "$way"
	# A drag still held when the program ended is let go.
	[ "$state" = drag ] && xdotool mouseup 1
	tally[$way/$state]=$((${tally[$way/$state]:-0} + 1))
done
for key in "${!tally[@]}"; do echo "$key ${tally[$key]}"; done | sort | column -t
echo "quit race passed: $launches launches, every one ended with status 0"
