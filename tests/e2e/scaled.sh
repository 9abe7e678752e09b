# On a scaled desktop the window, its menus and its view have the size they
# have at scale 1, in physical terms: the window covers scale times as many
# pixels each way, the shell in the view spreads around the view's centre as
# it does unscaled, and a middle click on a point of the shell away from the
# centre opens that shell's menu, whose "Green" turns the point green (the
# click's point and the pick's read-back agree). The scale comes from Qt's
# QT_SCALE_FACTOR or, as GNOME and KDE set it, from the display's Xft.dpi.
# Usage: scaled.sh factor|xft SCALE (SCALE a whole or half number)
source "$(dirname "$0")/e2e.sh"
how=$1 scale=$2

open_display
case $how in
factor) export QT_SCALE_FACTOR=$scale ;;
xft) xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$(awk -v s="$scale" 'BEGIN { print int(96 * s + 0.5) }')" ;;
*) fail "no scale called $how" ;;
esac
# The window's content in device pixels.
device() { awk -v v="$1" -v s="$scale" 'BEGIN { print int(v * s + 0.5) }'; }
content_left=$(device 5) content_top=$(device 25)
content_width=$(device 296) content_height=$(device 291)

start_ready
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "$content_left,$content_top,$content_width,$content_height" ] ||
	fail "the window is $WIDTH x $HEIGHT at ($X, $Y), not $content_width x $content_height at ($content_left, $content_top)"
stop_spin

# bbox TEST: the bounding box of the view's pixels that pass, as "W H X Y" on
# screen.
bbox()
{
	convert "$shot" -crop "$view_area" +repage -channel R -fx "($1) ? 1 : 0" -separate -format '%@' info: |
		sed -E "s/([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)/\1 \2 $((content_left)) $view_top \3 \4/" |
		awk '{ print $1, $2, $3 + $5, $4 + $6 }'
}
shell='r > 0.3 && g < 0.2'
green='g > 0.25 && r < 0.2 && b < 0.25'
shot
read -r w h x y <<<"$(bbox "$shell")"
centre_x=$(view_centre_x) centre_y=$(view_centre_y)
# Drawn at a quarter of the view (a viewport left unscaled), the shell would
# stay in the view's lower-left quarter; it reaches out from the centre in
# every direction.
reach_x=$((content_width / 6)) reach_y=$((view_height / 6))
[ "$x" -lt $((centre_x - reach_x)) ] && [ $((x + w)) -gt $((centre_x + reach_x)) ] &&
	[ "$y" -lt $((centre_y - reach_y)) ] && [ $((y + h)) -gt $((centre_y + reach_y)) ] ||
	fail "the shell spans $w x $h at ($x, $y), not around the view's centre ($centre_x, $centre_y)"

# A point of the shell away from the centre: the middle of a run of shell
# pixels at least 10 pixels (at scale 1) long, on a row near the centre's,
# the farthest such run from the centre.
run=$(device 10)
for dy in 0 -1 1 -2 2 -3 3; do
	y=$((centre_y + dy * view_height / 16))
	point=$(convert "$shot" -crop "${content_width}x1+${content_left}+${y}" +repage \
		-fx "($shell) ? 1 : 0" -depth 8 txt:- |
		awk -F'[,:() ]+' -v run="$run" -v left="$content_left" -v centre="$centre_x" '
			function away(x) { return x > centre ? x - centre : centre - x }
			NR > 1 { on = $3 > 0; length_ = on ? length_ + 1 : 0
				x = left + $1 - int(run / 2)
				if (on && length_ >= run && (!have || away(x) > away(found))) { found = x; have = 1 } }
			END { print have ? away(found) " " found : "0 0" }')
	read -r away px_x <<<"$point"
	[ "$away" -gt $((content_width / 8)) ] && break
done
[ "$away" -gt $((content_width / 8)) ] || fail "no shell away from the centre near row $centre_y"
xdotool mousemove "$px_x" "$y" click 2
until_true 10 find_popup || fail "a middle click on the shell at ($px_x, $y) opened no menu"
# The rows: "White", "Yellow", "Blue", "Red", "Green", ... The menu is
# scaled too: pick finds its rows on the screenshot.
pick_closing 5
# The one shell turns green: the whole of it is looked at, since on a loaded
# machine a shell that seemed still may have turned on a little meanwhile.
turned_green() { shot; [ "$(count "$shot" "$view_area" "$green")" -gt $(($(device 30) * $(device 30))) ]; }
until_true 10 turned_green || fail "the shell clicked at ($px_x, $y) did not turn green"
quits_cleanly ctrl q
