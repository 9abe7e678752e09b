# A right-drag moves the shell under the pointer: after "Add a quentle" the
# two copies sit on top of each other, and a right-drag puts them apart.
source "$(dirname "$0")/mouse.sh"

open_display
start_ready
add_copy
shell='r+g+b > 0.08'
right_edge="30x$((view_height - 45))+$((content_left + content_width - 30))+$view_top"
left_edge="30x$((view_height - 45))+$content_left+$view_top"
before=$(mean_count "$right_edge" "$shell")

moved_right() { after=$(mean_count "$right_edge" "$shell"); [ "$after" -gt $((before + 150)) ]; }
# A frame may be slow to come under load, and a press may be lost: a person
# would drag once more.
drag 3 "$(view_centre_x)" "$(view_centre_y)" 110 0 10
if ! until_true 5 moved_right; then
	drag 3 "$(view_centre_x)" "$(view_centre_y)" 110 0 10
	until_true 10 moved_right ||
		fail "nothing moved to the right edge: $before pixels of shell there before, $after after"
fi
[ "$(mean_count "$left_edge" "$shell")" -gt 50 ] || fail "no shell stayed on the left"
quits_cleanly ctrl q
