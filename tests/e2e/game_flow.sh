# A new player's way through the game's screens: the logos skipped, the profile Bob made in the
# creation screen, his main menu (screenshot kept); Start leads through the loading screen to the
# world map, level 0 opens the level screen, Escape opens the game menu, whose World map button and
# Yes return to the world map, its main-menu button leads to a new main menu, and Exit with Yes ends
# the program with code 0. "profiles.xml" names Bob, his property file is there and his save file
# holds level 0's record, its head the level as left; a second start shows his main menu without
# the creation screen.
source "$(dirname "$0")/lib.sh"

PROFILES="$WORK/home/.local/share/Quorvin/profiles"

start_x
start_game
wait_window Quorvin
WID=$(game_window Quorvin)
skip_logos || exit 1
make_profile "$WID" Bob || exit 1
wait_until "$E2E_DEADLINE" main_menu_shown "$WID" || { echo "no main menu after the profile" >&2; exit 1; }
cp "$WORK/menu.png" "$WORK/main_menu.png"

# A screen by one pixel of its backdrop.
screen_shown() {
    import -window "$WID" "$WORK/screen.png" 2>/dev/null && colour_near "$(pixel "$WORK/screen.png" "$1" "$2")" "$3" 14
}
world_map() { screen_shown 50 100 "82,127,69"; }
level_screen() { screen_shown 50 100 "26,74,138"; }   # level 0's deep water
exit_question() { screen_shown 250 300 "232,216,176"; }
game_menu() { screen_shown 290 120 "232,216,176"; }
question() { screen_shown 250 300 "208,216,232"; }

click_at "$WID" 400 210   # Start
wait_until "$E2E_DEADLINE" world_map || { echo "Start did not lead to the world map" >&2; exit 1; }
click_at "$WID" 140 420   # the node of level 0
wait_until "$E2E_DEADLINE" level_screen || { echo "the node did not open level 0" >&2; exit 1; }   # its zoom-in over
xdotool windowfocus --sync "$WID"
xdotool key --window "$WID" Escape
wait_until "$E2E_DEADLINE" game_menu || { echo "Escape did not open the game menu" >&2; exit 1; }
click_at "$WID" 400 315   # World map
wait_until "$E2E_DEADLINE" question || { echo "World map did not ask" >&2; exit 1; }
click_at "$WID" 330 350   # Yes
# Through the zoom-out, until the world map's interface is back.
world_map_ready() { world_map && colour_near "$(pixel "$WORK/screen.png" 610 560)" "192,128,48" 14; }
wait_until "$E2E_DEADLINE" world_map_ready || { echo "World map and Yes did not return to the world map" >&2; exit 1; }
click_at "$WID" 680 560   # the main-menu button
wait_until "$E2E_DEADLINE" main_menu_shown "$WID" || { echo "no main menu after the world map" >&2; exit 1; }
click_at "$WID" 400 485   # Exit
wait_until "$E2E_DEADLINE" exit_question || { echo "Exit did not ask" >&2; exit 1; }
click_at "$WID" 310 360   # Yes
wait_exit
expect_exit_zero

profiles_text | grep -q 'CurrentUser="Bob"' || { echo "profiles.xml does not name Bob" >&2; profiles_text >&2; exit 1; }
[ -s "$PROFILES/00000001.xml" ] || { echo "no property file of Bob" >&2; exit 1; }
save="$PROFILES/00000001.save"
[ -s "$save" ] || { echo "no save file of Bob" >&2; exit 1; }
# Little-endian Ints of the save file at a byte offset: the level count lies after 16 award
# records of 24 bytes, 244 bytes of tips and 34 products, each section after its count.
int_at() { od -A n -t d4 -j "$1" -N 4 "$save" | tr -d ' '; }
short_at() { od -A n -t d2 -j "$1" -N 2 "$save" | tr -d ' '; }
# The record holds the head alone: not completed, level 0's one bridge with its mark (0: never
# crossed), and level 0's previous level, -1.
levels=$(int_at 772) id=$(int_at 776) bytes=$(int_at 780)
finished=$(short_at 784) bridges=$(int_at 786) mark=$(int_at 790) previous=$(int_at 794)
if [ "$levels" != 1 ] || [ "$id" != 0 ] || [ "$bytes" != 14 ] || [ "$finished" != 0 ] || [ "$bridges" != 1 ] ||
    [ "$mark" != 0 ] || [ "$previous" != -1 ]; then
    echo "level 0's record: levels $levels, id $id, bytes $bytes, head $finished $bridges $mark $previous" >&2
    exit 1
fi

# The second start: his main menu, never the creation screen.
start_game
wait_window Quorvin
WID=$(game_window Quorvin)
skip_logos || exit 1
creation_seen=0
menu_not_creation() {
    import -window "$WID" "$WORK/menu.png" 2>/dev/null || return 1
    colour_near "$(pixel "$WORK/menu.png" 250 320)" "208,216,232" 12 && creation_seen=1
    main_menu_shown "$WID"
}
wait_until "$E2E_DEADLINE" menu_not_creation || { echo "the second start did not show the main menu" >&2; exit 1; }
[ "$creation_seen" = 0 ] || { echo "the second start offered the creation screen" >&2; exit 1; }
"$XCLOSE" Quorvin >/dev/null
wait_exit
expect_exit_zero
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
