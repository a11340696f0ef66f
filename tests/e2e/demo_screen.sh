# The demo program opens on the demo screen: the sun, the panel faded in, the progress bar cut at
# its value with the lid on the edge, the lit box, its texts in glyph mode.
# Closing the window ends the program with code 0.
source "$(dirname "$0")/lib.sh"

start_x
# DEMO_TEXT_TEXTURES=1 runs the program with every text line a text texture: a copy of the sample
# constants in the per-user directory, which the data lookup finds first.
if [ "${DEMO_TEXT_TEXTURES:-0}" = 1 ]; then
    mkdir -p "$WORK/home/.local/share/Quorvin/sys"
    sed 's/TTFUsage="0"/TTFUsage="1"/' "$(dirname "$QUORVIN_EXE")/Data/sys/constants.xml" \
        >"$WORK/home/.local/share/Quorvin/sys/constants.xml"
fi
start_demo
wait_window Quorvin
WID=$(game_window Quorvin)

# Key pixels: the sun, the middle of the panel and its border, the bar left of its value, the lid
# on the cut edge, the backdrop right of it, the lit face of the box, and the texts.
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
        colour_near "$box" "195,132,90" 16 && texts_shown
}
# The texts: the yellow title and price, the white line starting at x 24 and the one ending at
# x 776, with nothing of their colour beyond their ends.
title=0 price=0 starts=0 before=0 ends=0 after=0
texts_shown() {
    title=$(count_colour "$WORK/window.png" 300 20 200 42 '#FFFF40' 20%)
    price=$(count_colour "$WORK/window.png" 340 515 120 31 '#FFFF40' 20%)
    starts=$(count_colour "$WORK/window.png" 24 570 176 22 '#FFFFFF' 15%)
    before=$(count_colour "$WORK/window.png" 0 570 22 22 '#FFFFFF' 15%)
    ends=$(count_colour "$WORK/window.png" 600 570 176 22 '#FFFFFF' 15%)
    after=$(count_colour "$WORK/window.png" 779 570 21 22 '#FFFFFF' 15%)
    [ "$title" -gt 40 ] && [ "$price" -gt 20 ] && [ "$starts" -gt 20 ] && [ "$before" -eq 0 ] && [ "$ends" -gt 20 ] &&
        [ "$after" -eq 0 ]
}
if ! wait_until "$E2E_DEADLINE" demo_shown; then
    echo "the demo screen is not shown: sun $sun, panel $panel, border $border, bar $bar, lid $lid, past the bar $past," \
        "box $box; text pixels: title $title, price $price, align 1 $starts (before it $before)," \
        "align 2 $ends (after it $after)" >&2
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
