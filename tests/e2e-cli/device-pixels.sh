# On a scaled screen the view draws at the screen's own pixels: --screenshot
# writes the picture at the view's size in device pixels, whatever the view's
# shape, and the picture is as sharp as one of the same size drawn unscaled.
# Sharpness is what halving a picture and doubling it again loses, as a mean
# of the red channel: a picture drawn at logical size and stretched loses
# about half what a sharp one does. The counter's strokes keep their size on
# screen too.
# Usage: device-pixels.sh size|sharp SCALE
source "$(dirname "$0")/cli.sh"
what=$1 scale=$2

open_display
device() { awk -v v="$1" -v s="$scale" 'BEGIN { print int(v * s + 0.5) }'; }

# picture FILE SCALE ARGS...: the screenshot of a run at that scale.
picture()
{
	local file=$1
	QT_SCALE_FACTOR=$2 start_cli "${@:3}" --screenshot "$file"
	ends_with 0 60
	[ -s "$file" ] || fail "no picture written at scale $2"
}

# loss FILE: the red channel's mean loss, in 0 to 255, from halving and
# doubling, above the counter (whose digits differ from run to run).
loss()
{
	convert "$1" -gravity north -crop 100%x80%+0+0 +repage -channel R -separate +channel \
		\( +clone -scale 50% -scale 200% \) -compose difference -composite \
		-format '%[fx:mean * 255]' info:
}

# stroke FILE: the counter's stroke width in pixels: the commonest length of
# a row's runs of yellow in the picture's lower left, which its upright
# strokes make.
stroke()
{
	convert "$1" -gravity southwest -crop 50%x12%+0+0 +repage \
		-fx '(r > 0.6 && g > 0.6 && b < 0.3) ? 1 : 0' -channel R -separate -depth 8 txt:- |
		awk -F'[,: ]+' 'NR > 1 {
				if ($2 != row) { if (run) runs[run]++; run = 0; row = $2 }
				if ($0 ~ /gray\(255\)/) run++; else { if (run) runs[run]++; run = 0 } }
			END { if (run) runs[run]++; for (r in runs) if (runs[r] > most) { most = runs[r]; width = r }
				print width + 0 }'
}

case $what in
size)
	# A change of height alone must give a picture of the new height.
	for size in 296x500 400x272; do
		picture "$work/picture.png" "$scale" --size "$size"
		expected="$(device "${size%x*}")x$(device "${size#*x}")"
		[ "$(identify -format '%wx%h' "$work/picture.png")" = "$expected" ] ||
			fail "--size $size at scale $scale wrote $(identify -format '%wx%h' "$work/picture.png"), not $expected"
	done
	;;
sharp)
	# Both pictures are of the view's 200th frame, which the kit holds for
	# the picture (the program turns the shell a step a frame): the shell is
	# turned the same way in both, whatever the machine's speed.
	export WHORLEX_KIT_HOLD_FRAMES=200
	device_size="$(device 296)x$(device 272)"
	picture "$work/scaled.png" "$scale"
	picture "$work/native.png" 1 --size "$device_size"
	[ "$(identify -format '%wx%h' "$work/scaled.png")" = "$device_size" ] ||
		fail "the scaled picture is $(identify -format '%wx%h' "$work/scaled.png"), not $device_size"
	scaled=$(loss "$work/scaled.png") native=$(loss "$work/native.png")
	awk -v s="$scaled" -v n="$native" 'BEGIN { exit !(n > 0 && s / n > 0.9 && s / n < 1.1) }' ||
		fail "halving and doubling loses $scaled at scale $scale, $native unscaled"
	# The counter keeps its size on screen: its strokes are as many device
	# pixels wide as the scale (where that is whole), against one unscaled.
	if [ "$(device 1)" = "$scale" ]; then
		[ "$(stroke "$work/scaled.png")" = "$scale" ] && [ "$(stroke "$work/native.png")" = 1 ] ||
			fail "the counter's strokes are $(stroke "$work/scaled.png") pixels wide at scale $scale, $(stroke "$work/native.png") unscaled"
	fi
	;;
*)
	fail "no such case: $what"
	;;
esac
