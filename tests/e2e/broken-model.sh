# A "quentle.data" that cannot be read: the error line names the file, the
# desktop's alert says so over the window (once: not again for a copy added
# with Ctrl+N), and once it is dismissed the window answers and the program
# quits cleanly. A model whose triangles name vertices that do not exist (one
# of them, or all) is read whole, so no alert opens: it is drawn for ten
# seconds and reports each bad index once, the output staying within its
# bound however long it draws. The program is copied into a bin folder of its
# own, beside an etc folder with the file. (The alert's whole text is checked
# in-process, in tests/app.)
# Usage: broken-model.sh missing|unreadable|empty|garbage|random|truncated|folder|fifo|oversized|bad-index|all-bad
source "$(dirname "$0")/e2e.sh"

# find_alert: the alert the program shows, as it reports it: its place on
# screen in px, py, pw and ph, its text in alert_text.
find_alert()
{
	local line
	kit_report
	line=$(grep -m1 '^alert ' <<<"$report") || return 1
	read -r _ px py pw ph alert_text <<<"$line"
}

mkdir -p "$work/install/bin" "$work/install/etc"
cp "$WHORLEX" "$work/install/bin/whorlex"
model=$work/install/etc/quentle.data
case $1 in
missing) ;;
# A link that leads back to itself: no one can read it, root included.
unreadable) ln -s quentle.data "$model" ;;
empty) : >"$model" ;;
garbage) printf 'this is not a model\n\x01\x02\x03\n' >"$model" ;;
random) head -c 4096 /dev/urandom >"$model" ;;
truncated) printf '4\n0 0 0 0 0 1\n1 0 0 0 0 1\n' >"$model" ;;
folder) mkdir "$model" ;;
# A pipe with no writer, which would block its reader, and a file past the
# bound (sparse: its gigabyte takes no disk). Each is refused with its reason.
fifo) mkfifo "$model" ;;
oversized) truncate -s $((1024 * 1024 * 1024 + 1)) "$model" ;;
# Cut from the generated model: the first triangle's second index, or every
# index, moved past the last vertex.
bad-index | all-bad)
	awk -v all="$([ "$1" = all-bad ] && echo 1)" \
		'NR == 1 { n = $1 } NR == n + 3 || (all && NR > n + 2) { $1 += all * n; $2 += n; $3 += all * n } 1' \
		"$(dirname "$WHORLEX")/../etc/quentle.data" >"$model"
	;;
*) fail "no broken model called $1" ;;
esac

open_display
start_whorlex "$work/install/bin/whorlex"
wait_window
case $1 in
bad-index | all-bad)
	# The exposure itself: ten seconds of frames, every one drawing the bad
	# strips. An array reports at most 8 different bad indices, two lines each.
	sleep 10
	reports=$(grep -c 'Failed assertion' "$app_log" || true)
	expected=$([ "$1" = bad-index ] && echo 2 || echo 16)
	if [ "$reports" -ne "$expected" ]; then
		head -n 20 "$app_log" >"$work/head" && mv "$work/head" "$app_log"
		fail "$reports lines of failed checks, not $expected (the first 20 follow)"
	fi
	[ "$(wc -l <"$app_log")" -le $((expected + 1)) ] || fail "more output than the reports and a note"
	;;
*)
	until_true 10 grep -q "$model" "$app_log" || fail "no error line names $model"
	reason=$(case $1 in fifo) echo 'it is not a regular file' ;;
		oversized) echo 'it is larger than 1 GiB' ;; esac)
	grep -qF "$model\": $reason" "$app_log" || fail "the line does not say \"$reason\": $(cat "$app_log")"
	until_true 10 find_alert || fail "no alert opened: $report"
	[[ $alert_text == *"\"$model\""* ]] || fail "the alert does not name the model: $alert_text"
	alert=$(xdotool search --onlyvisible --maxdepth 1 --pid "$app_pid" --name '^Whorlex$' | grep -vx "$window" | tail -n 1)
	# Over the window, below its title bar.
	[ "$px" -ge 0 ] && [ "$py" -gt "$content_top" ] || fail "the alert is at ($px, $py)"
	xdotool windowfocus --sync "$alert" key Return
	alert_gone() { ! find_alert; }
	until_true 10 alert_gone || fail "Return did not dismiss the alert"
	# A copy added reads the file again and says so on its own line, but
	# opens no alert. A key lost on a loaded machine is pressed again.
	copy_added() { [ "$(grep -c "$model" "$app_log")" -ge 2 ]; }
	for try in 1 2 3; do
		ctrl n
		until_true 5 copy_added && break
	done
	copy_added || fail "Ctrl+N added no copy, three times"
	sleep 1
	;;
esac
! find_alert || fail "an alert again, at ($px, $py): $alert_text"
! find_popup || fail "a menu beside the main window: at ($px, $py), $pw x $ph"

# Still answering: fog turns the ground grey.
ground_grey() { shot; [ "$(pixel "$shot" $((content_left + content_width - 3)) $((content_top + 60)))" = "102 102 102" ]; }
until_true 10 find_view_top || fail "no view below the menu bar"
view_height=$((content_top + content_height - view_top))
option 8
until_true 10 ground_grey || fail "the window does not answer its menus"
quits_cleanly ctrl q
