# The menus hold their items and their start marks, as a person sees them:
# each menu is opened with a click and the keys, and its rows and the marks
# beside them are read off the screenshot. A row is a band of dark label
# text; the row the keyboard rests on is drawn light on dark and is left out.
source "$(dirname "$0")/e2e.sh"

open_display
start_ready

# The rows' marks, top to bottom, as a word of 0 and 1 in $rows; whether
# each row shows a shortcut at its right end likewise in $shortcuts.
read_rows()
{
	local i top height
	menu_rows 'r+g+b < 1.2' || return 1
	rows="" shortcuts=""
	for i in "${!row_top[@]}"; do
		top=${row_top[i]} height=$((row_bottom[i] - row_top[i] + 1))
		rows+=$(dark_in "16x$((height + 6))+$((px + 5))+$((top - 3))")
		shortcuts+=$(dark_in "16x$height+$((px + pw - 20))+$top")
	done
}

# dark_in AREA: 1 when the area of the last screenshot holds dark ink.
dark_in() { [ "$(count "$shot" "$1" 'r+g+b < 1.2')" -gt 5 ] && echo 1 || echo 0; }

# expect_rows MENU MARKS [SHORTCUTS]: the menu that opened shows them, once
# it has opened and drawn its rows.
expect_rows()
{
	rows="(no menu)" shortcuts=""
	until_true 10 rows_are "$2" "${3:-}" ||
		fail "$1: marks $rows and shortcuts $shortcuts, expected $2 and ${3:-any}"
}
rows_are() { read_rows && [ "$rows" = "$1" ] && { [ -z "$2" ] || [ "$shortcuts" = "$2" ]; }; }

# File, opened by a click, rests on no row: "Add a quentle" and "Quit", both
# with their shortcuts, none marked.
open_title 0
expect_rows File 00 11
# Options, reached with Right, rests on its first row; Up takes it round to
# "Fog", so the rows read from "Perspective" to "Gouraud shading".
xdotool key Right Up
expect_rows Options 0111111
# Down twice rests on "FPS Display" and shows "Fog" unmarked.
xdotool key Down Down
expect_rows Options 0111110
# Lights rests on "Upper center"; "Lower left" and "Right" carry no mark.
# Each light submenu, entered with Right and sent round to "Green" with Up,
# reads "Off", "White", "Yellow", "Blue", "Red".
xdotool key Right
expect_rows Lights 00
xdotool key Right Up
expect_rows "Upper center" 01000
xdotool key Left Down Right Up
expect_rows "Lower left" 00010
xdotool key Left Down Right Up
expect_rows Right 10000
xdotool key Escape Escape Escape
quits_cleanly ctrl q
