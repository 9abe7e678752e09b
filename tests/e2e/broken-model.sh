# A missing or broken "quentle.data": the window still opens and answers,
# the error line names the file, and the program quits cleanly. The program
# is copied into a bin folder of its own, beside an etc folder with the file.
# Usage: broken-model.sh missing|garbage|truncated
source "$(dirname "$0")/e2e.sh"

mkdir -p "$work/install/bin" "$work/install/etc"
cp "$WHORLEX" "$work/install/bin/whorlex"
model=$work/install/etc/quentle.data
case $1 in
missing) ;;
garbage) printf 'this is not a model\n\x01\x02\x03\n' >"$model" ;;
truncated) printf '4\n0 0 0 0 0 1\n1 0 0 0 0 1\n' >"$model" ;;
*) fail "no broken model called $1" ;;
esac

open_display
start_whorlex "$work/install/bin/whorlex"
wait_window
until_true 10 grep -q "$model" "$app_log" || fail "no error line names $model"

# Still answering: fog turns the ground grey.
ground_grey() { shot; [ "$(pixel "$shot" $((content_left + content_width - 3)) $((content_top + 60)))" = "102 102 102" ]; }
view_found() { shot; find_view_top "$shot"; }
until_true 10 view_found || fail "no view below the menu bar"
view_height=$((content_top + content_height - view_top))
option 8
until_true 10 ground_grey || fail "the window does not answer its menus"
quits_cleanly ctrl q
