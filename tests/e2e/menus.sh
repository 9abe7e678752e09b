# The menus hold their items, their shortcuts and their start marks, as the
# desktop shows them: each menu is opened with a click, and the program
# reports what the open menu shows.
source "$(dirname "$0")/e2e.sh"

open_display
start_ready

# expect_items NAME ITEMS: the menu opened last shows these items, one a
# line: mark (0 or 1), shortcut ("-" for none), label.
expect_items()
{
	until_true 10 items_are "$2" || fail "$1 shows, as mark, shortcut and label:
$items
and not:
$2"
}
items_are() { items=$(menu_items) && [ "$items" = "$1" ]; }

open_title File
expect_items File "0 Ctrl+N Add a quentle
0 Ctrl+Q Quit"
xdotool key Escape
open_title Options
expect_items Options "0 - Perspective
1 - FPS Display
1 - Filled polygons
1 - Lighting
1 - Backface culling
1 - Z-buffered
1 - Gouraud shading
0 - Fog"
xdotool key Escape
# Each light submenu has its start colour marked, and only that one.
open_title Lights
expect_items Lights "0 - Upper center
0 - Lower left
0 - Right"
lights_middle=$((px + pw / 2))
for light in "Upper center:0 1 0 0 0 0" "Lower left:0 0 0 1 0 0" "Right:1 0 0 0 0 0"; do
	marks=(${light#*:})
	hover "${light%%:*}"
	until_true 10 submenu_open "$lights_middle" || fail "${light%%:*} opened no submenu"
	expect_items "${light%%:*}" "${marks[0]} - Off
${marks[1]} - White
${marks[2]} - Yellow
${marks[3]} - Blue
${marks[4]} - Red
${marks[5]} - Green"
	xdotool key Escape
done
xdotool key Escape
quits_cleanly ctrl q
