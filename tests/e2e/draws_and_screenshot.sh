# The game draws its first screen (the logo in the middle of the window on the black back colour),
# presents no faster than the display refreshes, and PrintScreen saves the frame as a DDS file in
# the per-user directory.
source "$(dirname "$0")/lib.sh"

start_x
start_game
wait_window Quorvin
WID=$(game_window Quorvin)

# The colour of one pixel of an image file as "r,g,b" (0 to 255).
pixel() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 \
        -format '%[fx:int(255*r+0.5)],%[fx:int(255*g+0.5)],%[fx:int(255*b+0.5)]' info:
}

# The logo fades in: take pictures of the window until its middle is no longer black.
logo_drawn() {
    import -window "$WID" "$WORK/window.png" 2>/dev/null || return 1
    centre=$(pixel "$WORK/window.png" 400 260)
    corner=$(pixel "$WORK/window.png" 5 595)
    [ "$centre" != "0,0,0" ]
}
centre="" corner=""
wait_until "$E2E_DEADLINE" logo_drawn || true
if [ "$corner" != "0,0,0" ] || [ "$centre" = "0,0,0" ]; then
    echo "the logo is not drawn: centre $centre, corner $corner" >&2
    exit 1
fi

# Not spinning: over two seconds the game uses well under two cores' worth of time (the software
# GL renderer and the sanitizers cost what they cost, but not a busy loop).
ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat"; }
before=$(ticks)
sleep 2
used=$(( $(ticks) - before ))
hz=$(getconf CLK_TCK)
if [ "$used" -gt $(( 2 * 2 * hz * 9 / 10 )) ]; then
    echo "the game used $used ticks of $hz per second in 2 seconds" >&2
    exit 1
fi

xdotool windowfocus --sync "$WID"
xdotool key Print
shot=""
screenshot_written() {
    shot=$(find "$XDG_DATA_HOME/Quorvin" -maxdepth 1 -name '*.dds' -size +0 | head -n1)
    [ -n "$shot" ]
}
wait_until "$E2E_DEADLINE" screenshot_written || true
if [ -z "$shot" ]; then
    echo "no screenshot was written" >&2
    ls -la "$XDG_DATA_HOME/Quorvin" >&2 || true
    exit 1
fi
if ! basename "$shot" | grep -Eq '^[0-9]{2}-[0-9]{2}-[0-9]{4}-[0-9]{2}-[0-9]{2}\.dds$'; then
    echo "the screenshot is named $shot" >&2
    exit 1
fi
[ "$(identify -format '%wx%h' "$shot")" = "800x600" ] || { echo "the screenshot is not 800 x 600" >&2; exit 1; }
[ "$(pixel "$shot" 400 260)" != "0,0,0" ] || { echo "the screenshot does not show the logo" >&2; exit 1; }

"$XCLOSE" Quorvin >/dev/null
wait_exit
expect_exit_zero
