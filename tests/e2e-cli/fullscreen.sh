# Full screen under a window manager (openbox), with real key presses: F11
# makes the window fill the screen, beyond its size limits, and the picture
# is drawn at the screen's size at once; F11 again, or Escape, gives the
# window its own place and size back, and the limits hold again; a maximized
# window goes back to maximized. --fullscreen starts so.
# Usage: fullscreen.sh fullscreen|fullscreen-maximized|fullscreen-sized
source "$(dirname "$0")/cli.sh"

screen_width=1280 screen_height=1024
xvfb_screen=${screen_width}x${screen_height}x24
open_display
openbox --sm-disable >"$work/openbox.log" 2>&1 &
xvfb_pids+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
until_true 30 wm_running || fail "openbox did not start: $(cat "$work/openbox.log")"

# The content's place and size, as the X server has them (xdotool counts a
# window manager's frame twice).
geometry()
{
	eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print "X=" $NF }
		/Absolute upper-left Y/ { print "Y=" $NF } /Width:/ { print "WIDTH=" $NF }
		/Height:/ { print "HEIGHT=" $NF }')"
}

# The window covers the screen; below its menu bar the view draws at the
# screen's size: the counter, a twentieth of the view high, is far larger
# than in a window, and the shell reaches across the middle of the screen.
full()
{
	geometry
	[ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,$screen_width,$screen_height" ] || return 1
	shot
	local counter="300x120+0+$((screen_height - 120))"
	[ "$(count "$shot" "$counter" 'r > 0.6 && g > 0.6 && b < 0.3')" -gt 400 ] &&
		[ "$(count "$shot" "600x300+340+362" 'r > 0.3')" -gt 5000 ]
}

# sized WIDTH HEIGHT: the window has that content size again.
sized() { geometry; [ "$WIDTH,$HEIGHT" = "$1,$2" ]; }
# placed X Y WIDTH HEIGHT: the window's content has that place and size.
placed() { geometry; [ "$X,$Y,$WIDTH,$HEIGHT" = "$1,$2,$3,$4" ]; }
# The window manager moves the frame after it resizes the window.
settled() { geometry; local was="$X $Y $WIDTH $HEIGHT"; sleep 0.5; geometry; [ "$was" = "$X $Y $WIDTH $HEIGHT" ]; }
maximized() { xprop -id "$window" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_HORZ.*_NET_WM_STATE_MAXIMIZED_VERT\|_NET_WM_STATE_MAXIMIZED_VERT.*_NET_WM_STATE_MAXIMIZED_HORZ'; }

# What the window looks like, for a failure's message.
state() { geometry; echo "${WIDTH}x$HEIGHT at $X,$Y, $(xprop -id "$window" _NET_WM_STATE)"; }

# press KEY CHECK...: the key, given again if a loaded machine lost it,
# until the check holds. A sanitizer build takes SLOWDOWN times as long to
# get there: given again too soon, the key would undo its own effect.
press()
{
	local key=$1 try
	shift
	for try in 1 2 3; do
		xdotool windowfocus --sync "$window" key "$key"
		until_true $((5 * ${SLOWDOWN:-1})) "$@" && return 0
	done
	fail "$key did not lead to: $* ($(state))"
}

case $1 in
fullscreen)
	start_ready
	geometry
	place="$X $Y"
	press F11 full
	press F11 placed $place 296 291
	press F11 full
	press Escape placed $place 296 291
	# Escape in a window that is not full screen changes nothing.
	xdotool windowfocus --sync "$window" key Escape
	sleep 1
	sized 296 291 || fail "Escape changed a window that was not full screen"
	# The size limits hold again: the widest the window gets is 1024 units.
	xdotool windowsize "$window" 1200 400
	until_true 5 eval 'geometry; [ "$WIDTH" -ne 296 ]' || fail "the window could not be resized"
	geometry
	[ "$WIDTH" -le 1025 ] || fail "the window grew to $WIDTH pixels, beyond its size limits"
	quits_cleanly ctrl q
	;;
fullscreen-maximized)
	start_ready
	# openbox maximizes a window whose title bar is double-clicked.
	geometry
	xdotool mousemove $((X + 100)) $((Y - 8)) click --repeat 2 --delay 80 1
	until_true 10 maximized || fail "a double click on the title bar did not maximize the window"
	until_true 10 settled || fail "the maximized window did not settle"
	[ "$WIDTH" -gt 296 ] || fail "the maximized window kept its size"
	maximized_at="$X $Y $WIDTH $HEIGHT"
	press F11 full
	press Escape eval 'maximized && placed $maximized_at'
	press F11 full
	press F11 eval 'maximized && placed $maximized_at'
	# Given again while the window is still on its way back, F11 makes it
	# fill the screen once more, and leaving then still ends maximized.
	xdotool windowfocus --sync "$window" key --delay 30 F11 F11 F11
	until_true $((20 * ${SLOWDOWN:-1})) full || fail "F11 three times in a row did not end in full screen ($(state))"
	press F11 eval 'maximized && placed $maximized_at'
	quits_cleanly ctrl q
	;;
fullscreen-sized)
	start_cli --fullscreen --size 400x300
	wait_window
	until_true 20 full || fail "--fullscreen did not fill the screen"
	press F11 eval 'geometry; [ "$WIDTH" -eq 400 ]'
	# The content's place on screen; openbox puts its frame around it.
	content_left=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print $NF }')
	content_top=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ { print $NF }')
	geometry
	find_view_top || fail "no view below the menu bar"
	[ $((content_top + HEIGHT - view_top)) -eq 300 ] ||
		fail "back from full screen the view is not 300 high"
	quits_cleanly ctrl q
	;;
*)
	fail "no such case: $1"
	;;
esac
