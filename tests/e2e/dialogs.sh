# The shell's dialogs as a new player meets them, on a 4:3 screen larger than the logical one: Bob
# made; in the main menu Options, the music slider dragged to about 40 % and full screen ticked (the
# window takes the screen's size); Ok; Credits and back; Start, level 0, Escape for the game menu;
# Help paged Next, Next, Prev and closed; Main menu and Yes through the loading screen to the main
# menu; Exit, the cursor moved straight onto the Yes button, a click: exit code 0. The settings hold
# "fullscreen" 1 and the music volume; a second start opens full screen on Bob's main menu, whose
# Options show the music bar where it was left.
source "$(dirname "$0")/lib.sh"

start_x 1024x768x24
# The sound service runs on SDL's dummy audio driver, so the sliders are enabled.
export SDL_AUDIODRIVER=dummy

# Logical coordinates to the window's: 1 in a window, 1024 / 800 once the window fills the screen
# (its 4:3 box covers the whole 4:3 screen).
SCALE=100
sc() { echo $(( $1 * SCALE / 100 )); }
click_logical() { click_at "$WID" "$(sc "$1")" "$(sc "$2")"; }
shot_pixel() { pixel "$WORK/window.png" "$(sc "$1")" "$(sc "$2")"; }
# One logical pixel near the colour ("r,g,b", tolerance).
shown() { shot && colour_near "$(shot_pixel "$1" "$2")" "$3" "${4:-14}"; }
full_screen() { xdotool getwindowgeometry "$WID" | grep -q 'Geometry: 1024x768'; }

PANEL="232,216,176"           # the shell dialogs' panel
menu() { shown 100 300 "106,68,36" && shown 330 210 "192,128,48"; }
options() { shown 215 180 "$PANEL"; }
credits() { shown 215 200 "$PANEL" && ! shown 215 180 "$PANEL" 4; }
world_map() { shown 50 100 "82,127,69"; }
level_screen() { shown 50 100 "26,74,138"; }  # level 0's deep water
game_menu() { shown 290 120 "$PANEL"; }
help_page() { shown 170 300 "$PANEL" && shown 400 220 "$1" 24; }
help_gone() { game_menu && ! shown 170 300 "$PANEL" 4; }
question() { shown 250 300 "208,216,232"; }
exit_question() { shown 250 300 "$PANEL"; }
# The music bar's blue part ends 2 units a percent right of its left end at 340.
BLUE="32,128,224" BACK="96,80,64"
music_bar_at() { shown $(( 340 + 2 * $1 - 6 )) 280 "$BLUE" 10 && shown $(( 340 + 2 * $1 + 6 )) 280 "$BACK" 10; }

start_game
wait_window Quorvin
WID=$(game_window Quorvin)
skip_logos || exit 1
make_profile "$WID" Bob || exit 1
step "no main menu after the profile" menu

click_logical 400 320                         # Options
step "Options did not open" options
# The music slider (200 units from x 340, at 100 %) dragged from its right part to 40 %.
xdotool mousemove --window "$WID" 520 305
sleep 0.2
xdotool mousedown 1
for x in 500 480 460 440 420; do
    xdotool mousemove --window "$WID" "$x" 305
    sleep 0.1
done
sleep 0.2
xdotool mouseup 1
step "the music bar did not follow the slider to 40 %" music_bar_at 40
click_logical 440 340                         # the full-screen box
step "the window did not take the screen's size" full_screen
SCALE=128
step "the options screen is not shown full screen" options
step "no tick in the full-screen box" shown 440 340 "48,208,64" 20
click_logical 400 405                         # Ok
step "Ok did not bring the main menu back" menu
click_logical 400 430                         # Credits
step "Credits did not open" credits
click_logical 400 370                         # Back
step "the credits' Back did not bring the main menu back" menu

click_logical 400 210                         # Start
step "Start did not lead to the world map" world_map
click_logical 140 420                         # level 0
step "the node did not open level 0" level_screen
xdotool windowfocus --sync "$WID"
xdotool key --window "$WID" Escape
step "Escape did not open the game menu" game_menu
click_logical 400 425                         # Help
step "Help did not open at its first page" help_page "80,144,176"
click_logical 540 430                         # Next
step "Next did not show the second page" help_page "176,144,80"
click_logical 540 430                         # Next
step "Next did not show the third page" help_page "144,80,176"
click_logical 260 430                         # Prev
step "Prev did not show the second page" help_page "176,144,80"
click_logical 400 430                         # Ok
step "Ok did not bring the game menu back" help_gone
click_logical 400 205                         # Main menu
step "Main menu did not ask" question
click_logical 330 350                         # Yes
step "Yes did not lead to the main menu" menu

click_logical 400 485                         # Exit
step "Exit did not ask" exit_question
# Straight at the Yes button's home from the left, then the click on its centre.
for x in 160 180 200 220 240 260 280 300 310; do
    xdotool mousemove --window "$WID" "$(sc "$x")" "$(sc 360)"
    sleep 0.05
done
sleep 0.3
xdotool click 1
wait_exit
expect_exit_zero

settings_text | grep -q 'fullscreen="1"' || { echo "fullscreen is not 1:" >&2; settings_text >&2; exit 1; }
music=$(settings_text | grep -o 'Music="[0-9]*"' | grep -o '[0-9]*')
if [ -z "$music" ] || [ "$music" -lt 35 ] || [ "$music" -gt 45 ]; then
    echo "the music volume is not about 40:" >&2
    settings_text >&2
    exit 1
fi

# The second start: full screen on Bob's main menu; Options shows the music bar where it was left.
SCALE=100
start_game
wait_window Quorvin
WID=$(game_window Quorvin)
step "the second start is not full screen" full_screen
SCALE=128
skip_logos || exit 1
step "the second start did not show Bob's main menu" menu
click_logical 400 320                         # Options
step "Options did not open on the second start" options
step "the music bar is not where it was left ($music %)" music_bar_at "$music"
cp "$WORK/window.png" "$WORK/options_second_start.png"
"$XCLOSE" Quorvin >/dev/null
wait_exit
expect_exit_zero
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
