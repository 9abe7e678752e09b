# The middle button opens the "Object" menu of the shell under the pointer,
# at the pointer; "Green" turns that shell green and leaves the other red;
# "Transparent" lets what lies behind it show through, "Solid" hides it again.
# Usage: menu.sh green|transparent
source "$(dirname "$0")/mouse.sh"

two_stopped_shells

# object_menu X ITEM: opens the menu at (X, y), checks it sits at the
# pointer and clicks the item.
object_menu()
{
	local x=$1
	xdotool mousemove "$x" "$y" click 2
	until_true 10 find_popup || fail "no menu opened at ($x, $y)"
	[ $((px - x)) -ge -2 ] && [ $((px - x)) -le 2 ] && [ $((py - y)) -ge -2 ] && [ $((py - y)) -le 2 ] ||
		fail "the menu opened at ($px, $py), the pointer was at ($x, $y)"
	pick_closing "$2"
}

# The shells are large and stop at whatever angle they had, so either may
# reach into any fixed place but the pointer's: the checks look there and at
# the picture as a whole.
pointer_area="40x60+$((right_x - 20))+$((y - 30))"
mixed='r>0.15 && g>0.15'

shows_green() { shot; [ "$(count "$shot" "$pointer_area" "$green")" -gt 50 ]; }
object_menu "$right_x" Green
until_true 10 shows_green || fail "the shell under the pointer did not turn green"
case $1 in
green)
	[ "$(count "$shot" "$view_area" "$red")" -gt 1000 ] || fail "the other shell did not stay red"
	;;
transparent)
	# Solid, the green shell hides the red one where they overlap; see-through,
	# the red shows in it.
	hidden=$(count "$shot" "$view_area" "$mixed")
	shows_through() { shot; [ "$(count "$shot" "$view_area" "$mixed")" -gt $((hidden + 300)) ]; }
	object_menu "$right_x" Transparent
	until_true 10 shows_through || fail "nothing shows through the transparent shell ($hidden mixed pixels while solid)"
	through=$(count "$shot" "$view_area" "$mixed")
	hides_again() { shot; [ "$(count "$shot" "$view_area" "$mixed")" -lt $(((hidden + through) / 2)) ]; }
	object_menu "$right_x" Solid
	until_true 10 hides_again || fail "the shell made solid again still shows what lies behind it"
	;;
*) fail "no menu choice called $1" ;;
esac
quits_cleanly ctrl q
