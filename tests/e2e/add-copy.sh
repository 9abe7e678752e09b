# "Add a quentle" (Ctrl+N) puts a second shell at the centre, over the first
# and turned differently, so together they cover more of the view than one.
source "$(dirname "$0")/e2e.sh"

open_display
start_ready
shell_area="${content_width}x$((view_height - 45))+$content_left+$view_top"
shell='r+g+b > 0.08'
one=$(mean_count "$shell_area" "$shell")

ctrl n
# The two turn about the world axes from different starts, so how much more
# they cover than one varies as they spin; at some moment it shows clearly.
more_covered() { shot; [ "$(count "$shot" "$shell_area" "$shell")" -gt $((one * 21 / 20)) ]; }
until_true 20 more_covered || fail "no second shell after Ctrl+N (one covered $one pixels)"
# Both sit around the centre: the view's corners keep their ground.
corner="20x20+$((content_left + content_width - 21))+$view_top"
[ "$(count "$shot" "$corner" "$shell")" -eq 0 ] || fail "a shell reached the upper right corner"
quits_cleanly ctrl q
