# The desktop's context-menu keys open the "Object" menu of the shell under
# the pointer, at the pointer, as the middle button does; "Green" turns that
# shell green and leaves the other red. With the pointer over the menu bar or
# outside the window the key opens nothing.
# Usage: context-key.sh Menu|shift+F10
source "$(dirname "$0")/mouse.sh"
key=$1

two_stopped_shells

# press_at X Y: the key, with the pointer at (X, Y) and the keyboard given to
# the window, as a window manager would when the window is clicked.
press_at()
{
	xdotool mousemove "$1" "$2"
	xdotool windowfocus --sync "$window" key "$key"
}

# Nowhere near a shell view: the menu bar, then beside the window.
for place in "$((content_left + 150)) $((content_top + 5))" "$((content_left + content_width + 100)) $y"; do
	read -r x0 y0 <<<"$place"
	press_at "$x0" "$y0"
	sleep 1
	! find_popup || fail "$key with the pointer at ($x0, $y0) opened a menu at ($px, $py)"
done

press_at "$right_x" "$y"
until_true 10 find_popup || fail "$key opened no menu at ($right_x, $y)"
[ $((px - right_x)) -ge -2 ] && [ $((px - right_x)) -le 2 ] && [ $((py - y)) -ge -2 ] && [ $((py - y)) -le 2 ] ||
	fail "the menu opened at ($px, $py), the pointer was at ($right_x, $y)"
# The rows: "White", "Yellow", "Blue", "Red", "Green", ...
pick_closing 5
pointer_area="40x60+$((right_x - 20))+$((y - 30))"
shows_green() { shot; [ "$(count "$shot" "$pointer_area" "$green")" -gt 50 ]; }
until_true 10 shows_green || fail "the shell under the pointer did not turn green"
[ "$(count "$shot" "$view_area" "$red")" -gt 1000 ] || fail "the other shell did not stay red"
quits_cleanly ctrl q
