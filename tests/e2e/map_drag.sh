# A new player enters level 0 and, once it has zoomed in, drags a road as the README says: the
# mouse pressed on point 1 and moved aside onto open ground shows the preview's tiles from point 1
# to the cursor; moved on over point 3 they follow it, leaving the open ground, and the priced plan
# shows; the release leaves the road under construction between them and the panel's stock changed
# (Money 290 and Wood 18 of the start point's 300 and 20); a builder then lays its tiles from end to
# end and point 3 turns to the player's look. A drag on open ground to the left moves the level, one
# to the right moves it back. Escape, World map and Yes, the main menu's Exit and Yes end the game
# with code 0 and no "error.log".
source "$(dirname "$0")/lib.sh"

# Point 1 at (320, 400), point 3 at (520, 520); halfway lies (420, 460). Aside, on open ground below
# the arc, the cursor rests at (340, 480).
SIDE="24x24+318+428"     # around (330, 440), halfway from point 1 to the cursor aside: open ground
PLAN="24x24+408+448"     # around the middle of the arc
STOCK="550x22+30+15"
START="60x60+130+390"    # the start point
stock_shown() {
    shot || return 1
    [ "$(count_colour "$WORK/window.png" 30 15 550 22 "#FFFFFF" 10%)" -gt 150 ]
}
crop() { convert "$WORK/window.png" -crop "$1" +repage "$2"; }
# The road's opaque tiles over most of the box about a point of the arc (the translucent tiles of
# the preview and of a segment waiting for its builder are not within 4% of them).
tiles_at() { [ "$(count_colour "$WORK/window.png" "$(( $1 - 12 ))" "$(( $2 - 12 ))" 24 24 "#C08040" 4%)" -ge 150 ]; }
road_built() { shot && tiles_at 370 430 && tiles_at 480 496; }
# Point 3's way point (drawn 10 above it) in the player's look: its blue flag.
point3_joined() { [ "$(count_colour "$WORK/window.png" 508 498 24 24 "#2060E0" 8%)" -ge 100 ]; }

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
crop "$SIDE" "$WORK/side_before.png"
point3_joined && fail "point 3 shows the player's look before a road joins it"
crop "$PLAN" "$WORK/plan_before.png"
crop "$STOCK" "$WORK/stock_before.png"

# The press on point 1 and a move aside: the dragged road's tiles run to the cursor.
xdotool mousemove --window "$WID" 320 400
sleep 0.2
xdotool mousedown 1
sleep 0.2
move_in_steps 320 400 340 480
step "no preview of the dragged road aside" area_differs_from "$WORK/side_before.png" "$SIDE"
# On over point 3: the tiles have left the open ground; the plan along the arc, priced at the cursor.
move_in_steps 340 480 520 520
side_left() { ! area_differs_from "$WORK/side_before.png" "$SIDE"; }
step "the preview's tiles did not follow the cursor away from the open ground ($differing)" side_left
step "no priced plan over point 3" area_differs_from "$WORK/plan_before.png" "$PLAN"
# The release builds it: the road under construction stays, the stock is taken. (The cursor stays
# a moment: a frame reads one cursor position for all the events it dispatches.)
xdotool mouseup 1
sleep 0.3
xdotool mousemove --window "$WID" 700 150
step "the panel's stock did not change after the release" area_differs_from "$WORK/stock_before.png" "$STOCK"
step "no road under construction between points 1 and 3" area_differs_from "$WORK/plan_before.png" "$PLAN"
step "no builder laid the road from point 1 to point 3" road_built
point3_joined || fail "point 3 does not show the player's look once the road joins it"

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
# And back: the men at work about the wood mill would otherwise stand where the way out's dialogs
# are looked for.
xdotool mousedown 1
sleep 0.2
move_in_steps 500 150 700 150
sleep 0.2
xdotool mouseup 1
level_back() { ! area_differs_from "$WORK/start_before.png" "$START"; }
step "the drag back did not move the level back" level_back

leave_level_and_exit || fail "the level and the game were not left as a player leaves them"
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
