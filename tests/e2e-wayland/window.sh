# On a Wayland compositor the main window opens titled "Whorlex" and its
# OpenGL view shows the spinning shell and the yellow frame counter. With
# the output's scale given, the view covers scale times as many pixels each
# way as its logical size, and the shell spreads around the view's centre.
# Run under scripts/with-weston.
# Usage: window.sh [SCALE]
source "$(dirname "$0")/compositor.sh"
scale=${1:-1}
logs=(whorlex.log)

start_window

# The shell is lit red and blue on black; the counter is yellow. Nothing of
# the compositor's own grey desktop and panel passes either test.
shell='r > 0.35 && g < 0.15'
yellow='r > 0.6 && g > 0.6 && b < 0.25'
drawn() { shot; [ "$(count "$shell")" -gt 2000 ] && [ "$(count "$yellow")" -gt 30 ]; }
# On two loaded cores a scaled screen (four times the pixels to compose, shoot
# and count) takes well over the unscaled time: the deadline only catches a
# view that never draws.
until_true 120 drawn || fail "the view shows no shell and counter ($(count "$shell") shell pixels, $(count "$yellow") yellow)"
first=$shot

# A loaded machine may take a while for the next frame.
spinning() {
	shot
	differ=$(convert "$first" "$shot" -compose difference -composite -threshold 5% -format '%[fx:int(mean*w*h+0.5)]' info:)
	[ "$differ" -gt 500 ]
}
until_true 30 spinning || fail "the picture did not change in 30 s ($differ pixels differ): the shell does not spin"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"

# bbox TEST: the bounding box of the pixels of the last shot below the
# compositor's panel that pass, as "W H X Y".
bbox()
{
	local panel=$((40 * scale))
	convert "$shot" -crop "+0+$panel" +repage -channel R -fx "($1) ? 1 : 0" -separate -format '%@' info: |
		sed -E 's/([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)/\1 \2 \3 \4/' |
		awk -v panel="$panel" '{ print $1, $2, $3, $4 + panel }'
}
# The view's black, then the shell in it: the view is 296 logical pixels wide.
read -r vw vh vx vy <<<"$(bbox 'r + g + b < 0.05')"
[ "$vw" -ge $((296 * scale - 4)) ] && [ "$vw" -le $((296 * scale + 4)) ] ||
	fail "the view is $vw x $vh pixels at ($vx, $vy), not $((296 * scale)) wide"
read -r w h x y <<<"$(bbox "$shell")"
reach_x=$((vw / 6)) reach_y=$((vh / 6)) centre_x=$((vx + vw / 2)) centre_y=$((vy + vh / 2))
[ "$x" -lt $((centre_x - reach_x)) ] && [ $((x + w)) -gt $((centre_x + reach_x)) ] &&
	[ "$y" -lt $((centre_y - reach_y)) ] && [ $((y + h)) -gt $((centre_y + reach_y)) ] ||
	fail "the shell spans $w x $h at ($x, $y), not around the view's centre ($centre_x, $centre_y)"
