# A new player enters level 0: of the start point's three men the one its waiting room holds stays
# beside it and the two others walk the road to point 1 and to the wood mill, where each waits; the
# control panel shows the level's stock (white text on its strip) and the men against their limit.
# A click on the panel's buy button buys a fourth man, who stays beside the start point (no point
# has room for him), and the stock and the men count change. Escape, World map and Yes return to the world map; its main-menu button, Exit
# and Yes end the game with code 0 and no "error.log".
source "$(dirname "$0")/lib.sh"

# The men's figures (the middle of each one's body) where the waiting rooms put them: one beside
# the start point on point 0 (160, 420), one at point 1 (320, 400), one at the wood mill's side
# towards the road, and where the bought one stands beside the start point.
three_men() { shot && man_at 124 410 && man_at 322 386 && man_at 451 298; }
fourth_man() { shot && three_men && man_at 131 420; }
STOCK="550x22+30+15" MEN="60x20+190+44"
# The stock line's text: many white pixels on the strip.
stock_shown() {
    shot || return 1
    [ "$(count_colour "$WORK/window.png" 30 15 550 22 "#FFFFFF" 10%)" -gt 150 ]
}

start_x
start_game
wait_window Quorvin
WID=$(game_window Quorvin)
skip_logos || exit 1
make_profile "$WID" Iris || exit 1
step "no main menu after the profile" main_menu_shown "$WID"

click_at "$WID" 400 210   # Start
step "Start did not lead to the world map" world_map
click_at "$WID" 140 420   # the node of level 0
xdotool mousemove --window "$WID" 400 300
step "the node did not open level 0" level_screen   # its zoom-in over
step "level 0 does not show its three men where the waiting rooms put them" three_men
step "the panel does not show the stock" stock_shown
man_at 131 420 && fail "a fourth man stands at the start point before one was bought"
cp "$WORK/window.png" "$WORK/before.png"
convert "$WORK/before.png" -crop "$STOCK" +repage "$WORK/stock_before.png"
convert "$WORK/before.png" -crop "$MEN" +repage "$WORK/men_before.png"

click_at "$WID" 520 54    # the buy button
step "the buy button did not bring a fourth man" fourth_man
step "the stock did not change after the purchase" area_differs_from "$WORK/stock_before.png" "$STOCK"
step "the men count did not change after the purchase" area_differs_from "$WORK/men_before.png" "$MEN"
xdotool mousemove --window "$WID" 400 300

# Escape, World map and Yes, then Exit and Yes: exit code 0.
leave_level_and_exit || fail "the level and the game were not left as a player leaves them"
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
