# On a Wayland compositor the main window opens titled "Whorlex" and its
# OpenGL view shows the spinning shell and the yellow frame counter.
# Run under scripts/with-weston.
source "$(dirname "$0")/compositor.sh"
logs=(whorlex.log)

# What clients ask of the compositor, the window's title among it. The
# stream logs weston-debug's own requests once it is subscribed.
weston-debug proto >protocol.log 2>&1 &
pids+=($!)
until_true 10 test -s protocol.log || fail "weston-debug logs nothing"

"$WHORLEX" >whorlex.log 2>&1 &
app_pid=$!
pids+=("$app_pid")

titled() { grep -q 'xdg_toplevel@[0-9]*\.set_title("Whorlex")' protocol.log; }
until_true 30 titled || fail "no window titled Whorlex: $(grep -o 'set_title(.*)' protocol.log)"

# The shell is lit red and blue on black; the counter is yellow. Nothing of
# the compositor's own grey desktop and panel passes either test.
shell='r > 0.35 && g < 0.15'
yellow='r > 0.6 && g > 0.6 && b < 0.25'
drawn() { shot; [ "$(count "$shell")" -gt 2000 ] && [ "$(count "$yellow")" -gt 30 ]; }
until_true 30 drawn || fail "the view shows no shell and counter ($(count "$shell") shell pixels, $(count "$yellow") yellow)"
first=$shot

# A loaded machine may take a while for the next frame.
spinning() {
	shot
	differ=$(convert "$first" "$shot" -compose difference -composite -threshold 5% -format '%[fx:int(mean*w*h+0.5)]' info:)
	[ "$differ" -gt 500 ]
}
until_true 10 spinning || fail "the picture did not change in 10 s ($differ pixels differ): the shell does not spin"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
