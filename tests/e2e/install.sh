# The installed program: "cmake --install" into a prefix of the test's own
# puts the program, its model, the icon, the desktop entry and the metainfo
# there, and the installed program finds its model and quits cleanly.
# Usage: install.sh BUILD-FOLDER DESKTOP-ID
source "$(dirname "$0")/e2e.sh"

build=$1 id=$2 prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "install: $(cat "$work/install.log")"
for file in bin/whorlex etc/quentle.data share/applications/$id.desktop \
	share/icons/hicolor/scalable/apps/$id.svg share/metainfo/$id.metainfo.xml; do
	[ -s "$prefix/$file" ] || fail "nothing installed at $file"
done
[ -x "$prefix/bin/whorlex" ] || fail "the installed program cannot be run"
# The pieces name each other: the metainfo its desktop entry, the entry the
# icon and the program.
appstreamcli validate-tree --no-net "$prefix" >"$work/tree.log" || fail "$(cat "$work/tree.log")"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the desktop entry names another icon"
grep -qx "Exec=whorlex" "$prefix/share/applications/$id.desktop" || fail "the desktop entry runs another program"

open_display
start_ready "$prefix/bin/whorlex"
quits_cleanly ctrl q
if grep -q 'model file' "$app_log"; then fail "the installed program lost its model: $(cat "$app_log")"; fi
true
