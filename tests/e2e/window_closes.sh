# The game opens its window, runs until the window's close request, and exits with code 0.
source "$(dirname "$0")/lib.sh"

start_x
start_game
wait_window Quorvin
"$XCLOSE" Quorvin >/dev/null
wait_exit
if [ "$EXIT_CODE" != 0 ]; then
    echo "exit code $EXIT_CODE" >&2
    cat "$WORK/game.log" >&2
    exit 1
fi
