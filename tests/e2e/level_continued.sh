# A level left before its end continues where it stopped, also after the game was started again: a
# new player enters level 0, buys a man at the panel's buy button and leaves through Escape, World
# map and Yes; level 0 entered again shows the four men and the stock after the purchase (Money
# 250); the game is left with Exit and Yes, started again on the same profile, and level 0 still
# shows four men. Exit code 0 and no "error.log".
source "$(dirname "$0")/lib.sh"

# The men's figures (the middle of each one's body) where the waiting rooms put them: the
# caravan's three (one beside the start point on point 0 at 160, 420, one at point 1 at 320, 400,
# one at the wood mill's side towards the road) and the fourth beside the start point. A level
# entered again sets each man up at his point afresh: the man of point 1 right of it, the mill's on
# its ellipse on the side he faces away from.
three_men() { shot && man_at 124 410 && man_at 322 386 && man_at 451 298; }
four_men() { three_men && man_at 131 420; }
four_men_again() { shot && man_at 124 410 && man_at 131 420 && man_at 350 386 && man_at 444 290; }
STOCK="550x22+30+15"
same_stock() { ! area_differs_from "$WORK/stock_bought.png" "$STOCK"; }

start_x
start_game
wait_window Quorvin
WID=$(game_window Quorvin)
skip_logos || exit 1
make_profile "$WID" Iris || exit 1
step "no main menu after the profile" main_menu_shown "$WID"

enter_level0 || fail "level 0 was not entered"
xdotool mousemove --window "$WID" 400 300
step "level 0 does not show its three men where the waiting rooms put them" three_men
man_at 131 420 && fail "a fourth man stands at the start point before one was bought"
click_at "$WID" 520 54    # the buy button
xdotool mousemove --window "$WID" 400 300
step "the buy button did not bring a fourth man" four_men
sleep 0.5
shot || fail "no picture of the level"
convert "$WORK/window.png" -crop "$STOCK" +repage "$WORK/stock_bought.png"

# Escape, World map and Yes: the level's state is saved; the level entered again continues.
xdotool windowfocus --sync "$WID"
xdotool key --window "$WID" Escape
step "Escape did not open the game menu" screen_shown 290 120 "232,216,176"
click_at "$WID" 400 315   # World map
step "World map did not ask" screen_shown 250 300 "208,216,232"
click_at "$WID" 330 350   # Yes
wait_zoom_out || fail "Yes did not return to the world map"
click_at "$WID" 140 420   # the node of level 0
wait_zoom_in || fail "the node did not open level 0 again"
xdotool mousemove --window "$WID" 400 300
step "level 0 entered again does not show the four men" four_men_again
step "level 0 entered again does not show the stock after the purchase" same_stock

# Exit and Yes, then the game again on the same profile.
leave_level_and_exit || fail "the level and the game were not left as a player leaves them"
[ -e "$WORK/cwd/error.log" ] && fail "the first run wrote error.log"
start_game
wait_window Quorvin
WID=$(game_window Quorvin)
skip_logos || exit 1
step "the second run shows no main menu" main_menu_shown "$WID"
enter_level0 || fail "level 0 was not entered in the second run"
xdotool mousemove --window "$WID" 400 300
step "level 0 in the second run does not show the four men" four_men_again
step "level 0 in the second run does not show the stock after the purchase" same_stock
leave_level_and_exit || fail "the second run was not left as a player leaves it"
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
