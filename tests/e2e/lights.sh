# The Lights menu: "Blue" under "Upper center" turns the lit side blue; "Off"
# under "Lower left" takes the blue fill light away.
# Usage: lights.sh upper-blue|lower-off
source "$(dirname "$0")/e2e.sh"

open_display
start_ready

shell_area="${content_width}x$((view_height - 45))+$content_left+$view_top"
# The red shell under the white key light, and the purple of the blue fill
# light on its shadow side.
red_lit='r > b + 0.1 && r > 0.15'
blue_lit='b > g + 0.08'
# fresh_below TEST LIMIT: a fresh screenshot has fewer such pixels.
fresh_below() { shot; [ "$(count "$shot" "$shell_area" "$1")" -lt "$2" ]; }
red_before=$(mean_count "$shell_area" "$red_lit")
blue_before=$(mean_count "$shell_area" "$blue_lit")

case $1 in
upper-blue)
	choose Lights "Upper center" Blue
	until_true 10 fresh_below "$red_lit" $((red_before / 10)) || fail "the lit side stayed red"
	red=$(mean_count "$shell_area" "$red_lit") blue=$(mean_count "$shell_area" "$blue_lit")
	[ $((red * 10)) -lt "$red_before" ] || fail "$red red pixels under a blue key light, $red_before under white"
	[ "$blue" -gt "$blue_before" ] || fail "$blue blue pixels under a blue key light, $blue_before under white"
	;;
lower-off)
	[ "$blue_before" -gt 1000 ] || fail "only $blue_before pixels show the blue fill light"
	choose Lights "Lower left" Off
	until_true 10 fresh_below "$blue_lit" 1 || fail "the blue fill light stayed"
	blue=$(mean_count "$shell_area" "$blue_lit") red=$(mean_count "$shell_area" "$red_lit")
	[ "$blue" -eq 0 ] || fail "$blue pixels still show the blue fill light"
	[ $((red * 2)) -gt "$red_before" ] || fail "the key light went too: $red red pixels, $red_before before"
	;;
*) fail "no light case called $1" ;;
esac
quits_cleanly ctrl q
