# Inside a fresh Debian 12 root, with the package in /root: apt installs it
# with the Qt plugins it needs, its desktop entry's Exec line starts the
# program, which shows the shell and its icon on a virtual display and quits
# on Ctrl+Q with status 0, and a purge leaves none of the package's files
# behind, its configuration file included.
# Usage: package-in-root.sh whorlex_VERSION_ARCH.deb
set -euo pipefail
package=$1
export DEBIAN_FRONTEND=noninteractive

fail()
{
	echo "FAIL: $*" >&2
	exit 1
}

# What the check itself needs: a virtual display, X input and screenshots.
apt-get update -qq
apt-get install -y -qq --no-install-recommends xvfb xdotool imagemagick x11-utils >/dev/null

# Of the package's paths, those the root has without it (/usr, /usr/bin...):
# after the purge, exactly these must be left.
paths=$(dpkg-deb --fsys-tarfile "/root/$package" | tar -t | sed -E 's|^\.||; s|/$||' | grep .)
present() { while read -r path; do [ ! -e "$path" ] || echo "$path"; done <<<"$paths"; }
before=$(present)

(cd /root && apt-get install -y -qq "./$package" >/dev/null)
dpkg-query -W -f='${Conffiles}\n' whorlex | grep -q '^ /etc/quentle.data ' ||
	fail "/etc/quentle.data is not a configuration file of the package"
compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland-*.so' >/dev/null ||
	fail "the dependencies bring no Wayland platform plugin for Qt"
entry=$(dpkg -L whorlex | grep '^/usr/share/applications/.*\.desktop$')
program=$(sed -n 's/^Exec=//p' "$entry")

(
	# The end-to-end tests' helpers, on the installed program (no close box
	# is pressed here).
	WHORLEX=$program SEND_CLOSE=/nonexistent
	source tests/e2e/e2e.sh
	open_display
	start_ready "$program"
	# Qt draws the SVG icon with a plugin that linking does not show: only the
	# package's own dependencies bring it. The icon follows the window's first
	# exposure, so it may come after the shell.
	has_icon() { xprop -id "$window" _NET_WM_ICON | grep -q CARDINAL; }
	until_true 10 has_icon || fail "the window has no icon"
	quits_cleanly ctrl q
	if grep -q 'model file' "$app_log"; then fail "the installed program lost its model: $(cat "$app_log")"; fi
)

apt-get purge -y -qq whorlex >/dev/null
left=$(present | grep -vxF -f <(echo "$before") || true)
[ -z "$left" ] || fail "the purge left:" $left
