# "Add a quentle" (Ctrl+N) puts a second shell at the centre, over the first
# and turned differently, so together they cover more of the view than one.
source "$(dirname "$0")/e2e.sh"

open_display
start_ready
add_copy
# Both sit around the centre: the view's corners keep their ground.
corner="20x20+$((content_left + content_width - 21))+$view_top"
[ "$(count "$shot" "$corner" 'r+g+b > 0.08')" -eq 0 ] || fail "a shell reached the upper right corner"
quits_cleanly ctrl q
