# fresh-root.sh: what the throw-away-root tests share on the host side.
# Sourced, never run. A root is made with chroot, which needs root: elsewhere
# the tests are skipped with that reason, but never in CI, which runs as root.
set -euo pipefail

project=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

fail()
{
	echo "FAIL: $*" >&2
	exit 1
}

if [ "$(id -u)" -ne 0 ]; then
	[ "${CI:-}" != true ] || fail "CI must run the throw-away-root tests as root"
	echo "skipped: a throw-away Debian root needs root (chroot)"
	exit 77
fi
