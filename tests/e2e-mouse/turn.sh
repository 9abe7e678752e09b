# A left-drag turns the shell under the pointer and a quick release sets it
# spinning; a click without moving stops it, the picture then stays as it
# is and the program goes idle.
source "$(dirname "$0")/mouse.sh"

open_display
start_ready
stop_spin

# Held after the drag, the shell shows a new side and stays there.
shot
before=$shot
shell_near "$(view_centre_x)" "$(view_centre_y)"
xdotool mousemove "$sx" "$sy" mousedown 1
sleep 0.2
xdotool mousemove $((sx + 40)) "$sy"
turned() { shot; [ "$(differing "$before" "$shot" "$view_area")" -gt 200 ]; }
until_true 10 turned || fail "the drag did not turn the shell"
until_true 10 picture_still || fail "the held shell kept moving"
# Let go, it keeps turning the way of the last step, however long ago.
xdotool mouseup 1
until_true 10 picture_moving || fail "the released shell does not spin"
stop_spin

# A quick drag and release up the view: the shell keeps turning.
shell_near "$(view_centre_x)" "$(view_centre_y)"
drag 1 "$sx" "$sy" 0 -60 6
until_true 10 picture_moving || fail "the flung shell does not spin"

# A click stops it, for good, and the program goes idle.
stop_spin
sleep 0.5
picture_still || fail "the stopped shell moved"
ticks=$(cpu_ticks "$app_pid")
sleep 1
used=$(($(cpu_ticks "$app_pid") - ticks))
[ "$used" -le 5 ] || fail "at rest the program used $used ticks of processor time in a second"
quits_cleanly ctrl q
