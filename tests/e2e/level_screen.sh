# A new player enters level 0 and looks at it: deep water above the row of land tiles, the road
# from the start point, the unbuilt wood mill, way point 1 in the player's look (joined to the start
# point by road) and way point 3 in the neutral look. Resting the cursor at the right edge scrolls
# the map to its end: the fence place's way points 5 and 6 and the bridge come into view, every
# one of them as far left of its point as the map's end lies beyond the screen (800), and the
# first screen's objects are gone. Escape, World map and Yes return to the world map; its main-menu
# button, Exit and Yes end the game with code 0 and no "error.log".
source "$(dirname "$0")/lib.sh"

# All the pixels given as "x y r,g,b" triples in one fresh screenshot.
all_shown() {
    shot || return 1
    while [ $# -ge 3 ]; do
        colour_near "$(pixel "$WORK/window.png" "$1" "$2")" "$3" 14 || return 1
        shift 3
    done
}
rest_at() {
    xdotool mousemove --window "$WID" "$1" "$2"
    xdotool mousemove --window "$WID" "$(( $1 + 1 ))" "$(( $2 + 1 ))"
}

start_x
# The unbuilt wood mill shows its pale outline only while its first step is allowed: the player
# owns its plan (product 11), as a shop would sell it.
new_profile_with_plans Iris 11 || { echo "the new player with the wood mill's plan was not made" >&2; exit 1; }

WATER="26,74,138" GRASS="90,154,58" ROAD="192,128,64"
PLAYER="32,96,224" NEUTRAL="200,200,200" TRUNK="106,68,36"
# The first screen of level 0, the map at its left end: deep water at the top, grass under the
# points, the road 0-1 beside point 1, the wood mill's outline on point 2, way point 1 (320, 400)
# in the player's look and way point 3 (520, 520) in the neutral one (each way point drawn 6 left
# of and 10 above its point), the tree's trunk (400, 500).
first_screen() {
    all_shown 300 130 "$WATER" 600 470 "$GRASS" 240 405 "$ROAD" 316 386 "$PLAYER" \
        514 510 "$NEUTRAL" 400 500 "$TRUNK" && wood_mill_outline
}
click_at "$WID" 400 210   # Start
step "Start did not lead to the world map" world_map
click_at "$WID" 140 420   # the node of level 0
rest_at 400 300
step "the node did not open level 0" level_screen   # its zoom-in over
step "level 0 does not show its water, land, road, wood mill and way points" first_screen
cp "$WORK/window.png" "$WORK/level0.png"

# The map's end: everything 800 further left. Way point 5 (900, 380) drawn at 94, 370 and way
# point 6 (1100, 420) at 294, 410, both neutral, as way point 3 is drawn 6 left of and 10 above its
# point; the bridge on point 7 (1380, 420) covers the grass at 580, 410; where way point 1 stood
# lies grass, and the wood mill has gone from the water's edge.
at_the_end() {
    all_shown 94 370 "$NEUTRAL" 294 410 "$NEUTRAL" 600 470 "$GRASS" 316 386 "$GRASS" 300 130 "$WATER" || return 1
    ! colour_near "$(pixel "$WORK/window.png" 580 410)" "$GRASS" 14 && ! wood_mill_outline
}
rest_at 798 300
step "resting at the right edge did not move the level 800 to the left" at_the_end
cp "$WORK/window.png" "$WORK/level0_end.png"
rest_at 400 300

# Escape, World map and Yes, then Exit and Yes: exit code 0.
leave_level_and_exit || fail "the level and the game were not left as a player leaves them"
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
