# The game opens its window, runs until the window's close request, exits with code 0 and has
# written its settings to the per-user directory, with nothing in the error log.
source "$(dirname "$0")/lib.sh"

start_x
start_game
wait_window Quorvin
"$XCLOSE" Quorvin >/dev/null
wait_exit
expect_exit_zero
settings_text | grep -q 'width="800"' || { echo "settings not written" >&2; exit 1; }
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
