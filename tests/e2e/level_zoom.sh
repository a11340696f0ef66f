# A new player enters level 0 and sees it zoom in from its node: 0.3 s after the click its pictures
# stand gathered small around the node (left of the node's former place, where the world map alone
# showed its backdrop) with the world map's backdrop all around them; once the zoom has ended the
# whole level shows (deep water, grass, the control panel). Escape, World map and Yes zoom back out
# to the world map, whose caption then lists level 0. Level 0 again, then the game menu's Main menu
# and Yes, Exit and Yes: exit code 0, no "error.log", and the save file holds level 0's record.
source "$(dirname "$0")/lib.sh"

# How many pixels of the area ("WxH+X+Y") of the two pictures differ.
area_difference() {
    convert "$1" -crop "$3" +repage "$WORK/a.png"
    convert "$2" -crop "$3" +repage "$WORK/b.png"
    compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 | cut -d' ' -f1 || true
}

start_x
start_game
wait_window Quorvin
WID=$(game_window Quorvin)
skip_logos || exit 1
make_profile "$WID" Nora || exit 1
step "no main menu after the profile" main_menu_shown "$WID"
click_at "$WID" 400 210   # Start
step "Start did not lead to the world map" world_map_ready
sleep 0.5
shot
cp "$WORK/window.png" "$WORK/world.png"

# The node of level 0 (140, 420), then a picture 0.3 s later. The miniature of factor 0.3 covers
# 20..260 × 330..510; left of the node, 30..100 × 380..480, only the backdrop showed before. The
# band across the top holds no node and no caption: the world map alone.
click_at "$WID" 140 420
sleep 0.3
# On a busy machine the click may take longer to arrive: the first picture that shows the miniature,
# which stays small for its first seconds.
miniature_shown() {
    shot && cp "$WORK/window.png" "$WORK/zoom_start.png" &&
        near=$(area_difference "$WORK/world.png" "$WORK/zoom_start.png" 70x100+30+380) && [ "${near:-0}" -gt 100 ]
}
step "after the click no level picture stands beside the node" miniature_shown
far=$(area_difference "$WORK/world.png" "$WORK/zoom_start.png" 800x140+0+60)
[ "${far:-1}" = 0 ] || fail "the world map is not all around the miniature ($far pixels changed)"
level_screen && fail "the level was whole at once, without its zoom"
colour_near "$(pixel "$WORK/zoom_start.png" 700 500)" "$(pixel "$WORK/world.png" 700 500)" 4 ||
    fail "the world map's backdrop is not shown right of the miniature"

# The whole level once the zoom has ended: deep water, the grass of a land tile, and the panel.
whole_level() {
    level_screen && colour_near "$(pixel "$WORK/window.png" 300 130)" "26,74,138" 14 &&
        colour_near "$(pixel "$WORK/window.png" 600 470)" "90,154,58" 14
}
step "the zoom did not end on the whole level" whole_level
cp "$WORK/window.png" "$WORK/level.png"

# Back through the zoom-out: the world map with its interface, its caption listing level 0.
xdotool windowfocus --sync "$WID"
xdotool key --window "$WID" Escape
step "Escape did not open the game menu" screen_shown 290 120 "232,216,176"
click_at "$WID" 400 315   # World map
step "World map did not ask" screen_shown 250 300 "208,216,232"
click_at "$WID" 330 350   # Yes
step "the zoom-out did not end on the world map" world_map_ready
cp "$WORK/window.png" "$WORK/world_after.png"
caption=$(area_difference "$WORK/world.png" "$WORK/world_after.png" 200x40+300+20)
[ "${caption:-0}" -gt 20 ] 2>/dev/null || fail "the world map's caption does not list level 0"

# Level 0 again; its game menu's Main menu and Yes, then Exit and Yes.
click_at "$WID" 140 420
step "level 0 entered again did not zoom in" whole_level
xdotool windowfocus --sync "$WID"
xdotool key --window "$WID" Escape
step "Escape did not open the game menu again" screen_shown 290 120 "232,216,176"
click_at "$WID" 400 205   # Main menu
step "Main menu did not ask" screen_shown 250 300 "208,216,232"
click_at "$WID" 330 350   # Yes
step "Yes did not lead to the main menu" main_menu_shown "$WID"
click_at "$WID" 400 485   # Exit
step "Exit did not ask" screen_shown 250 300 "232,216,176"
for x in 160 180 200 220 240 260 280 300 310; do
    xdotool mousemove --window "$WID" "$x" 360
    sleep 0.05
done
sleep 0.3
xdotool click 1
wait_exit
expect_exit_zero
[ -e "$WORK/cwd/error.log" ] && fail "the game wrote error.log"

# The save file: after 16 award records of 24 bytes, 244 bytes of tips and 34 products, one level
# record, level 0's, its head the level as left (not finished, one bridge, previous level -1).
save="$WORK/home/.local/share/Quorvin/profiles/00000001.save"
[ -s "$save" ] || fail "no save file"
int_at() { od -A n -t d4 -j "$1" -N 4 "$save" | tr -d ' '; }
levels=$(int_at 772) id=$(int_at 776) bridges=$(int_at 786) previous=$(int_at 794)
if [ "$levels" != 1 ] || [ "$id" != 0 ] || [ "$bridges" != 1 ] || [ "$previous" != -1 ]; then
    fail "level 0's record: levels $levels, id $id, bridges $bridges, previous $previous"
fi
exit 0
