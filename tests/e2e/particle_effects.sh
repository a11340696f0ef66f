# The demo program's game kit screen, opened by the demo screen's "Game kit" button, and its effects
# panel's sparks and award burst: a click on the award button shows the burst in a screenshot 0.5 s
# later (the burst's area differs from the screenshot taken before the click), and once the burst
# and its particles are over the window is as before; the same for the sparks over their button. No
# error is logged.
source "$(dirname "$0")/lib.sh"

start_x
start_demo
wait_window Quorvin
WID=$(game_window Quorvin)

# The panel's backdrop left of the progress bar.
effects_panel() { screen_shown 90 505 "44,38,30"; }

open_game_kit || exit 1
wait_until "$E2E_DEADLINE" effects_panel || { echo "the game kit screen shows no effects panel" >&2; exit 1; }

# Tries one button: x and y of the button, the area its effect shows in, a name for the messages.
try_button() {
    local x="$1" y="$2" area="$3" name="$4"
    xdotool mousemove --window "$WID" "$x" "$y"
    xdotool mousemove --window "$WID" $((x + 2)) $((y + 1))
    # The button's hover look at its left end, then the picture before the click.
    wait_until "$E2E_DEADLINE" screen_shown $((x - 64)) "$y" "160,138,48" || { echo "the $name button takes no hover look" >&2; exit 1; }
    sleep 0.5
    shot && cp "$WORK/window.png" "$WORK/before_$name.png"
    convert "$WORK/before_$name.png" -crop "$area" +repage "$WORK/area_before.png"
    xdotool click 1
    sleep 0.5
    # The effect lasts longer than a second: the first screenshot, or one soon after it, shows it.
    if ! wait_until 2 area_differs_from "$WORK/area_before.png" "$area"; then
        echo "nothing of the $name was seen in $area: $differing pixels differ" >&2
        exit 1
    fi
    cp "$WORK/area_now.png" "$WORK/during_$name.png"
    if ! wait_until "$E2E_DEADLINE" window_equals "$WORK/before_$name.png"; then
        echo "the window is not as before once the $name is over: $differing pixels differ" >&2
        exit 1
    fi
}

# The comets fly up to 170 above the award point (300, 236) and as far to each side.
try_button 300 250 "360x200+120+50" award_burst
# The sparks run from the button's centre to its border.
try_button 300 120 "170x56+215+92" sparks

"$XCLOSE" Quorvin >/dev/null
wait_exit
expect_exit_zero
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
