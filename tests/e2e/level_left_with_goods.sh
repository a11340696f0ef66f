# A level left while goods are on their way leaves nothing of them behind: a new player who owns
# the wood mill's plan enters level 0, and once the caravan's men stand at their places a picture
# of the control panel's stock is taken; a click on the unbuilt wood mill orders its goods, which the
# panel no longer counts while they are set aside; at once Escape, World map and Yes leave the
# level. Level 0 entered again continues its saved state: the three men stand at their points and
# the panel shows the stock of the first picture. Exit and Yes end the game with code 0 and no
# "error.log".
source "$(dirname "$0")/lib.sh"

# The caravan's three men where the waiting rooms put them (beside the start point on point 0, at
# point 1, at the wood mill's side towards the road), and where a level entered again sets them up
# at the same points afresh: the man of point 1 right of it, the mill's on its ellipse.
three_men() { shot && man_at 124 410 && man_at 322 386 && man_at 451 298; }
three_men_again() { shot && man_at 124 410 && man_at 350 386 && man_at 444 290; }
# The panel's stock line: money, food, wood, stone and iron.
STOCK="550x22+30+15"
goods_set_aside() { area_differs_from "$WORK/stock_before.png" "$STOCK"; }
same_stock() { ! area_differs_from "$WORK/stock_before.png" "$STOCK"; }
# The wood mill's roof, above the button of its way point (point 2 at 480, 300).
MILL_ROOF="480 272"

start_x
# The unbuilt wood mill's plan (product 11), as a shop would sell it.
new_profile_with_plans Vera 11 || fail "the new player with the wood mill's plan was not made"

enter_level0 || fail "level 0 was not entered"
xdotool mousemove --window "$WID" 700 150
step "level 0 does not show its three men where the waiting rooms put them" three_men
convert "$WORK/window.png" -crop "$STOCK" +repage "$WORK/stock_before.png"
cp "$WORK/window.png" "$WORK/before.png"

# The mill's goods ordered: the panel counts them no longer while they are locked for the men.
click_at "$WID" $MILL_ROOF
xdotool mousemove --window "$WID" 700 150
step "the click on the unbuilt wood mill set no goods aside" goods_set_aside

# At once, while the men are on their way: Escape, World map and Yes.
xdotool windowfocus --sync "$WID"
xdotool key --window "$WID" Escape
step "Escape did not open the game menu" screen_shown 290 120 "232,216,176"
click_at "$WID" 400 315   # World map
step "World map did not ask" screen_shown 250 300 "208,216,232"
click_at "$WID" 330 350   # Yes
wait_zoom_out || fail "Yes did not return to the world map"

# Level 0 again, continuing its saved state.
click_at "$WID" 140 420   # the node of level 0
wait_zoom_in || fail "the node did not open level 0 again"
xdotool mousemove --window "$WID" 700 150
step "level 0 entered again does not show the three men standing at their points" three_men_again
step "level 0 entered again does not show the stock of the first picture" same_stock
cp "$WORK/window.png" "$WORK/again.png"

leave_level_and_exit || fail "the level and the game were not left as a player leaves them"
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
