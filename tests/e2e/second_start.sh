# A second start while the game runs exits with code 0 at once, creates no file, and makes the
# first game's window shown again (here: mapped again after it was unmapped).
source "$(dirname "$0")/lib.sh"

start_x
start_game
wait_window Quorvin
WID=$(game_window Quorvin)
xdotool windowunmap --sync "$WID"

files_now() { find "$WORK/home" "$WORK/run" "$WORK/cwd" -print | sort; }
# The first game may still be starting its services (sound makes its runtime files after the window
# is up): wait until what it has made stays the same for a moment.
before=$(files_now)
stable_since=$SECONDS
end=$(( SECONDS + E2E_DEADLINE ))
while [ $(( SECONDS - stable_since )) -lt 2 ] && [ "$SECONDS" -lt "$end" ]; do
    sleep 0.2
    now=$(files_now)
    if [ "$now" != "$before" ]; then before=$now; stable_since=$SECONDS; fi
done
run_second_start
if [ "$SECOND_EXIT_CODE" != 0 ]; then
    echo "second start: exit code $SECOND_EXIT_CODE" >&2
    cat "$WORK/second.log" >&2
    exit 1
fi
after=$(files_now)
if [ "$before" != "$after" ]; then
    echo "the second start created files:" >&2
    diff <(echo "$before") <(echo "$after") >&2 || true
    exit 1
fi

window_viewable() { xwininfo -id "$WID" | grep -q 'IsViewable'; }
if ! wait_until "$E2E_DEADLINE" window_viewable; then
    echo "the first window was not shown again" >&2
    exit 1
fi

"$XCLOSE" Quorvin >/dev/null
wait_exit
expect_exit_zero
