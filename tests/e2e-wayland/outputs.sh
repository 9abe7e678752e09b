# The window on two outputs side by side, of scale 1 and 2, as a laptop's
# panel and a monitor beside it: the view draws at the device pixels of the
# output the window is on, also once a person has moved the window onto the
# other output while the program runs (a drag of its title bar), and back. The shell is stopped first, so each
# output shows the same still scene: on the scaled output at twice the
# pixels each way, as sharp as a picture drawn at those pixels, and back on
# the first output as it was. The window opens on the unscaled output
# (moved) or on the scaled one (opened-scaled). A view that keeps its size
# on a new scale shows its picture in a quarter of itself; one never drawn
# again shows a stretched, blurred picture.
# Run under scripts/with-weston --outputs 1,2.
# Usage: outputs.sh moved|opened-scaled
source "$(dirname "$0")/compositor.sh"
: "${WESTON_X_DISPLAY:?run under scripts/with-weston --outputs}"
logs=(whorlex.log)
# A sanitizer build draws and answers that many times slower.
wait_s=$((20 * ${SLOWDOWN:-1}))

on_x() { DISPLAY=$WESTON_X_DISPLAY "$@"; }

# The outputs, from 1: their logical place and scale in weston's scene, and
# their X windows' ids and places on the X display.
declare -a out_left out_top out_scale out_id out_x out_y
for n in 1 2; do
	read -r "out_left[n]" "out_top[n]" "out_scale[n]" < <(timeout 10 weston-debug scene-graph 2>/dev/null |
		awk -v name="(X$n):" '$1 == "Output" && $3 == name { found = 1 }
			found && /position:/ { gsub(/[(),]/, " "); left = $2; top = $3 }
			found && /scale:/ { print left, top, $2; exit }')
	out_id[n]=$(on_x xwininfo -root -children |
		awk -v name="\"Weston Compositor - X$n\":" '$2 " " $3 " " $4 " " $5 == name { print $1 }')
	[ -n "${out_scale[n]}" ] && [ -n "${out_id[n]}" ] || fail "no output X$n"
	read -r "out_x[n]" "out_y[n]" < <(on_x xwininfo -id "${out_id[n]}" |
		awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { print x, $NF }')
done
# Output 2 lies right of output 1, from here on.
edge=${out_left[2]}

# on_output N X Y: the logical point as the X display's pixel in output N's
# window.
on_output()
{
	echo $((out_x[$1] + ($2 - out_left[$1]) * out_scale[$1])) $((out_y[$1] + ($3 - out_top[$1]) * out_scale[$1]))
}

# place window|view: the program's window or its GL view (the window's
# subsurface) in weston's scene, in logical pixels, into x, y, w and h, and
# the outputs it is on, as X1 X2, into $on; false while the scene has none.
place()
{
	local scene role found
	scene=$(timeout 10 weston-debug scene-graph 2>/dev/null) || fail "weston-debug gave no scene"
	[ "$1" = window ] && role='role xdg_toplevel' || role='role wl_subsurface'
	read -r -a found < <(awk -v role="$role" '/top-level window .Whorlex./ { window = 1 }
		window && index($0, role) { found = 1 }
		found && /position:/ { gsub(/[(),]|->/, " "); place = $2 " " $3 " " $4 - $2 " " $5 - $3 }
		found && /outputs:/ { gsub(/[(),]/, " ")
			for (f = 2; f <= NF; f++) if ($f ~ /^X[0-9]+$/) place = place " " $f
			print place; exit }' <<<"$scene")
	[ "${#found[@]}" -gt 4 ] || return 1
	x=${found[0]} y=${found[1]} w=${found[2]} h=${found[3]} on="${found[*]:4}"
}

# view_place: place view, which the window once shown always has.
view_place() { place view || fail "no Whorlex view in weston's scene"; }

only_on() { place window && [ "$on" = "X$1" ]; }

# view_shot N FILE: the view's picture as output N shows it, at its pixels.
view_shot()
{
	local x y w h s=${out_scale[$1]}
	view_place
	on_x import -window "${out_id[$1]}" \
		-crop "$((w * s))x$((h * s))+$(((x - out_left[$1]) * s))+$(((y - out_top[$1]) * s))" +repage "$2"
}

# pointer_away: weston draws the pointer into the outputs' pictures; it goes
# to the first output's panel, which no window covers.
pointer_away() { on_x xdotool mousemove $(on_output 1 2 10); }

# drag N X Y TO_X: a drag with Super held, from the logical point on output
# N across to TO_X on the same output. While a button is held weston keeps
# the pointer on the output it was pressed on, so a move onto the other
# output takes two drags, one on each.
drag()
{
	local from to i
	read -r -a from <<<"$(on_output "$1" "$2" "$3")"
	read -r -a to <<<"$(on_output "$1" "$4" "$3")"
	on_x xdotool mousemove "${from[@]}" keydown super mousedown 1
	for i in 1 2 3 4; do
		sleep 0.05
		on_x xdotool mousemove $((from[0] + (to[0] - from[0]) * i / 4)) "${from[1]}"
	done
	on_x xdotool mouseup 1 keyup super
}

# move_to N: moves the window wholly onto output N, dragged by its title bar:
# up to the outputs' edge by a point near the window's end that leads, then
# on by a point beyond the edge. With Super held the move is weston's own at
# once; a press whose key came late still lands on the title, whose
# decoration asks weston for the move (the view never takes the press).
# Near the window's left end the title shows only its icon; its buttons take
# the right end's last hundred pixels. A drag lost on a loaded machine is
# dragged again.
move_to()
{
	local x y w h try left right
	for ((try = 0; try < 6; try++)); do
		only_on "$1" && { pointer_away; return 0; }
		place window || fail "no Whorlex window in weston's scene"
		left=$((x + 8)) right=$((x + w - 100)) y=$((y + 16))
		if [ "$1" = 2 ] && [ "$left" -lt $((edge - 1)) ]; then
			drag 1 "$left" "$y" $((edge - 1))
		elif [ "$1" = 2 ]; then
			drag 2 $((edge + 40)) "$y" $((edge + 80))
		elif [ "$right" -gt "$edge" ]; then
			drag 2 "$right" "$y" "$edge"
		else
			drag 1 $((edge - 40)) "$y" $((edge - 140))
		fi
	done
	fail "the window is on outputs $on, not only X$1, after six drags"
}

# opened N ARGS...: starts the program with the arguments and the pointer on
# output N, where weston opens the window, and waits for the window to be
# there.
opened()
{
	on_x xdotool mousemove $(on_output "$1" $((out_left[$1] + 20)) 400)
	start_window "${@:2}"
	until_true "$wait_s" only_on "$1" || fail "the window opened on outputs ${on:-none}, not only X$1"
	until_true "$wait_s" place view || fail "the window shows no view"
	pointer_away
}

# The shell is lit red and blue on black.
shell='r > 0.35 && g < 0.15'

# differing A B: how many pixels of the two pictures differ, above the
# counter (whose figures may change).
differing()
{
	convert "$1" "$2" -compose difference -composite -gravity north -crop 100%x80%+0+0 +repage \
		-threshold 10% -format '%[fx:int(mean*w*h+0.5)]' info:
}

# stop_on N FILE: a click on the shell without moving stops it; once the
# scene stays as it is, its picture on output N goes into the file. A click
# lost on a loaded machine (the first one onto an output the pointer has just
# come to, often) is clicked again soon: one more on a still shell keeps it
# still.
stop_on()
{
	local x y w h try
	for ((try = 0; try < 6; try++)); do
		view_place
		on_x xdotool mousemove $(on_output "$1" $((x + w / 2)) $((y + h / 2))) click 1
		pointer_away
		until_true $((5 * ${SLOWDOWN:-1})) still "$1" "$2" && return 0
	done
	fail "the view shows no still shell after six clicks at its centre"
}

still()
{
	view_shot "$1" before.png
	sleep 0.5
	view_shot "$1" "$2"
	[ "$(count "$shell" "$2")" -gt 2000 ] && [ "$(differing before.png "$2")" -eq 0 ]
}

# centred FILE: the shell spreads around the view's centre, a sixth of the
# view at least each way (a picture in a quarter of the view lies in one).
centred()
{
	local w h x y vw vh
	read -r w h x y <<<"$(bbox "$1")"
	read -r vw vh < <(identify -format '%w %h' "$1")
	[ $((x * 6)) -lt $((vw * 2)) ] && [ $(((x + w) * 6)) -gt $((vw * 4)) ] &&
		[ $((y * 6)) -lt $((vh * 2)) ] && [ $(((y + h) * 6)) -gt $((vh * 4)) ]
}

# bbox FILE: the bounding box of the shell's pixels, as "W H X Y".
bbox()
{
	convert "$1" -channel R -fx "($shell) ? 1 : 0" -separate -format '%@' info: |
		sed -E 's/([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)/\1 \2 \3 \4/'
}

# loss FILE: what halving the picture and doubling it again smoothly loses,
# as the red channel's mean in 0 to 255, in its upper four fifths (above the
# counter, an even number of rows). A picture stretched to twice its pixels
# as weston does, smoothly, loses little of it; one drawn at those pixels
# loses more than half as much again.
loss()
{
	local w h
	read -r w h < <(identify -format '%w %h' "$1")
	convert "$1" -crop "${w}x$((h * 4 / 10 * 2))+0+0" +repage -channel R -separate +channel \
		\( +clone -filter Box -resize 50% -filter Triangle -resize 200% \) -compose difference -composite \
		-format '%[fx:mean * 255]' info:
}

# twice ONE TWO: the picture TWO, on the scaled output, is the picture ONE
# drawn at twice its pixels: the shell at the same place each way twice as
# large (give or take a shaded edge's pixel), and sharper than ONE
# stretched. The figures go into $compared.
twice()
{
	local one two sharp stretched near=1 i
	read -r -a one <<<"$(bbox "$1")"
	read -r -a two <<<"$(bbox "$2")"
	convert "$1" -filter Triangle -resize 200% stretched.png
	sharp=$(loss "$2") stretched=$(loss stretched.png)
	compared="the shell spans ${two[0]} x ${two[1]} at (${two[2]}, ${two[3]}) at scale 2, ${one[0]} x ${one[1]} at (${one[2]}, ${one[3]}) at 1; halving and doubling loses $sharp, $stretched from the other stretched"
	for i in 0 1 2 3; do
		[ "${two[i]}" -ge $((2 * one[i] - 3)) ] && [ "${two[i]}" -le $((2 * one[i] + 3)) ] || near=0
	done
	[ "$near" = 1 ] && awk -v two="$sharp" -v one="$stretched" 'BEGIN { exit !(two > 1.25 * one) }'
}

# shown_on N FILE REFERENCE: once the window is there, output N shows the
# view's picture as the reference says: drawn at twice its pixels
# (opposite scales) or the same (the same output).
shown_on()
{
	view_shot "$1" "$2"
	if [ "$1" = 2 ] && [ "$3" = one.png ]; then
		twice one.png "$2"
	elif [ "$1" = 1 ] && [ "$3" = two.png ]; then
		twice "$2" two.png
	else
		local differ
		differ=$(differing "$3" "$2")
		compared="$differ pixels differ from the picture before the moves"
		[ "$differ" -lt 50 ]
	fi
}

case $1 in
moved) first=1 ;;
opened-scaled) first=2 ;;
*) fail "no such case: $1" ;;
esac
other=$((3 - first))
names=("" one.png two.png)
# A square view: the projection its first picture has, before it was ever
# resized, draws the scene as any later one does.
opened "$first" --size 256x256
stop_on "$first" "${names[first]}"
centred "${names[first]}" ||
	fail "the shell spans $(bbox "${names[first]}") (W H X Y) of the view's $(identify -format '%wx%h' "${names[first]}") pixels on output X$first, not its centre"
move_to "$other"
until_true "$wait_s" shown_on "$other" "${names[other]}" "${names[first]}" ||
	fail "on output X$other after the move: $compared"
move_to "$first"
until_true "$wait_s" shown_on "$first" back.png "${names[first]}" ||
	fail "back on output X$first: $compared"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
