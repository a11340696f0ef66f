# Without a display to open the game does not run on unseen: it ends with exit code 1 at once and
# its error log says that no display could be opened.
source "$(dirname "$0")/lib.sh"

unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
start_game
wait_exit
if [ "$EXIT_CODE" != 1 ]; then
    echo "exit code $EXIT_CODE without a display" >&2
    cat "$WORK/game.log" >&2
    exit 1
fi
if ! grep -q "no display could be opened" "$WORK/cwd/error.log"; then
    echo "the error log does not say that there is no display:" >&2
    cat "$WORK/cwd/error.log" >&2 || true
    exit 1
fi
