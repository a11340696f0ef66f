# A new player enters level 0 and looks at its row of level objects: the warehouse and the start
# point in their own colours, the idol not joined to the player's network in its grey disabled
# look; resting on the warehouse shows its tooltip panel after the wait; resting at the right edge
# scrolls the map to its end, every object moved 800 to the left; leaving through Escape, World map
# and Yes and entering again shows the row as the first time.
source "$(dirname "$0")/lib.sh"

start_x
start_game
wait_window Quorvin
WID=$(game_window Quorvin)
skip_logos || exit 1
make_profile "$WID" Cleo || exit 1
wait_until "$E2E_DEADLINE" main_menu_shown "$WID" || { echo "no main menu after the profile" >&2; exit 1; }

fail() { echo "$1" >&2; exit 1; }
rest_at() {
    xdotool mousemove --window "$WID" "$1" "$2"
    xdotool mousemove --window "$WID" "$(( $1 + 1 ))" "$(( $2 + 1 ))"
}
# The objects stand at y = 36, buildings drawn 12 higher: the warehouse at x = 150, the start
# point at 90, the idol at 210 (not connected: grey, its cross aside).
WAREHOUSE="224,128,0" START="0,224,224" GREY="128,128,128"
row_shown() { screen_shown 135 30 "$WAREHOUSE" && screen_shown 80 30 "$START" && screen_shown 202 46 "$GREY"; }

click_at "$WID" 400 210   # Start
wait_until "$E2E_DEADLINE" world_map || fail "Start did not lead to the world map"
click_at "$WID" 140 420   # the node of level 0
wait_until "$E2E_DEADLINE" row_shown || fail "level 0 does not show its row of objects"

# The warehouse's tooltip opens down and right of it, toward the screen centre.
PANEL="48,72,96"
screen_shown 215 147 "$PANEL" && fail "a tooltip is shown before any hover"
rest_at 135 30
wait_until "$E2E_DEADLINE" screen_shown 215 147 "$PANEL" || fail "the warehouse shows no tooltip"
rest_at 400 590
wait_until "$E2E_DEADLINE" eval '! screen_shown 215 147 "$PANEL"' || fail "the tooltip stays after the cursor left"

# At the right edge the map scrolls to its end (800 further): the stone mill from 1090 stands at 290
# and the shop from 1298 at 498, both connected, in their colours. The row's roads, which join no
# way points, are not shown.
STONE="160,160,192" SHOP="255,96,192"
scrolled() { screen_shown 290 30 "$STONE" && screen_shown 498 30 "$SHOP"; }
rest_at 798 300
wait_until "$E2E_DEADLINE" scrolled || fail "the objects did not all move left by the map's scroll"
rest_at 400 300

xdotool windowfocus --sync "$WID"
xdotool key --window "$WID" Escape
wait_until "$E2E_DEADLINE" screen_shown 290 120 "232,216,176" || fail "Escape did not open the game menu"
click_at "$WID" 400 315   # World map
wait_until "$E2E_DEADLINE" screen_shown 250 300 "208,216,232" || fail "World map did not ask"
click_at "$WID" 330 350   # Yes
wait_until "$E2E_DEADLINE" world_map || fail "World map and Yes did not lead to the world map"
click_at "$WID" 140 420
wait_until "$E2E_DEADLINE" row_shown || fail "level 0 entered again does not show its row"

"$XCLOSE" Quorvin >/dev/null
wait_exit
expect_exit_zero
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
