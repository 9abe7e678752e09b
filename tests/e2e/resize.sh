# Resizing: the window tells the desktop its limits (32 to 1024 wide, 32 to
# 1024 high below the menu bar, in the kit's units, which count one pixel
# less than the screen does), the view follows all four edges, and the menu
# bar keeps its height.
source "$(dirname "$0")/e2e.sh"

open_display
start_ready
bar_height=$((view_top - content_top))

hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q "minimum size: 33 by $((bar_height + 33))$" <<<"$hints" || fail "minimum size hint: $hints"
grep -q "maximum size: 1025 by $((bar_height + 1025))$" <<<"$hints" || fail "maximum size hint: $hints"

# Under fog the view's ground is grey, which shows where the view ends.
option Fog
grey_at() { [ "$(pixel "$shot" "$1" "$2")" = "102 102 102" ]; }
fogged() { shot; grey_at $((content_left + 2)) $((view_top + 2)); }
until_true 10 fogged || fail "no fog"

for size in "500 400" "120 90" "700 640"; do
	read -r width height <<<"$size"
	xdotool windowsize "$window" "$width" "$height"
	right=$((content_left + width - 1)) bottom=$((content_top + height - 1))
	reached() { shot; grey_at $((right - 1)) $((bottom - 1)) && grey_at $((right - 1)) $((view_top + 1)); }
	until_true 10 reached || fail "the view does not reach the corners of a ${width}x$height window"
	grey_at $((content_left + 1)) $((bottom - 1)) || fail "the view left the left edge at ${width}x$height"
	[ "$(pixel "$shot" $((content_left + 2)) $((view_top - 1)))" != "102 102 102" ] ||
		fail "the menu bar lost height at ${width}x$height"
	[ "$(pixel "$shot" $((right - 2)) $((content_top + bar_height / 2)))" != "102 102 102" ] ||
		fail "the menu bar does not reach the right edge at ${width}x$height"
	grey_at $((right - 1)) $((content_top + bar_height)) ||
		fail "the view does not start right below a menu bar of $bar_height pixels at ${width}x$height"
	[ "$(pixel "$shot" $((right + 2)) $((bottom - 1)))" != "102 102 102" ] ||
		fail "the view reaches past the right edge at ${width}x$height"
	[ "$(pixel "$shot" $((right - 1)) $((bottom + 2)))" != "102 102 102" ] ||
		fail "the view reaches past the bottom edge at ${width}x$height"
done
quits_cleanly ctrl q
