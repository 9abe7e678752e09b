# The desktop's look and habits: Alt with a title's first letter opens that
# menu, the letter underlined while Alt is held; the entries of a light's
# submenu show radio indicators, exactly one marked after any choice; the
# window carries the program's own icon.
# Usage: look.sh mnemonics|radio|icon
source "$(dirname "$0")/desktop.sh"

# marked_rows: the rows (from 1) of the menu opened last whose indicator
# column, left of the labels, shows anything dark.
marked_rows()
{
	local i marked=()
	menu_rows || return 1
	shot
	for i in "${!row_top[@]}"; do
		[ "$(count "$shot" "$(indicator_area "$i")" 'r+g+b < 1.2')" -gt 3 ] && marked+=($((i + 1)))
	done
	echo "${marked[*]}"
}

# indicator_area I: the indicator column of the Ith row (from 0) read last,
# around the middle of its label.
indicator_area() { echo "22x16+$((px + 3))+$(((row_top[$1] + row_bottom[$1]) / 2 - 8))"; }

# first_title_underlined FILE: the lowest dark row of the menu bar's first
# title covers its first letter only, as an underline does; the baseline of
# the word would run under all of it.
first_title_underlined()
{
	local bar_height=$((view_top - content_top)) span
	span=$(convert "$1" -crop "$((content_width - 6))x$((bar_height - 4))+$((content_left + 3))+$((content_top + 2))" \
		+repage -fx '(r+g+b < 1.2) ? 1 : 0' -depth 8 txt:- |
		awk -F'[,:() ]+' 'NR > 1 && $4 > 0 { print $1, $2 }' | sort -n -k1,1 | awk '
		NR == 1 { left = $1; right = $1 }
		# The title ends at the first gap wider than a letter.
		{ if ($1 - right <= 6 && !done) right = $1; else done = 1
		  if (!done) { xs[NR] = $1; ys[NR] = $2; if ($2 > bottom) bottom = $2 } }
		END {
			lo = 1e9; hi = -1
			for (i in xs) if (ys[i] == bottom) { if (xs[i] < lo) lo = xs[i]; if (xs[i] > hi) hi = xs[i] }
			print hi - lo + 1, right - left + 1
		}')
	set -- $span
	[ "$#" -eq 2 ] && [ $(($1 * 2)) -lt "$2" ]
}

title_underlined_now() { shot; first_title_underlined "$shot"; }
title_plain_now() { shot; ! first_title_underlined "$shot"; }

# indicator_shape I: the size of what the indicator of the Ith row (from 0)
# read last draws: a check box and a radio differ in it.
indicator_shape()
{
	convert "$shot" -crop "$(indicator_area "$1")" +repage -fx '(r+g+b < 1.8) ? 0 : 1' \
		-trim -format '%wx%h' info:
}

# light_submenu N: opens the Nth light's submenu (from 1) from the menu bar.
light_submenu()
{
	local parent_x
	open_title 2
	hover "$1"
	parent_x=$((px + pw / 2))
	until_true 10 submenu_open "$parent_x" || fail "no submenu for light $1"
}

case $1 in
mnemonics)
	open_desktop
	start_ready
	shot
	! first_title_underlined "$shot" || fail "the first letter of File is underlined while Alt is up"
	xdotool windowfocus --sync "$window" keydown alt
	until_true 10 title_underlined_now || fail "the first letter of File is not underlined while Alt is held"
	xdotool keyup alt
	until_true 10 title_plain_now || fail "the first letter of File stays underlined after Alt is let go"
	# Each title by its letter: File holds two rows, Options eight, Lights three.
	for title in "f 2" "o 8" "l 3"; do
		set -- $title
		xdotool windowfocus --sync "$window" key "alt+$1"
		until_true 10 find_popup || fail "Alt+$1 opened no menu"
		until_true 10 rows_at_least "$2" || fail "Alt+$1 opened a menu of ${#row_top[@]} rows, not $2"
		[ "${#row_top[@]}" -eq "$2" ] || fail "Alt+$1 opened a menu of ${#row_top[@]} rows, not $2"
		xdotool key Escape Escape
		until_true 10 menus_closed || fail "the menu of Alt+$1 stayed open"
	done
	;;
radio)
	open_desktop
	start_ready
	# A check box beside a marked Options entry, a radio beside a light's.
	open_title 1
	until_true 10 rows_at_least 8 || fail "the Options menu shows ${#row_top[@]} rows"
	check_box_drawn() { shot; check_box=$(indicator_shape 1); [ "$check_box" != 1x1 ]; }
	until_true 10 check_box_drawn || fail "no check box beside \"FPS Display\""
	xdotool key Escape
	until_true 10 menus_closed || fail "the Options menu stayed open"
	# "Upper center" starts on White; then Off, the first entry, and Green,
	# the last, each leave exactly that one marked.
	expected=2
	for choice in 1 6 1 6; do
		light_submenu 1
		until_true 10 rows_at_least 6 || fail "the submenu shows ${#row_top[@]} rows"
		marked_now() { marked=$(marked_rows) && [ "$marked" = "$expected" ]; }
		until_true 10 marked_now || fail "marked rows '$marked', not '$expected'"
		[ "$(indicator_shape $((expected - 1)))" != "$check_box" ] ||
			fail "the light's entry shows an indicator of the Options check box's shape, $check_box"
		pick_closing "$choice"
		expected=$choice
	done
	;;
icon)
	# Without a window manager, which would put an icon of its own there.
	open_display
	start_ready
	# _NET_WM_ICON: width, height, then ARGB pixels row by row, per size. It
	# is set once the window is first exposed, so it may follow the shell.
	read_icon()
	{
		icon=$(xprop -id "$window" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON | tr -d ' ')
		[[ $icon =~ ^_NET_WM_ICON=[0-9,]+$ ]]
	}
	until_true 10 read_icon || fail "the window has no icon: $icon"
	icon=${icon#*=}
	IFS=, read -r -a words <<<"$icon"
	width=${words[0]} height=${words[1]}
	[ "$width" -ge 16 ] && [ "$height" -ge 16 ] || fail "an icon of ${width}x$height"
	argb() { printf '%08x' "${words[$((2 + $2 * width + $1))]}"; }
	# The artwork: a rounded dark square, so a transparent corner, and the red
	# shell across its middle.
	corner=$(argb 0 0) middle=$(argb $((width * 45 / 100)) $((height * 55 / 100)))
	[ "${corner:0:2}" = 00 ] || fail "the icon's corner is $corner, not transparent"
	[ $((16#${middle:2:2})) -gt $((2 * 16#${middle:6:2} + 40)) ] ||
		fail "the icon's middle is $middle, not the shell's red"
	;;
*) fail "no look case called $1" ;;
esac
quits_cleanly ctrl q
