# A new player enters level 0: after the zoom-in the start point keeps as many of its men as its
# waiting room holds (worked out here from level 0's waiting-room factors in the level file), and
# the others walk the road to the nearest points with room: one picture catches a man on the road
# between points 0 and 1, a later one a man standing at point 1, the next at the wood mill on point
# 2, and the start point with the men it holds. Escape, World map and Yes, then Exit and Yes end the
# game with code 0 and no "error.log".
source "$(dirname "$0")/lib.sh"

read -r MEN HOLDS <<<"$(level0_start_room "$(dirname "$QUORVIN_EXE")/Data/LevelMap.lvl")"
[ "$HOLDS" -ge 1 ] && [ "$HOLDS" -le 2 ] && [ "$MEN" -ge $(( HOLDS + 2 )) ] ||
    fail "level 0's start point holds $HOLDS of its $MEN men: this run looks for one or two staying and two walking"

# The middles of the men's figures: the start point's places (point 0 at 160, 420) in the order the
# men take them, the way point 1 (320, 400) and the wood mill's side towards the road (point 2).
START_PLACES=("124 410" "131 420")
AT_POINT1="322 386"
AT_MILL="451 298"
# The road from point 0 to point 1, off both ends: a walking man's skin there.
man_on_road() {
    shot || return 1
    local face frame
    face=$(count_colour "$WORK/window.png" 185 385 115 30 "#40FF40" 6%)
    frame=$(count_colour "$WORK/window.png" 185 385 115 30 "#208020" 6%)
    [ $(( face + frame )) -ge 8 ]
}
at_point1() { shot && man_at $AT_POINT1; }
at_mill() { shot && man_at $AT_MILL; }
# The start point shows the men it holds at their places, and nobody at the next place.
start_holds() {
    shot || return 1
    local k
    for (( k = 0; k < HOLDS; ++k )); do man_at ${START_PLACES[$k]} || return 1; done
    [ "$HOLDS" -ge "${#START_PLACES[@]}" ] || ! man_at ${START_PLACES[$HOLDS]}
}

start_x
start_game
wait_window Quorvin
WID=$(game_window Quorvin)
skip_logos || exit 1
make_profile "$WID" Iris || exit 1
step "no main menu after the profile" main_menu_shown "$WID"

enter_level0 || fail "level 0 was not entered"
xdotool mousemove --window "$WID" 400 300
step "no man walks the road from the start point to point 1" man_on_road
cp "$WORK/window.png" "$WORK/on_road.png"
step "no man came to stand at point 1" at_point1
step "no man came to stand at the wood mill" at_mill
step "the start point does not show the $HOLDS men it holds" start_holds
cp "$WORK/window.png" "$WORK/arrived.png"

leave_level_and_exit || fail "the level and the game were not left as a player leaves them"
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
