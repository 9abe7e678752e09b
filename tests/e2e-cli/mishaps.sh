# What goes wrong around a run of the command line, each case on a display of
# its own: a signal in the middle of it, a picture that cannot be written
# whole, values that are odd.
# Usage: mishaps.sh signals|short-benchmark|picture-targets|picture-names|full-disk
source "$(dirname "$0")/cli.sh"

open_display

case $1 in
signals)
	# Each signal that quits stops a benchmark, or the benchmark a picture
	# waits for, and the program says which one did. (A shell without job
	# control starts a background job ignoring SIGINT, and the program keeps
	# a signal ignored from its start.)
	set -m
	picture=$work/picture.png
	for run in "TERM --benchmark=60" "INT --benchmark=60 --screenshot=$picture" "HUP --benchmark=60"; do
		read -r signal arguments <<<"$run"
		# shellcheck disable=SC2086
		start_cli $arguments
		wait_window
		until_true 20 frame_drawn || fail "the view never showed a frame"
		kill "-$signal" "$app_pid"
		ends_with 1 20
		grep -qx "whorlex: the run was stopped by SIG$signal" "$app_err" ||
			fail "SIG$signal during $arguments: $(cat "$app_err")"
	done
	[ ! -e "$picture" ] || fail "a picture was written after SIGINT"
	;;
short-benchmark)
	# Far shorter than a frame: the one frame it began with is measured.
	start_cli --benchmark=0.001 --json
	ends_with 0 30
	jq -e '.benchmark.frames == 1 and .benchmark.seconds > 0' "$app_out" >/dev/null ||
		fail "a benchmark of a millisecond: $(cat "$app_out")"
	;;
picture-targets)
	# Refused before the run, or the minute's benchmark would keep it going;
	# nothing opens what is there, so a FIFO cannot block the program.
	mkfifo "$work/fifo.png"
	mkdir "$work/not-a-folder"
	touch "$work/file"
	ln -s "$work/nowhere.png" "$work/dangling.png"
	for row in "fifo.png|it is not a regular file" "|it is not a regular file" \
		"missing/picture.png|No such file or directory" "file/picture.png|Not a directory" \
		"dangling.png|it is a link to nothing"; do
		target=$work/${row%%|*} reason=${row#*|}
		[ -n "${row%%|*}" ] || target=/dev/null
		start_cli --benchmark=60 --screenshot "$target"
		ends_with 1 10
		grep -qxF "whorlex: cannot write the picture to \"$target\": $reason" "$app_err" ||
			fail "$target: $(cat "$app_err")"
	done
	[ -p "$work/fifo.png" ] || fail "the FIFO was replaced"
	[ -c /dev/null ] || fail "/dev/null was replaced"
	;;
picture-names)
	# A name that is no UTF-8 is the file written, byte for byte; the name a
	# lossy conversion would make of it is left alone. A link is followed.
	printf 'not this one\n' >"$work/"$'\uFFFD'.png
	mkdir "$work/"$'\xfe'
	start_cli --screenshot "$work/"$'\xfe/\xff'.png
	ends_with 0 30
	[ "$(identify -format %m "$work/"$'\xfe/\xff'.png)" = PNG ] || fail "no picture under the name given"
	[ "$(cat "$work/"$'\uFFFD'.png)" = "not this one" ] || fail "another file was overwritten"
	[ "$(ls -A "$work/"$'\xfe')" = $'\xff'.png ] || fail "left beside it: $(ls -A "$work/"$'\xfe')"
	printf 'old\n' >"$work/real.png"
	chmod 604 "$work/real.png"
	ln -s real.png "$work/link.png"
	start_cli --screenshot "$work/link.png"
	ends_with 0 30
	[ -L "$work/link.png" ] || fail "the link was replaced"
	[ "$(identify -format %m "$work/real.png")" = PNG ] || fail "the file linked to holds no picture"
	[ "$(stat -c %a "$work/real.png")" = 604 ] || fail "the picture lost its mode"
	;;
full-disk)
	# A folder of its own on a small file system, filled to the last byte:
	# the picture written there fails, and leaves the old one whole and
	# nothing else behind. Mounting needs root.
	[ "$(id -u)" = 0 ] || { echo "SKIP: mounting a file system needs root"; exit 77; }
	disk=$work/disk
	mkdir "$disk"
	mount -t tmpfs -o size=64k,mode=700 whorlex-test "$disk" || { echo "SKIP: cannot mount"; exit 77; }
	trap 'umount "$disk"; cleanup' EXIT
	head -c 1276 /dev/urandom >"$disk/picture.png"
	cp "$disk/picture.png" "$work/before.png"
	dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true
	for name in picture.png new.png; do
		start_cli --screenshot "$disk/$name"
		ends_with 1 30
		cmp -s "$disk/picture.png" "$work/before.png" || fail "the old picture was changed"
		[ "$(ls -A "$disk" | tr '\n' ' ')" = "filler picture.png " ] ||
			fail "left on the disk: $(ls -A "$disk")"
		grep -qxF "whorlex: cannot write the picture to \"$disk/$name\": No space left on device" "$app_err" ||
			fail "$name on a full disk: $(cat "$app_err")"
	done
	# A folder that cannot be written in, even by root, is refused before the run.
	mount -o remount,ro "$disk"
	start_cli --benchmark=60 --screenshot "$disk/new.png"
	ends_with 1 10
	grep -qxF "whorlex: cannot write the picture to \"$disk/new.png\": Read-only file system" "$app_err" ||
		fail "a read-only folder: $(cat "$app_err")"
	;;
*)
	fail "no such case: $1"
	;;
esac
