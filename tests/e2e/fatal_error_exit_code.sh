# A fatal error ends the game with exit code 1 after writing the error log: here a copy of the
# game whose data lacks "sys/constants.xml". The game itself, closed by its window, exits with 0.
source "$(dirname "$0")/lib.sh"

start_x

# The copy finds its data beside itself, as the game does.
mkdir -p "$WORK/bin"
cp "$QUORVIN_EXE" "$WORK/bin/quorvin"
cp -r "$(dirname "$QUORVIN_EXE")/Data" "$WORK/bin/Data"
rm "$WORK/bin/Data/sys/constants.xml"
GAME="$QUORVIN_EXE"
QUORVIN_EXE="$WORK/bin/quorvin" start_game
wait_exit
if [ "$EXIT_CODE" != 1 ]; then
    echo "exit code $EXIT_CODE after a fatal error" >&2
    cat "$WORK/game.log" >&2
    exit 1
fi
if ! grep -q 'File "sys/constants.xml" not found.' "$WORK/cwd/error.log"; then
    echo "the error log does not name the missing file:" >&2
    cat "$WORK/cwd/error.log" >&2 || true
    exit 1
fi
grep -q 'Restart the game please.' "$WORK/cwd/error.log" || { echo "no restart request in the log" >&2; exit 1; }

rm -f "$WORK/cwd/error.log"
QUORVIN_EXE="$GAME" start_game
wait_window Quorvin
"$XCLOSE" Quorvin >/dev/null
wait_exit
expect_exit_zero
