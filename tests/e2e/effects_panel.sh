# The demo program's game kit screen, opened by the demo screen's "Game kit" button, and its effects
# panel beside the widget panel, where no level screen runs: a click on the price's button shows its
# flying numbers above the button while they fly (that area differs from the screenshot taken before
# the click), and once they are gone the window is as before; the same for the new product's sparks
# at the effects' point. No error is logged.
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
    if ! wait_until 20 area_differs_from "$WORK/area_before.png" "$area"; then
        echo "nothing of the $name was seen in $area: $differing pixels differ" >&2
        exit 1
    fi
    cp "$WORK/area_now.png" "$WORK/during_$name.png"
    if ! wait_until "$E2E_DEADLINE" window_equals "$WORK/before_$name.png"; then
        echo "the window is not as before once the $name is gone: $differing pixels differ" >&2
        exit 1
    fi
}

# The numbers rise from 20 above the button to 80 above it, side by side.
try_button 150 110 "220x90+70+10" numbers
# The new product's sparks at the effects' point.
try_button 150 195 "80x80+270+155" new_product

"$XCLOSE" Quorvin >/dev/null
wait_exit
expect_exit_zero
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
