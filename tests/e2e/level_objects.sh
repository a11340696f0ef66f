# A new player enters level 0 and looks at the objects the factory made from its level file: the
# start point in its own colour and the unbuilt wood mill in its pale outline, both joined to the
# player's network, the warehouse, not joined, in its grey disabled look; resting on the start point
# shows its tooltip panel after the wait, and it goes when the cursor leaves. Leaving through Escape, World map and
# Yes and entering again shows the objects as the first time, without a tooltip. No error is
# logged.
source "$(dirname "$0")/lib.sh"

start_x
# The unbuilt wood mill shows its pale outline only while its first step is allowed: the player
# owns its plan (product 11), as a shop would sell it.
new_profile_with_plans Cleo 11 || { echo "the new player with the wood mill's plan was not made" >&2; exit 1; }

fail() { echo "$1" >&2; exit 1; }
rest_at() {
    xdotool mousemove --window "$WID" "$1" "$2"
    xdotool mousemove --window "$WID" "$(( $1 + 1 ))" "$(( $2 + 1 ))"
}
# Buildings are drawn 12 above their points: the start point on point 0 (160, 420), the wood mill
# on point 2 (480, 300), the warehouse on point 4 (700, 420).
START="0,224,224" GREY="125,125,125"
objects_shown() { screen_shown 160 408 "$START" && wood_mill_outline && screen_shown 700 410 "$GREY"; }
# The start point's tooltip opens up and right of it, toward the screen centre.
PANEL="48,72,96"
no_tooltip() { ! screen_shown 225 330 "$PANEL"; }

click_at "$WID" 400 210   # Start
wait_until "$E2E_DEADLINE" world_map || fail "Start did not lead to the world map"
click_at "$WID" 140 420   # the node of level 0
rest_at 400 590
wait_zoom_in || fail "the node did not open level 0"
wait_until "$E2E_DEADLINE" objects_shown || fail "level 0 does not show its start point, wood mill and grey warehouse"
no_tooltip || fail "a tooltip is shown before any hover"
rest_at 160 408
wait_until "$E2E_DEADLINE" screen_shown 225 330 "$PANEL" || fail "the start point shows no tooltip"
rest_at 400 590
wait_until "$E2E_DEADLINE" no_tooltip || fail "the tooltip stays after the cursor left"

xdotool windowfocus --sync "$WID"
xdotool key --window "$WID" Escape
wait_until "$E2E_DEADLINE" screen_shown 290 120 "232,216,176" || fail "Escape did not open the game menu"
click_at "$WID" 400 315   # World map
wait_until "$E2E_DEADLINE" screen_shown 250 300 "208,216,232" || fail "World map did not ask"
click_at "$WID" 330 350   # Yes
wait_zoom_out || fail "World map and Yes did not lead to the world map"
click_at "$WID" 140 420
rest_at 400 590
wait_zoom_in || fail "the node did not open level 0 again"
wait_until "$E2E_DEADLINE" objects_shown || fail "level 0 entered again does not show its objects as the first time"
no_tooltip || fail "level 0 entered again shows a tooltip"

"$XCLOSE" Quorvin >/dev/null
wait_exit
expect_exit_zero
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
