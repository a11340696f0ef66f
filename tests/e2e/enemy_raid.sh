# A new player opens level 1 from the world map and leaves it alone: the bunker on point 12 sends
# its first man when the level has run for 20 seconds (none shows before); he comes to the wood
# mill's side branch and a picture catches him at work on the road from point 5 to point 4; a
# later picture, once he has left it, shows that road gone while the roads from the start point
# (point 1) over point 3 to the wood mill (point 5) stand. Escape, World map and Yes, then Exit
# and Yes end the game with code 0 and no "error.log".
source "$(dirname "$0")/lib.sh"

# Level 1 is drawn unscrolled: its points where the level file puts them. Point 1 (163, 465), 3
# (341, 462), 5 (558, 466, the wood mill), 4 (522, 366). The enemy's skin, face and frame.
ENEMY_FACE="#FF2020"
ENEMY_FRAME="#801010"
ROAD_COLOUR="192,128,64"
# The enemy's figure in the rectangle (left top width height): his face's and frame's pixels.
enemy_pixels() {
    echo $(( $(count_colour "$WORK/window.png" "$@" "$ENEMY_FACE" 6%) + $(count_colour "$WORK/window.png" "$@" "$ENEMY_FRAME" 6%) ))
}
# The field the level shows below its top bar and above its panel.
no_enemy_in_sight() { shot && [ "$(enemy_pixels 0 60 800 480)" -lt 8 ]; }
# About the road from 5 to 4, clear of the wood mill's picture.
enemy_on_branch() { shot && [ "$(enemy_pixels 505 355 60 80)" -ge 8 ]; }
road_at() { colour_near "$(pixel "$WORK/window.png" "$1" "$2")" "$ROAD_COLOUR" 14; }
# Any of the samples along a road shows it: a man walking there may hide one of them.
road_shown() {
    local x y
    while [ $# -ge 2 ]; do
        x=$1 y=$2
        shift 2
        road_at "$x" "$y" && return 0
    done
    return 1
}
branch_road() { road_shown 531 391 536 404 540 412; }
start_roads() { road_shown 207 464 252 463 297 463 && road_shown 395 463 450 464 495 465; }
branch_cut_and_left() { shot && [ "$(enemy_pixels 505 355 60 80)" -lt 8 ] && ! branch_road && start_roads; }

start_x
start_game
wait_window Quorvin
WID=$(game_window Quorvin)
skip_logos || exit 1
make_profile "$WID" Rhea || exit 1
step "no main menu after the profile" main_menu_shown "$WID"

click_at "$WID" 400 210   # Start
step "Start did not lead to the world map" world_map
click_at "$WID" 270 300   # the node of level 1
wait_zoom_in || fail "the node did not open level 1"
ENTERED=$SECONDS
xdotool mousemove --window "$WID" 700 150
shot
start_roads || fail "the roads from the start point to the wood mill are not shown"
branch_road || fail "the road from the wood mill's point to point 4 is not shown"
# Before 20 seconds of the level nobody of the enemy is about.
while [ $(( SECONDS - ENTERED )) -lt 15 ]; do
    no_enemy_in_sight || fail "an enemy is in sight before the bunker's first task is due"
    sleep 1
done
step "no enemy came to cut the road from point 5 to point 4" enemy_on_branch
[ $(( SECONDS - ENTERED )) -ge 20 ] || fail "the enemy left the bunker before the level had run for 20 seconds"
cp "$WORK/window.png" "$WORK/at_work.png"
step "the road from point 5 to point 4 was not cut, or the enemy stayed on it" branch_cut_and_left
cp "$WORK/window.png" "$WORK/cut.png"

leave_level_and_exit || fail "the level and the game were not left as a player leaves them"
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
