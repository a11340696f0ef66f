# A new player enters level 0 and, once it has zoomed in, drags a road as the README says: the
# mouse pressed on point 1 and moved halfway to point 3 shows the preview; over point 3 the priced
# plan shows; the release leaves the road under construction between them and the panel's stock
# changed (Money 290 and Wood 18 of the start point's 300 and 20). A drag on open ground to the
# left moves the level. Escape, World map and Yes, the main menu's Exit and Yes end the game with
# code 0 and no "error.log".
source "$(dirname "$0")/lib.sh"

# Point 1 at (320, 400), point 3 at (520, 520); halfway lies (420, 460).
MID1="24x24+358+418"     # around (370, 430), a quarter of the way: only the preview passes there
PLAN="24x24+408+448"     # around the middle of the arc
STOCK="550x22+30+15"
START="60x60+130+390"    # the start point
stock_shown() {
    shot || return 1
    [ "$(count_colour "$WORK/window.png" 30 15 550 22 "#FFFFFF" 10%)" -gt 150 ]
}
crop() { convert "$WORK/window.png" -crop "$1" +repage "$2"; }

start_x
start_game
wait_window Quorvin
WID=$(game_window Quorvin)
skip_logos || exit 1
make_profile "$WID" Rosa || exit 1
step "no main menu after the profile" main_menu_shown "$WID"
enter_level0 || fail "level 0 was not entered"
# The panel comes once the zoom has ended.
step "the panel does not show the stock after the zoom" stock_shown
xdotool mousemove --window "$WID" 700 150
sleep 0.3
shot
crop "$MID1" "$WORK/mid_before.png"
crop "$PLAN" "$WORK/plan_before.png"
crop "$STOCK" "$WORK/stock_before.png"

# The press on point 1 and a move halfway to point 3: the dragged road's preview.
xdotool mousemove --window "$WID" 320 400
sleep 0.2
xdotool mousedown 1
sleep 0.2
move_in_steps 320 400 420 460
step "no preview of the dragged road halfway" area_differs_from "$WORK/mid_before.png" "$MID1"
# On over point 3: the plan along the arc, priced at the cursor.
move_in_steps 420 460 520 520
step "no priced plan over point 3" area_differs_from "$WORK/plan_before.png" "$PLAN"
# The release builds it: the road under construction stays, the stock is taken. (The cursor stays
# a moment: a frame reads one cursor position for all the events it dispatches.)
xdotool mouseup 1
sleep 0.3
xdotool mousemove --window "$WID" 700 150
step "the panel's stock did not change after the release" area_differs_from "$WORK/stock_before.png" "$STOCK"
step "no road under construction between points 1 and 3" area_differs_from "$WORK/plan_before.png" "$PLAN"

# A drag on open ground to the left moves the level.
sleep 0.3
shot
crop "$START" "$WORK/start_before.png"
xdotool mousedown 1
sleep 0.2
move_in_steps 700 150 500 150
sleep 0.2
xdotool mouseup 1
step "the drag on open ground did not move the level" area_differs_from "$WORK/start_before.png" "$START"

leave_level_and_exit || fail "the level and the game were not left as a player leaves them"
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
