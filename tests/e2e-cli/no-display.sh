# With no display at all: --help and --version answer, a usage error names
# the option and the value and ends with status 2, and a start that needs a
# display says in one line what it tried and ends with status 1, without a
# core dump or the toolkit's messages. The help, the man page and the README name the same
# options; the version is the one the package and the metainfo carry.
set -euo pipefail
: "${WHORLEX:?WHORLEX names the program under test}"
: "${WHORLEX_SOURCE_DIR:?WHORLEX_SOURCE_DIR names the source tree}"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE

work=$(mktemp -d "${TMPDIR:-/tmp}/whorlex-cli.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail()
{
	echo "FAIL: $*" >&2
	echo "--- standard output:" >&2; cat "$work/out" >&2
	echo "--- standard error:" >&2; cat "$work/err" >&2
	exit 1
}

# run ARGS...: the program's status in $status, its output in out and err.
run()
{
	status=0
	"$WHORLEX" "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
}

run --help
[ "$status" -eq 0 ] || fail "--help: status $status"
head -n 1 "$work/out" | grep -qx 'Usage: whorlex \[OPTION\]\.\.\.' || fail "--help: no usage line"
[ ! -s "$work/err" ] || fail "--help wrote to standard error"
run -h
[ "$status" -eq 0 ] && grep -q -- '--benchmark' "$work/out" || fail "-h is not --help"

# Every long option of the help, in the man page (which writes "\-\-") and
# the README; and the help names each option the man page names.
manual=$(sed 's/\\-/-/g' "$WHORLEX_SOURCE_DIR/data/whorlex.1")
helped=$("$WHORLEX" --help | grep -oE -- '--[a-z]+' | sort -u)
for option in $helped; do
	grep -q -- "$option" <<<"$manual" || fail "the man page does not name $option"
	grep -q -- "$option" "$WHORLEX_SOURCE_DIR/README.md" || fail "the README does not name $option"
done
for option in $(grep -oE -- '--[a-z]+' <<<"$manual" | sort -u); do
	grep -qx -- "$option" <<<"$helped" || fail "the man page names $option, the help does not"
done

run --version
[ "$status" -eq 0 ] || fail "--version: status $status"
package=$(sed -nE '1s/^whorlex \(([^)]+)\).*/\1/p' "$WHORLEX_SOURCE_DIR/debian/changelog")
release=$(sed -nE 's/.*<release version="([^"]+)".*/\1/p' \
	"$WHORLEX_SOURCE_DIR/data/vnd.norvane.whorlex.metainfo.xml" | head -n 1)
[ "$(cat "$work/out")" = "Whorlex ${package/\~/ }" ] ||
	fail "--version says '$(cat "$work/out")', the package $package"
[ "${package%%~*}" = "$release" ] || fail "the package has $package, the metainfo $release"

# One line naming the option and the value, then the pointer to the help.
while IFS='|' read -r arguments named; do
	read -ra words <<<"$arguments"
	run "${words[@]}"
	[ "$status" -eq 2 ] || fail "$arguments: status $status, not 2"
	[ ! -s "$work/out" ] || fail "$arguments: wrote to standard output"
	[ "$(wc -l <"$work/err")" -eq 2 ] || fail "$arguments: not two lines"
	head -n 1 "$work/err" | grep -qF -- "$named" || fail "$arguments: the error does not name $named"
	[ "$(sed -n 2p "$work/err")" = "Try 'whorlex --help'" ] || fail "$arguments: no pointer to the help"
done <<'TABLE'
--copies 0|--copies '0'
--copies 1e9|--copies '1e9'
--copies abc|--copies 'abc'
--copies=10001|--copies '10001'
--size 0x0|--size '0x0'
--size -5x10|--size '-5x10'
--size 1026x100|--size '1026x100'
--size|--size
--benchmark=-1|--benchmark '-1'
--benchmark=0|--benchmark '0'
--screenshot|--screenshot
--nonsense|'--nonsense'
-q|'-q'
--info extra|'extra'
--benchmark 5|'5': give the benchmark's seconds as --benchmark=5
--swap-interval=-1|--swap-interval '-1'
--warm-up=2|--warm-up: only with --benchmark
--frame-times=t.csv|--frame-times: only with --benchmark
TABLE

# No display that works, and none the run may do without: one line that
# says what was tried, status 1, no core dump; also for a display named but
# not there, which a benchmark does not pass over either, and for each Qt
# platform that cannot show Whorlex's windows.
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
no_x11='X11: DISPLAY is not set'
no_wayland='Wayland: WAYLAND_DISPLAY is not set and no compositor answers at "wayland-0"'
no_socket='Wayland: no compositor answers at WAYLAND_DISPLAY="no-such-socket"'
while IFS='|' read -r display arguments tried; do
	status=0
	env $display "$WHORLEX" $arguments >"$work/out" 2>"$work/err" </dev/null || status=$?
	[ "$status" -eq 1 ] || fail "'$display' $arguments: status $status, not 1"
	tried=${tried//NO_X11/$no_x11} tried=${tried//NO_WAYLAND/$no_wayland}
	tried=${tried//NO_SOCKET/$no_socket}
	[ "$(cat "$work/err")" = "whorlex: cannot open a display ($tried)" ] ||
		fail "'$display' $arguments: not the one line about the display"
done <<'TABLE'
||NO_X11; NO_WAYLAND
|--copies=2|NO_X11; NO_WAYLAND
DISPLAY=:4095||X11: no display answers at DISPLAY=":4095"; NO_WAYLAND
DISPLAY=:4095|--benchmark=1|X11: no display answers at DISPLAY=":4095"; NO_WAYLAND
WAYLAND_DISPLAY=no-such-socket XDG_SESSION_TYPE=wayland||NO_SOCKET; NO_X11
QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=no-such-socket|--benchmark=1|NO_SOCKET
QT_QPA_PLATFORM=xcb|--info|NO_X11
QT_QPA_PLATFORM=bogus|--benchmark=1|"bogus" is not a platform Whorlex shows windows on
QT_QPA_PLATFORM=linuxfb||"linuxfb" is not a platform Whorlex shows windows on
QT_QPA_PLATFORM=eglfs||"eglfs" is not a platform Whorlex shows windows on
QT_QPA_PLATFORM=minimal|--screenshot=x.png|"minimal" is not a platform Whorlex shows windows on
QT_QPA_PLATFORM=vnc||"vnc" is not a platform Whorlex shows windows on
TABLE
