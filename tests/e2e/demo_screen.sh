# A new player starts the game, skips the three logos with a key each and sees the demo screen: the
# sun, the panel faded in, the progress bar cut at its value with the lid on the edge, the lit box.
# Closing the window ends the game with code 0.
source "$(dirname "$0")/lib.sh"

start_x
start_game
wait_window Quorvin
WID=$(game_window Quorvin)

shot() { import -window "$WID" "$WORK/window.png" 2>/dev/null; }

# The first logo is up once the middle of the window is no longer black.
logo_up() { shot && [ "$(pixel "$WORK/window.png" 400 260)" != "0,0,0" ]; }
wait_until "$E2E_DEADLINE" logo_up || { echo "no logo was drawn" >&2; exit 1; }

xdotool windowfocus --sync "$WID"
for logo in 1 2 3; do xdotool key --window "$WID" space; done

# Key pixels: the sun, the middle of the panel and its border, the bar left of its value, the lid
# on the cut edge, the backdrop right of it, and the lit face of the box.
sun="" panel="" border="" bar="" lid="" past="" box=""
demo_shown() {
    shot || return 1
    sun=$(pixel "$WORK/window.png" 140 330)
    panel=$(pixel "$WORK/window.png" 560 200)
    border=$(pixel "$WORK/window.png" 401 200)
    bar=$(pixel "$WORK/window.png" 210 480)
    lid=$(pixel "$WORK/window.png" 440 480)
    past=$(pixel "$WORK/window.png" 470 480)
    box=$(pixel "$WORK/window.png" 680 420)
    colour_near "$sun" "240,176,32" 12 && colour_near "$panel" "208,216,232" 12 && colour_near "$border" "80,96,112" 12 &&
        colour_near "$bar" "52,194,66" 16 && colour_near "$lid" "255,255,255" 12 && ! colour_near "$past" "$bar" 60 &&
        colour_near "$box" "195,132,90" 16
}
if ! wait_until "$E2E_DEADLINE" demo_shown; then
    echo "the demo screen is not shown: sun $sun, panel $panel, border $border, bar $bar, lid $lid, past the bar $past," \
        "box $box" >&2
    cat "$WORK/game.log" >&2 || true
    exit 1
fi

"$XCLOSE" Quorvin >/dev/null
wait_exit
expect_exit_zero
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
