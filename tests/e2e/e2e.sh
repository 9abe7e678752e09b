# e2e.sh: what the end-to-end tests share. Each test starts the real program
# on X displays of its own, drives it with real X input (xdotool) and looks at
# screenshots (ImageMagick), as a person would. Sourced, never run; it must
# never signal a process that the test did not start itself.
set -euo pipefail

: "${WHORLEX:?WHORLEX names the program under test}"
: "${SEND_CLOSE:?SEND_CLOSE names the close-box helper}"

work=$(mktemp -d "${TMPDIR:-/tmp}/whorlex-e2e.XXXXXX")
# Claims of single launch live in the runtime folder: one of our own keeps
# parallel tests apart.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
# A bare X server has no session bus. Without an address, D-Bus would try to
# start one for the display, which can keep the desktop's accessibility
# set-up, and with it the first window, waiting; an address where no bus
# listens fails at once.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-session-bus
# A sanitizer build may report at exit what it suppressed; that is not the
# program talking.
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0

# The processes this test started and has not waited for yet: only those
# may still be signalled, since a waited-for id may belong to anyone now.
xvfb_pids=()
xvfb_options=()
app_pids=()
cleanup()
{
	local pid
	for pid in "${app_pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
	for pid in "${xvfb_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
	wait 2>/dev/null || true
	rm -rf "$work"
}
trap cleanup EXIT

fail()
{
	echo "FAIL: $*" >&2
	local log
	for log in "$work"/whorlex.*.log; do
		[ -s "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
	done
	exit 1
}

# start_display VAR: a new Xvfb; its display name goes into VAR. A test may
# set xvfb_screen and xvfb_options first.
start_display()
{
	local fifo=$work/displayfd.${#xvfb_pids[@]} number
	mkfifo "$fifo"
	Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1600x1200x24}" -nolisten tcp -noreset +extension GLX \
		"${xvfb_options[@]}" \
		3>"$fifo" >/dev/null 2>&1 &
	xvfb_pids+=($!)
	read -r -t 30 number <"$fifo" || fail "Xvfb did not start"
	rm -f "$fifo"
	printf -v "$1" ':%s' "$number"
}

# start_whorlex [PROGRAM]: starts it on $DISPLAY; app_pid and app_log say
# which process and where its output goes.
start_whorlex()
{
	local program=${1:-$WHORLEX}
	app_log=$work/whorlex.${#app_pids[@]}.log
	"$program" >"$app_log" 2>&1 &
	app_pid=$!
	app_pids+=("$app_pid")
}

# wait_window: the window of the copy started last, once it is on screen,
# in $window.
wait_window()
{
	until_true 30 find_window || fail "no window titled Whorlex appeared: $(window_report)"
}

find_window()
{
	local id
	window=
	for id in $(xdotool search --onlyvisible --pid "$app_pid" --name '^Whorlex$' 2>/dev/null); do
		top_level "$id" && window=$id && return 0
	done
	return 1
}

# top_level ID: true for a window on the root itself or one a window manager
# manages (it reparents those into frames of its own and gives them WM_STATE);
# a native child window inside the program's window is neither.
top_level()
{
	local parent root
	parent=$(xwininfo -id "$1" -tree 2>/dev/null | awk '/Parent window id:/ { print $4 }')
	root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
	[ -n "$parent" ] && [ "$((parent))" -eq "$((root))" ] ||
		xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state:'
}

# window_report: what the display shows of the program, for a failure.
window_report()
{
	local id
	running "$app_pid" && echo "the program runs" || echo "the program has ended"
	for id in $(xwininfo -root -children | awk '/"Whorlex"/ { print $1 }'); do
		echo "$id $(xwininfo -id "$id" | awk '/Map State|geometry/ { print $NF }' | tr '\n' ' ')" \
			"$(xprop -id "$id" _NET_WM_PID)"
	done
}

# The window's content area on screen, as placed by the program.
content_left=5
content_top=25
content_width=296
content_height=291

shot_count=0
# shot: a screenshot of the whole display; its file name goes into $shot.
shot()
{
	shot=$work/shot.$((shot_count++)).png
	import -window root "$shot"
}

# pixel FILE X Y: "R G B" of one pixel, 0 to 255.
pixel()
{
	convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# count FILE GEOMETRY TEST: how many pixels of the area (WxH+X+Y) pass the
# ImageMagick fx test (r, g, b in 0 to 1), e.g. "r>0.5 && g<0.2".
count()
{
	convert "$1" -crop "$2" +repage -fx "($3) ? 1 : 0" -format '%[fx:int(mean*w*h+0.5)]' info:
}

# differing A B GEOMETRY: how many pixels of the area differ between A and B.
differing()
{
	convert "$1" "$2" -crop "$3" +repage -compose difference -composite -threshold 2% \
		-format '%[fx:int(mean*w*h+0.5)]' info:
}

# mean_count GEOMETRY TEST: count over fresh screenshots of a spinning
# scene, averaged, so that no one orientation of a shell decides.
mean_count()
{
	local total=0 i
	for ((i = 0; i < 8; i++)); do
		shot
		total=$((total + $(count "$shot" "$1" "$2")))
		sleep 0.05
	done
	echo $((total / 8))
}

# until_true SECONDS COMMAND...: runs the command until it succeeds, for at
# most that long.
until_true()
{
	local deadline=$((SECONDS + $1))
	shift
	until "$@"; do
		[ "$SECONDS" -lt "$deadline" ] || return 1
		sleep 0.1
	done
}

# running PID: true while the process has not ended (an ended child that
# was not waited for yet counts as ended).
running()
{
	local state
	state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
	[ "$state" != Z ]
}

# exits_within MILLISECONDS PID: true when the process ends in time; its
# exit status goes into $exit_status.
exits_within()
{
	local deadline=$(($(date +%s%N) + $1 * 1000000))
	while running "$2"; do
		[ "$(date +%s%N)" -lt "$deadline" ] || return 1
		sleep 0.02
	done
	exit_status=0
	wait "$2" || exit_status=$?
	forget "$2"
}

# kill_hard PID: ends one of the program copies the way a crash does.
kill_hard()
{
	kill -9 "$1"
	wait "$1" 2>/dev/null || true
	forget "$1"
}

forget()
{
	local pid kept=()
	for pid in "${app_pids[@]}"; do [ "$pid" = "$1" ] || kept+=("$pid"); done
	app_pids=("${kept[@]}")
}

# open_display: one display of the test's own, made the current one.
open_display()
{
	start_display DISPLAY
	export DISPLAY
}

# The first row of the OpenGL view on screen, below the menu bar: the view
# clears to black, the menu bar never is.
find_view_top()
{
	local file=$1 x=$((content_left + 2)) y
	for ((y = content_top; y < content_top + 80; y++)); do
		if [ "$(pixel "$file" "$x" "$y")" = "0 0 0" ]; then
			view_top=$y
			return 0
		fi
	done
	return 1
}

# start_ready [PROGRAM]: starts the program and waits until its window shows
# a first frame with the shell in it; sets window, view_top, view_height and
# view_area (the view's geometry for count and differing).
start_ready()
{
	start_whorlex "$@"
	wait_window
	until_true 20 frame_drawn || fail "the view never showed a frame"
	find_view_top "$shot" || fail "no OpenGL view below the menu bar"
	view_height=$((content_top + content_height - view_top))
	view_area=${content_width}x${view_height}+${content_left}+${view_top}
}

frame_drawn()
{
	shot
	[ "$(count "$shot" "${content_width}x200+${content_left}+$((content_top + 40))" 'r>0.3')" -gt 500 ]
}

# Mouse on the view's centre, where the first shell sits.
view_centre_x() { echo $((content_left + content_width / 2)); }
view_centre_y() { echo $((view_top + view_height / 2)); }

# stop_spin: a click on the shell without moving stops it; the picture then
# stays as it is until something changes. A click that finds the spinning
# shell turned away from the centre misses it, and is tried again.
stop_spin()
{
	until_true 20 click_stops || fail "the shell did not stop spinning"
}

click_stops()
{
	xdotool mousemove "$(view_centre_x)" "$(view_centre_y)" click 1
	picture_still
}

picture_moving() { ! picture_still; }

picture_still()
{
	local before
	shot
	before=$shot
	sleep 0.3
	shot
	[ "$(differing "$before" "$shot" "$view_area")" -eq 0 ]
}

# add_copy: "Add a quentle" by its shortcut, and the wait until the picture
# shows the new shell: it sits over the first, turned differently, so the two
# cover more than one; as they spin that shows clearly at some moment. A key
# lost on a loaded machine shows no new shell, and a person presses it again
# (the tests that follow hold with a third shell too).
add_copy()
{
	local area="${content_width}x$((view_height - 45))+$content_left+$view_top" one try
	one=$(mean_count "$area" 'r+g+b > 0.08')
	more_covered() { shot; [ "$(count "$shot" "$area" 'r+g+b > 0.08')" -gt $((one * 21 / 20)) ]; }
	for try in 1 2 3; do
		ctrl n
		until_true 15 more_covered && return 0
	done
	fail "no second shell after Ctrl+N, three times (one covered $one pixels)"
}

# choose MENU ROW [SUBROW]: opens a menu of the bar with a click on its
# title and clicks its ROWth row, and in the submenu that row opens, its
# SUBROWth. MENU counts from 0 (File), rows from 1, separators not counted.
choose()
{
	local parent_x
	open_title "$1"
	if [ $# -gt 2 ]; then
		pick "$2"
		parent_x=$((px + pw / 2))
		until_true 10 submenu_open "$parent_x" || fail "row $2 of menu $1 opened no submenu"
		pick_closing "$3"
	else
		pick_closing "$2"
	fi
}

submenu_open() { find_popup && [ "$px" -gt "$1" ]; }

# open_title N: clicks the Nth title (from 0) of the menu bar, read off a
# fresh screenshot, and waits for its menu.
open_title()
{
	local x dark start=-1 last=-9 centres=() bar_height try
	shot
	# A caller that never waited for a frame has not found the view yet; the
	# view is black from the start, so its top shows below the menu bar.
	[ -n "${view_top:-}" ] || find_view_top "$shot" || fail "no OpenGL view below the menu bar"
	bar_height=$((view_top - content_top))
	# Columns with dark label text; a gap wider than a letter's ends a title.
	while read -r x dark; do
		[ "$dark" = 1 ] || continue
		if [ $((x - last)) -gt 6 ]; then
			[ "$start" -ge 0 ] && centres+=($(((start + last) / 2)))
			start=$x
		fi
		last=$x
	done < <(convert "$shot" -crop "${content_width}x${bar_height}+${content_left}+${content_top}" +repage \
		-fx '(r+g+b < 1.2) ? 1 : 0' -scale "${content_width}x1!" -depth 8 txt:- |
		awk -F'[,:() ]+' 'NR > 1 { print $1, ($4 > 0) }')
	[ "$start" -ge 0 ] && centres+=($(((start + last) / 2)))
	[ "${#centres[@]}" -gt "$1" ] || fail "the menu bar shows ${#centres[@]} titles, none numbered $1"
	# A click lost on a loaded machine is clicked again, as a person would.
	for try in 1 2 3; do
		xdotool mousemove "$((content_left + centres[$1]))" "$((content_top + bar_height / 2))" click 1
		until_true 5 find_popup && return 0
	done
	fail "title $1 of the menu bar opened no menu after three clicks: $(window_report)"
}

# menu_rows [TEST]: the rows of the menu opened last, read off a fresh
# screenshot: bands of label text that pass the pixel TEST (by default dark
# text, or the light-on-blue of a lit row), top to bottom; their first and
# last screen rows go into row_top and row_bottom.
menu_rows()
{
	local test=${1:-'r+g+b < 1.2 || (b > 0.6 && r < 0.4)'} y dark start=-1
	find_popup || return 1
	shot
	row_top=() row_bottom=()
	while read -r y dark; do
		if [ "$dark" = 1 ] && [ "$start" -lt 0 ]; then start=$y; fi
		if [ "$dark" = 0 ] && [ "$start" -ge 0 ]; then
			row_top+=($((py + start))) row_bottom+=($((py + y - 1)))
			start=-1
		fi
	done < <(convert "$shot" -crop "$((pw / 2))x${ph}+$((px + 26))+$py" +repage \
		-fx "($test) ? 1 : 0" -scale "1x${ph}!" -depth 8 txt:- |
		awk -F'[,:() ]+' 'NR > 1 { print $2, ($4 > 0) }')
}

rows_at_least() { menu_rows && [ "${#row_top[@]}" -ge "$1" ]; }

# pick N: clicks the Nth row (from 1) of the menu opened last.
pick()
{
	hover "$1"
	xdotool click 1
}

# hover N: rests the pointer on the Nth row of the menu opened last until the
# menu lights it, so a click cannot land on another one however slow the
# machine. (It stays where it is while the rows are read: a submenu closes
# when the pointer wanders off its parent.) A move lost on a loaded machine
# leaves the row dark; the pointer then moves along the row and comes back,
# as a person's hand would.
hover()
{
	local n=$1 top bottom try
	until_true 10 rows_at_least "$n" || fail "the menu at ($px, $py) shows fewer than $n rows"
	top=${row_top[n - 1]} bottom=${row_bottom[n - 1]}
	lit_area="$((pw - 8))x$((bottom - top + 1))+$((px + 4))+$top"
	for try in 1 2 3; do
		xdotool mousemove "$((px + pw / 2 + try - 1))" "$(((top + bottom) / 2))"
		until_true 5 row_lit && break
		[ "$try" -lt 3 ] || fail "row $n of the menu at ($px, $py) did not light up under the pointer"
	done
}

# pick_closing N: picks the Nth row, which closes the menu. On a loaded
# machine a click now and then goes by without an answer from the menu; the
# row is then picked once more, while a menu that never closes still fails.
pick_closing()
{
	local try
	for try in 1 2 3; do
		pick "$1"
		until_true 5 menus_closed && return 0
	done
	fail "the menu stayed open after three clicks on row $1: $(window_report)"
}

row_lit() { shot; [ "$(count "$shot" "$lit_area" 'b > 0.6 && r < 0.4')" -gt 20 ]; }

# main_windows: how many main windows of Whorlex the display shows: top-level
# windows of that name with the main window's place and size.
main_windows()
{
	local id found=0
	for id in $(xdotool search --onlyvisible --maxdepth 1 --name '^Whorlex$'); do
		eval "$(xdotool getwindowgeometry --shell "$id")"
		[ "$X,$Y,$WIDTH,$HEIGHT" = "5,25,296,291" ] && found=$((found + 1))
	done
	echo "$found"
}

# find_popup: the menu opened last: of the program's top-level windows on
# screen but the main one, the one furthest right (its tiny helper windows do
# not count); its geometry goes into px, py, pw and ph.
find_popup()
{
	local id best=-1
	for id in $(xdotool search --onlyvisible --maxdepth 1 --pid "$app_pid" --name '^Whorlex$'); do
		[ "$id" = "$window" ] && continue
		eval "$(xdotool getwindowgeometry --shell "$id")"
		if [ "$WIDTH" -gt 20 ] && [ "$X" -gt "$best" ]; then
			best=$X px=$X py=$Y pw=$WIDTH ph=$HEIGHT
		fi
	done
	[ "$best" -ge 0 ]
}

menus_closed()
{
	! find_popup
}

# option N: chooses the Nth item (from 1) of the Options menu.
option() { choose 1 "$1"; }

# ctrl KEY: the menu shortcut, with the keyboard given to the window first,
# as a window manager would when it maps the window.
ctrl()
{
	xdotool windowfocus --sync "$window" key "ctrl+$1"
}

# quits_within MILLISECONDS COMMAND...: runs the command that should end the
# program, which must then exit with status 0 in time.
quits_within()
{
	local deadline=$1
	shift
	"$@"
	exits_within "$deadline" "$app_pid" || fail "still running ${deadline} ms after: $*"
	[ "$exit_status" -eq 0 ] || fail "exit status $exit_status after: $*"
}

# quits_cleanly COMMAND...: the same, for tests whose subject is something
# else, with room for a loaded machine: a command whose key was lost is given
# again after 3 s, as a person would, up to three times.
quits_cleanly()
{
	local try
	for try in 1 2 3; do
		# Once the window has gone, the command has nothing to act on.
		"$@" 2>/dev/null || [ "$try" -gt 1 ] || fail "could not run: $*"
		exits_within 3000 "$app_pid" && break
		[ "$try" -lt 3 ] || fail "still running 9 s after: $* (three times)"
	done
	[ "$exit_status" -eq 0 ] || fail "exit status $exit_status after: $*"
}
