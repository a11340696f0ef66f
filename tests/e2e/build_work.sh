# A new player who owns the wood mill's plan enters level 0 and, as soon as the caravan has brought
# the men, while no man stands at the unbuilt wood mill on point 2, clicks its roof (a quick click: pressed and released at once): the men bring
# its goods from the start point and work on it, and a picture catches two of them at the mill while
# it still shows its unbuilt outline; a later one shows its built picture. Then a road dragged from
# point 1 to point 3 is laid out translucent and built by a man: a later picture shows the finished
# road, opaque, between the two points. Escape, World map and Yes, then Exit and Yes end the game
# with code 0 and no "error.log".
source "$(dirname "$0")/lib.sh"

# The wood mill (point 2 at 480, 300) is drawn 12 above its point; its roof lies above the way
# point's own button. The men who come to it stand at its side towards the road.
MILL_BODY="480 290"
MILL_ROOF="480 272"
MILL_BUILT="128,96,32"
# A man's figure shows about 130 to 150 pixels of the friend's green face there, two about 300.
men_at_mill() {
    count_colour "$WORK/window.png" 420 260 80 70 "#40FF40" 6%
}
mill_built() { colour_near "$(pixel "$WORK/window.png" $MILL_BODY)" "$MILL_BUILT" 14; }
nobody_at_unbuilt_mill() { shot && ! mill_built && [ "$(men_at_mill)" -lt 8 ]; }
two_at_unbuilt_mill() { shot && ! mill_built && [ "$(men_at_mill)" -ge 250 ]; }
built_mill() { shot && mill_built; }
# Point 1 at (320, 400), point 3 at (520, 520): the road's picture at a quarter and at four fifths
# of the way, clear of the tree beside it; translucent while planned, the road's colour once built.
ROAD_COLOUR="192,128,64"
road_at() { colour_near "$(pixel "$WORK/window.png" "$1" "$2")" "$ROAD_COLOUR" 14; }
road_planned() { shot && ! road_at 370 430 && ! road_at 480 496; }
road_finished() { shot && road_at 370 430 && road_at 480 496; }

start_x
# The unbuilt wood mill's plan (product 11), as a shop would sell it.
new_profile_with_plans Tess 11 || fail "the new player with the wood mill's plan was not made"

enter_level0 || fail "level 0 was not entered"
# The men walk from the start point for many seconds before one reaches the mill.
nobody_at_unbuilt_mill || fail "the wood mill is not unbuilt and alone after the zoom-in"
cp "$WORK/window.png" "$WORK/before_click.png"
xdotool mousemove --window "$WID" $MILL_ROOF
sleep 0.3
xdotool click 1
xdotool mousemove --window "$WID" 700 150
step "no two men came to work at the unbuilt wood mill" two_at_unbuilt_mill
cp "$WORK/window.png" "$WORK/at_work.png"
step "the wood mill never showed its built picture" built_mill
cp "$WORK/window.png" "$WORK/built.png"

# The road plan's commit: pressed on point 1, moved to point 3 and released there.
xdotool mousemove --window "$WID" 320 400
sleep 0.2
xdotool mousedown 1
sleep 0.2
move_in_steps 320 400 520 520
sleep 0.3
xdotool mouseup 1
sleep 0.3
xdotool mousemove --window "$WID" 700 150
step "the road from point 1 to point 3 was not laid out under construction" road_planned
step "the road from point 1 to point 3 was never finished" road_finished
cp "$WORK/window.png" "$WORK/road.png"

leave_level_and_exit || fail "the level and the game were not left as a player leaves them"
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
