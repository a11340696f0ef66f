# The demo program's game kit screen, opened by the demo screen's "Game kit" button, and its widget
# panel: the buyable buy button takes its hover frame under the cursor, the not-buyable one keeps
# its disabled frame there until the toggle makes it buyable, and the bomb's pulse, started by its
# button, changes the bomb's picture until "osc_scale_time" has passed, when it looks as before the
# click. Back returns to the demo screen, whose button opens the game kit's screen again.
source "$(dirname "$0")/lib.sh"

start_x
start_demo
wait_window Quorvin
WID=$(game_window Quorvin)

# The game kit screen's backdrop and the widget panel's.
widget_panel() { screen_shown 50 100 "66,95,141" && screen_shown 497 400 "72,84,94"; }

open_game_kit || exit 1
wait_until "$E2E_DEADLINE" widget_panel || { echo "the game kit screen does not show the widget panel" >&2; exit 1; }

# The buy buttons' frames by the colour left of their letter: disabled, normal, hover.
DISABLED="106,106,106" NORMAL="47,125,58" HOVER="208,144,32"
frame_at() { screen_shown "$1" "$2" "$3"; }

# The bomb's square, before anything is pressed.
bomb() { convert "$WORK/window.png" -crop 80x80+535+340 +repage "$WORK/$1.png"; }
shot && bomb before

# The buyable one shows its hover frame under the cursor; the other keeps its disabled frame.
xdotool mousemove --window "$WID" 545 230
xdotool mousemove --window "$WID" 546 231
wait_until "$E2E_DEADLINE" frame_at 515 230 "$HOVER" || { echo "the buyable buy button does not take its hover frame" >&2; exit 1; }
xdotool mousemove --window "$WID" 640 230
xdotool mousemove --window "$WID" 641 231
wait_until "$E2E_DEADLINE" frame_at 515 230 "$NORMAL" || { echo "the buyable buy button stays hovered" >&2; exit 1; }
for _ in 1 2 3 4 5; do
    frame_at 610 230 "$DISABLED" || { echo "the not-buyable buy button leaves its disabled frame under the cursor" >&2; exit 1; }
    sleep 0.2
done
click_at "$WID" 735 230   # the toggle
wait_until "$E2E_DEADLINE" frame_at 610 230 "$NORMAL" || { echo "the toggle does not make the buy button buyable" >&2; exit 1; }
xdotool mousemove --window "$WID" 640 230
xdotool mousemove --window "$WID" 641 231
wait_until "$E2E_DEADLINE" frame_at 610 230 "$HOVER" || { echo "the buy button made buyable does not take its hover frame" >&2; exit 1; }

# The pulse.
same_as_before() {
    shot && bomb now && [ "$(compare -metric AE "$WORK/before.png" "$WORK/now.png" null: 2>&1 || true)" = 0 ]
}
click_at "$WID" 700 380
wait_until "$E2E_DEADLINE" eval '! same_as_before' || { echo "the bomb does not pulse" >&2; exit 1; }
wait_until "$E2E_DEADLINE" same_as_before || { echo "the bomb does not come back to its size" >&2; exit 1; }

# Back returns to the demo screen (its sun), and its button opens the game kit's screen again.
click_at "$WID" 680 560
wait_until "$E2E_DEADLINE" screen_shown 140 330 "240,176,32" || { echo "Back does not return to the demo screen" >&2; exit 1; }
click_at "$WID" 130 40
wait_until "$E2E_DEADLINE" widget_panel || { echo "the game kit screen does not open again" >&2; exit 1; }

"$XCLOSE" Quorvin >/dev/null
wait_exit
expect_exit_zero
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
