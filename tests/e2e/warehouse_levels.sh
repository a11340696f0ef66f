# A new player opens level 1, whose warehouses stand at their levels: the one beside the road at
# level 1 (its roof with one band), joined to the network and holding 35 of 60; the unbuilt one by
# the start point in its outline; the one away from the roads, not joined, in its grey disabled look.
# Resting on the first shows its tooltip with its fill ratio ("35/60") under its goods; resting on the
# one not joined shows the road's price. The game is left; the test gives the profile the plan of
# the warehouse's level 2 ("Product22") and starts it again: level 1 shows the upgrade button over
# the warehouse; a click on it sends its cost flying off it; the men come with the money and work;
# a later picture shows its level-2 roof (two bands), also after leaving through the world map and
# entering level 1 again. Exit and Yes end the game with code 0 and no "error.log".
source "$(dirname "$0")/lib.sh"

# Level 1 is drawn unscrolled: its points where the level file puts them, buildings 12 above
# them. The warehouse of level 1 on point 2 (392, 338), the unbuilt one on point 0 (181, 359), the
# one not joined on point 7 (782, 445).
WH="392 326"
LEVEL1_ROOF="240,160,48" LEVEL2_ROOF="208,112,16" GREY="128,128,128"
roof_is() { colour_near "$(pixel "$WORK/window.png" 392 312)" "$1" 16; }
# The roof's white bands: one at level 1 (22 to 25 of its 48 rows), a second 7 rows lower at 2.
bands() {
    local n=0
    colour_near "$(pixel "$WORK/window.png" 392 325)" "255,255,255" 16 && n=$(( n + 1 ))
    colour_near "$(pixel "$WORK/window.png" 392 332)" "255,255,255" 16 && n=$(( n + 1 ))
    [ "$n" = "$1" ]
}
outline() { [ "$(count_colour "$WORK/window.png" 153 323 56 48 "#F0C080" 8%)" -ge 60 ]; }
warehouses_shown() {
    shot && roof_is "$LEVEL1_ROOF" && bands 1 && outline && screen_shown 770 440 "$GREY"
}
level2_shown() { shot && roof_is "$LEVEL2_ROOF" && bands 2; }
# The tooltip's panel beside the warehouse, and white text in it.
PANEL="#304860"
tooltip_near() { shot && [ "$(count_colour "$WORK/window.png" "$1" "$2" 260 260 "$PANEL" 6%)" -ge 3000 ]; }
no_tooltip() { shot && [ "$(count_colour "$WORK/window.png" 0 60 800 480 "$PANEL" 6%)" -lt 500 ]; }
white_in() { [ "$(count_colour "$WORK/window.png" "$1" "$2" 260 260 "#FFFFFF" 4%)" -ge "$3" ]; }
rest_at() {
    xdotool mousemove --window "$WID" "$1" "$2"
    xdotool mousemove --window "$WID" "$(( $1 + 1 ))" "$(( $2 + 1 ))"
}
away() { rest_at 700 150; }
# The upgrade button 44 above the warehouse: its blue circle while the step can be ordered.
button_shown() { shot && colour_near "$(pixel "$WORK/window.png" 392 282)" "58,112,192" 20; }
# The money icon of a flying number (its gold rim) somewhere about the warehouse.
cost_flies() { shot && [ "$(count_colour "$WORK/window.png" 272 200 240 160 "#F0C020" 6%)" -ge 20 ]; }
# A man's green skin about the warehouse.
men_at_warehouse() { shot && [ "$(count_colour "$WORK/window.png" 330 290 124 80 "#40FF40" 6%)" -ge 16 ]; }

enter_level1() {
    click_at "$WID" 400 210   # Start
    step "Start did not lead to the world map" world_map
    click_at "$WID" 270 300   # the node of level 1
    wait_zoom_in || fail "the node did not open level 1"
    away
}

start_x
start_game
wait_window Quorvin
WID=$(game_window Quorvin)
skip_logos || exit 1
make_profile "$WID" Wren || exit 1
step "no main menu after the profile" main_menu_shown "$WID"

enter_level1
step "level 1 does not show its warehouses at their levels" warehouses_shown
cp "$WORK/window.png" "$WORK/warehouses.png"
no_tooltip || fail "a tooltip is shown before any hover"
rest_at $WH
step "the warehouse of level 1 shows no tooltip" tooltip_near 232 200
white_in 232 200 40 || fail "the warehouse's tooltip holds no text"
cp "$WORK/window.png" "$WORK/stock_tooltip.png"
away
step "the warehouse's tooltip stays after the cursor left" no_tooltip
rest_at 782 433
step "the warehouse not joined shows no tooltip" tooltip_near 540 200
cp "$WORK/window.png" "$WORK/road_tooltip.png"
away
step "the tooltip of the warehouse not joined stays" no_tooltip
leave_level_and_exit || fail "the level and the game were not left as a player leaves them"
[ -e "$WORK/cwd/error.log" ] && fail "the first run wrote error.log"

# The plan of level 2, as a shop would sell it.
set_profile_value Product22 1 || fail "the profile's plan could not be set"
start_game
wait_window Quorvin
WID=$(game_window Quorvin)
skip_logos || exit 1
step "the second run shows no main menu" main_menu_shown "$WID"
enter_level1
step "level 1 with the plan does not show the warehouse's upgrade button" button_shown
click_at "$WID" 392 282
away
step "the click on the upgrade button sent no cost flying" cost_flies
cp "$WORK/window.png" "$WORK/cost.png"
step "no man came to the warehouse" men_at_warehouse
step "the warehouse does not show its level 2" level2_shown
cp "$WORK/window.png" "$WORK/level2.png"

# Through the world map and back: level 1 continues with the warehouse at level 2.
xdotool windowfocus --sync "$WID"
xdotool key --window "$WID" Escape
step "Escape did not open the game menu" screen_shown 290 120 "232,216,176"
click_at "$WID" 400 315   # World map
step "World map did not ask" screen_shown 250 300 "208,216,232"
click_at "$WID" 330 350   # Yes
wait_zoom_out || fail "Yes did not return to the world map"
click_at "$WID" 270 300   # the node of level 1
wait_zoom_in || fail "the node did not open level 1 again"
away
step "level 1 entered again does not show the warehouse at level 2" level2_shown

leave_level_and_exit || fail "the level and the game were not left as a player leaves them"
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
