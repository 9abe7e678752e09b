# The README's first command in a fresh Debian 12 root: ./run installs what it
# needs, builds, and without a display runs the program on a virtual one and
# saves a screenshot, which must show the shell in the window's view.
source "$(dirname "$0")/fresh-root.sh"

"$project/scripts/fresh-root" bash -c '
	set -euo pipefail
	./run
	# The screenshot helpers of the end-to-end tests (no close box is pressed
	# here), below the menu bar of a window that opens at (5, 25).
	WHORLEX=build/bin/whorlex SEND_CLOSE=/nonexistent
	source tests/e2e/e2e.sh
	shot=build/whorlex-screenshot.png
	lit=$(count "$shot" "296x200+5+65" "r>0.3")
	[ "$lit" -gt 500 ] || fail "the screenshot of ./run shows no shell ($lit lit pixels)"'
