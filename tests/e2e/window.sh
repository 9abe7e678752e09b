# The main window opens titled "Whorlex", with its content area at
# (5, 25)-(300, 315), a menu bar over the OpenGL view, and a shell in it.
source "$(dirname "$0")/e2e.sh"

open_display
start_ready

[ "$(xdotool getwindowname "$window")" = Whorlex ] || fail "title $(xdotool getwindowname "$window")"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X $Y $WIDTH $HEIGHT" = "5 25 296 291" ] ||
	fail "content area at $X,$Y size ${WIDTH}x$HEIGHT, not at 5,25 size 296x291"

# The menu bar spans the top of the window; the view fills the rest.
bar_height=$((view_top - content_top))
[ "$bar_height" -ge 15 ] && [ "$bar_height" -le 40 ] || fail "menu bar $bar_height pixels high"
corner=$(pixel "$shot" $((content_left + content_width - 2)) $((content_top + content_height - 2)))
[ "$corner" = "0 0 0" ] || fail "lower right corner of the view is $corner, not the black ground"
