# e2e.sh: what the end-to-end tests share. Each test starts the real program
# on X displays of its own and drives it with real X input (xdotool), as a
# person would. Where things are (the window, the view, the menus and their
# items) and what a menu shows (its items' marks) the program itself reports
# (KIT_REPORT, platform/qt/KitReport.h); what it draws is read off screenshots
# (ImageMagick). Sourced, never run; it must never signal a process that the
# test did not start itself.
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

# start_whorlex [PROGRAM [ARGS...]]: starts it on $DISPLAY; app_pid and
# app_log say which process and where its output goes, app_report where it
# reports what it shows.
start_whorlex()
{
	local program=${1:-$WHORLEX}
	shift || true
	app_log=$work/whorlex.${#app_pids[@]}.log
	app_report=$work/kit.${#app_pids[@]}
	WHORLEX_KIT_REPORT=$app_report "$program" "$@" >"$app_log" 2>&1 &
	app_pid=$!
	app_pids+=("$app_pid")
}

# wait_window: the window of the copy started last, once it is on screen,
# in $window; its content area on screen in content_left, content_top,
# content_width and content_height.
wait_window()
{
	until_true 30 find_window || fail "no window titled Whorlex appeared: $(window_report)"
	# As the X server places it (xdotool counts a window manager's frame twice).
	eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print "content_left=" $NF }
		/Absolute upper-left Y/ { print "content_top=" $NF } /Width:/ { print "content_width=" $NF }
		/Height:/ { print "content_height=" $NF }')"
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

# window_report: what the program shows, as it reports it, for a failure.
window_report()
{
	running "$app_pid" && echo "the program runs, showing:" || echo "the program has ended"
	"${KIT_REPORT:-false}" "$app_report" 2>/dev/null || true
}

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
# ImageMagick fx test (r, g, b in 0 to 1), e.g. "r>0.5 && g<0.2". The test is
# worked out once a pixel, into the red channel alone, not once a channel.
count()
{
	convert "$1" -crop "$2" +repage -channel R -fx "($3) ? 1 : 0" -separate \
		-format '%[fx:int(mean*w*h+0.5)]' info:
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

# faults_in LOG: the lines of a sanitizer's report or of an X error.
faults_in()
{
	grep -E 'ERROR: (Address|Leak)Sanitizer|runtime error:|WARNING: ThreadSanitizer|XCB error|X Error|Bad(Window|Match|Drawable|Access|Alloc)' "$1"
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

# find_view_top: the first row of the OpenGL view on screen, below the menu
# bar, in view_top: the top of the main window's native child, the view's
# surface.
find_view_top()
{
	local top
	top=$(xwininfo -children -id "$window" 2>/dev/null |
		awk '/^ +0x/ && /[0-9]+x[0-9]+\+0\+[1-9]/ { split($NF, at, "+"); print at[3]; exit }')
	[ -n "$top" ] && view_top=$top
}

# start_ready [PROGRAM]: starts the program and waits until its window shows
# a first frame with the shell in it; sets window, view_top, view_height and
# view_area (the view's geometry for count and differing).
start_ready()
{
	start_whorlex "$@"
	wait_window
	until_true 20 frame_drawn || fail "the view never showed a frame"
	find_view_top || fail "no OpenGL view below the menu bar"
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

# kit_report: what the program started last shows, one thing a line (see
# platform/qt/KitReport.h), into $report.
kit_report()
{
	[ -n "${KIT_REPORT:-}" ] || fail "KIT_REPORT names no tool that asks the program what it shows"
	report=$("$KIT_REPORT" "$app_report")
}

# choose MENU ROW [SUBROW]: opens a menu of the bar with a click on its
# title and clicks its ROWth row, and in the submenu that row opens, its
# SUBROWth. MENU counts from 0 (File), rows from 1, separators not counted;
# each may be given by its label instead ("Lights", "Right", "Red").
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

# open_title N: clicks the Nth title (from 0), or the title labelled N, of
# the menu bar, and waits for its menu.
open_title()
{
	local title try
	kit_report
	title=$(awk -v n="$1" '$1 == "title" { label = $6; for (f = 7; f <= NF; f++) label = label " " $f
		if (i++ == n || label == n) { print $2 + int($4 / 2), $3 + int($5 / 2); exit } }' <<<"$report")
	[ -n "$title" ] || fail "the menu bar shows no title $1: $report"
	# A click lost on a loaded machine is clicked again, as a person would.
	for try in 1 2 3; do
		xdotool mousemove $title click 1
		until_true 5 find_popup && return 0
	done
	fail "title $1 of the menu bar opened no menu after three clicks: $(window_report)"
}

# active_items: the items of the menu opened last, top to bottom, one a line:
# X Y W H MARKED LIT SHORTCUT LABEL (see platform/qt/KitReport.h).
active_items()
{
	find_popup && awk '$1 == "menu" { on = $6 == 1 } on && $1 == "item" { sub(/^item /, ""); print }' <<<"$report"
}

# menu_item ROW: the ROWth item (from 1, separators not counted), or the item
# labelled ROW, of the menu opened last: its place on screen in ix, iy, iw
# and ih, whether it is lit in item_lit.
menu_item()
{
	local line
	line=$(active_items | awk -v row="$1" '{ label = $8; for (f = 9; f <= NF; f++) label = label " " $f }
		NR == row || label == row { print $1, $2, $3, $4, $6; exit }')
	[ -n "$line" ] && read -r ix iy iw ih item_lit <<<"$line"
}

# menu_items: the items of the menu opened last, one a line: its mark (0 or
# 1), its shortcut ("-" for none) and its label.
menu_items() { active_items | cut -d ' ' -f 5,7-; }

# menu_rows: the rows of the menu opened last, top to bottom: their first and
# last screen rows in row_top and row_bottom.
menu_rows()
{
	local y h
	row_top=() row_bottom=()
	while read -r _ y _ h _; do
		row_top+=("$y") row_bottom+=($((y + h - 1)))
	done < <(active_items)
}

rows_at_least() { menu_rows && [ "${#row_top[@]}" -ge "$1" ]; }

# pick N: clicks the Nth row (from 1), or the row labelled N, of the menu
# opened last.
pick()
{
	hover "$1"
	xdotool click 1
}

# hover N: rests the pointer on that row of the menu opened last until the
# menu lights it, so a click cannot land on another one however slow the
# machine. A move lost on a loaded machine leaves the row dark; the pointer
# then moves along the row and comes back, as a person's hand would.
hover()
{
	local try
	until_true 10 menu_item "$1" || fail "the menu at ($px, $py) shows no row $1"
	for try in 1 2 3; do
		xdotool mousemove "$((ix + iw / 2 + try - 1))" "$((iy + ih / 2))"
		until_true 5 row_lit "$1" && return 0
	done
	fail "row $1 of the menu at ($px, $py) did not light up under the pointer"
}

row_lit() { menu_item "$1" && [ "$item_lit" = 1 ]; }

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

# main_windows: how many main windows of Whorlex the display shows: top-level
# windows of that name with the place and size of the one waited for last.
main_windows()
{
	local id found=0
	for id in $(xdotool search --onlyvisible --maxdepth 1 --name '^Whorlex$'); do
		eval "$(xdotool getwindowgeometry --shell "$id")"
		[ "$X,$Y,$WIDTH,$HEIGHT" = "$content_left,$content_top,$content_width,$content_height" ] &&
			found=$((found + 1))
	done
	echo "$found"
}

# find_popup: the menu opened last, as the program reports it: its geometry
# on screen in px, py, pw and ph.
find_popup()
{
	local place
	kit_report
	place=$(awk '$1 == "menu" && $6 == 1 { print $2, $3, $4, $5; exit }' <<<"$report")
	[ -n "$place" ] && read -r px py pw ph <<<"$place"
}

menus_closed()
{
	kit_report
	! grep -q '^menu ' <<<"$report"
}

# option N: chooses the Nth item (from 1), or the item labelled N, of the
# Options menu.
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
