# mouse.sh: what the mouse tests add to the end-to-end helpers. Sourced,
# never run.
source "${E2E_HELPERS:?E2E_HELPERS names tests/e2e/e2e.sh}"

# cpu_ticks PID: the processor time the process has used, in clock ticks.
cpu_ticks()
{
	awk '{print $14 + $15}' "/proc/$1/stat"
}

# drag BUTTON X Y DX DY STEPS: presses at (X, Y), moves by (DX, DY) in that
# many steps, and lets go without a pause after the last one.
drag()
{
	local button=$1 x=$2 y=$3 dx=$4 dy=$5 steps=$6 i
	xdotool mousemove "$x" "$y" mousedown "$button"
	sleep 0.1
	for ((i = 1; i <= steps; i++)); do
		xdotool mousemove $((x + dx * i / steps)) $((y + dy * i / steps))
		sleep 0.02
	done
	xdotool mouseup "$button"
}

# The shells are red when lit, green when the menu made them so.
red='r>0.25 && g<0.2 && b<0.25'
green='g>0.25 && r<0.2 && b<0.25'

# shell_near X Y: a point of the shell at or near (X, Y) in the last
# screenshot, which must show it still, into sx and sy. A drag has to start
# on the shell, and a stopped shell may show a gap at the very point.
shell_near()
{
	local d dx dy r
	for d in 0 5 10 15 20 25 30; do
		for dx in 0 "$d" "-$d"; do
			for dy in 0 "$d" "-$d"; do
				read -r r _ <<<"$(pixel "$shot" $(($1 + dx)) $(($2 + dy)))"
				if [ "$r" -gt 60 ]; then
					sx=$(($1 + dx)) sy=$(($2 + dy))
					return 0
				fi
			done
		done
	done
	fail "no shell near ($1, $2)"
}

# stop_at X Y: clicks there until the picture stands still, since a spinning
# shell may turn a gap towards the pointer now and then.
stop_at()
{
	local i
	for ((i = 0; i < 10; i++)); do
		xdotool mousemove "$1" "$2" click 1
		sleep 0.2
		picture_still && return 0
	done
	fail "clicks at ($1, $2) did not stop the shells"
}

# two_stopped_shells: starts the program with a second shell, drags the copy
# under the centre right, over part of the other (the point that was under
# the pointer goes with it), and stops both; left_x, right_x and y are then
# points of the one and the other.
two_stopped_shells()
{
	open_display
	start_ready
	add_copy
	drag 3 "$(view_centre_x)" "$(view_centre_y)" 110 0 10
	left_x=$(($(view_centre_x) - 60))
	right_x=$(($(view_centre_x) + 110))
	y=$(view_centre_y)
	stop_at "$left_x" "$y"
}
