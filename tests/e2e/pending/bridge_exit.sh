# Not registered yet: on the game as it is the run stops at "the caravan did not close": the men bring
# the first step's goods, the goods show on the caravan, and the caravan then stands open. Run it by
# hand with QUORVIN_EXE and XCLOSE set as ctest sets them for the registered runs.
# A new player leaves level 0 over its bridge. Resting on the warehouse and a click order the road
# to it; once it is built, the cursor rests at the right edge until the map's end, with the bridge
# on point 7, is in view: a picture shows the caravan standing open at the bridge and the gold flag
# with its clock beside it. Resting on the bridge, which no road reaches yet, and a click order the
# road on to it over the open land from the catapult's place. Once the bridge is joined, resting on
# it shows its tooltip with the first loading step's price (food and wood); a click sends the men
# with the goods, a picture shows the goods on the caravan, which then closes. A second click loads the second step: a picture shows the
# caravan crossing the bridge, out of sight. A click on the bridge leaves for level 1, which zooms
# in. Escape, World map and Yes, then Exit and Yes end the game with code 0 and no "error.log"; the
# save file's record of level 0 begins with the level finished, one bridge and the gold mark, and
# its award records hold the condition 1 for record 11 (no man bought, in time, fewer men than the
# start point's most) and 0 for record 8 (only the last level sets it).
# The men carry both steps' goods from the start point across the whole level: a wait may last long.
export E2E_DEADLINE="${E2E_DEADLINE:-240}"
source "$(dirname "$0")/../lib.sh"

# Level 0 unscrolled: the warehouse on point 4 (700, 420), its roof 26 above it, orange once it is
# joined. At the map's end everything lies 800 further left: the bridge on point 7 (1380, 420) at
# 580, 420, drawn 12 above its point, the caravan on it; the flag 44 left of and 40 above the
# bridge, the clock 40 above the flag; the bridge's pieces to the right, from 628 to beyond the
# screen's edge.
WAREHOUSE="700 410"
roof_joined() { shot && colour_near "$(pixel "$WORK/window.png" 700 394)" "240,160,48" 16; }
BRIDGE="580 412"
# The caravan's skin (its light boards) over at least so many pixels of a box: at the bridge, and
# on the bridge's pieces right of the bridge head.
caravan_in() { [ "$(count_colour "$WORK/window.png" "$1" "$2" "$3" "$4" "#C09050" 6%)" -ge "$5" ]; }
caravan_at_bridge() { caravan_in 550 380 60 50 200; }
# The cover standing open above the cart (behind its load), or shut down on it: only grass there.
cover_shut() { shot && [ "$(count_colour "$WORK/window.png" 550 368 20 26 "#5A9A3A" 8%)" -ge 510 ]; }
# The gold flag's cloth and the clock's white digits above it.
gold_flag() { [ "$(count_colour "$WORK/window.png" 516 352 44 48 "#FFD020" 10%)" -ge 40 ]; }
clock_text() { [ "$(count_colour "$WORK/window.png" 500 328 80 24 "#FFFFFF" 10%)" -ge 8 ]; }
# The road's opaque tiles along the arc 5-7 (from 100, 370 to 580, 420), near both its ends: the
# road on to the bridge is built (a segment waiting for its builder is translucent).
tiles_in() { [ "$(count_colour "$WORK/window.png" "$1" "$2" 24 24 "#C08040" 4%)" -ge 150 ]; }
bridge_joined() { shot && tiles_in 148 371 && tiles_in 448 397; }
# The goods on the caravan: its crates.
goods_on_caravan() { shot && [ "$(count_colour "$WORK/window.png" 556 380 48 40 "#F0C860" 10%)" -ge 12 ]; }
# The tooltip's dark panel and, inside it, the icons of a price.
PANEL="#304860"
tooltip_shown() { shot && [ "$(count_colour "$WORK/window.png" 0 60 800 480 "$PANEL" 6%)" -ge 3000 ]; }
panel_box() {
    convert "$WORK/window.png" -crop 800x480+0+60 +repage -fuzz 6% -fill black +opaque "$PANEL" -fill white \
        -opaque "$PANEL" -trim -format '%X %Y %w %h' info: | sed -E 's/\+//g' |
        awk '{ print $1, $2 + 60, $3, $4 }'
}
# icons_in_panel COLOUR...: each colour over a few pixels of the panel.
icons_in_panel() {
    local left top width height colour
    read -r left top width height <<<"$(panel_box)"
    for colour in "$@"; do
        [ "$(count_colour "$WORK/window.png" "$left" "$top" "$width" "$height" "$colour" 8%)" -ge 20 ] || return 1
    done
}
FOOD="#40A040" WOOD="#8A5A2A"
first_price_shown() { tooltip_shown && icons_in_panel "$FOOD" "$WOOD"; }
rest_at() {
    xdotool mousemove --window "$WID" "$1" "$2"
    xdotool mousemove --window "$WID" "$(( $1 + 1 ))" "$(( $2 + 1 ))"
}
away() { rest_at 300 250; }
# The map's end in view: way point 6 (1100, 420) drawn neutral at 294, 410, the grass below.
at_the_end() { shot && colour_near "$(pixel "$WORK/window.png" 294 410)" "200,200,200" 14 && caravan_at_bridge; }
# The caravan on its way: its skin right of the gates, none left at the bridge.
crossing() { shot && caravan_in 615 370 180 80 100 && ! caravan_in 550 380 60 50 100; }
caravan_gone() { shot && ! caravan_in 615 370 180 80 60 && ! caravan_in 550 380 60 50 100; }

start_x
start_game
wait_window Quorvin
WID=$(game_window Quorvin)
skip_logos || exit 1
make_profile "$WID" Tilda || exit 1
step "no main menu after the profile" main_menu_shown "$WID"
enter_level0 || fail "level 0 was not entered"

# The road to the warehouse: resting on it proposes the road, a click orders it.
rest_at $WAREHOUSE
step "resting on the warehouse shows no tooltip" tooltip_shown
xdotool click 1
away
step "the road to the warehouse was never finished" roof_joined

# The cursor at the right edge until the map's end is in view: the caravan at the bridge, the gold
# flag and its clock.
rest_at 798 300
step "resting at the right edge did not bring the bridge into view" at_the_end
away
step "the gold flag is not shown beside the bridge" eval 'shot && gold_flag'
clock_text || fail "the flag's clock shows no time"
cp "$WORK/window.png" "$WORK/bridge.png"
cover_shut && fail "the caravan's cover is shut before any goods were loaded"
bridge_joined && fail "the bridge is joined before any road reaches it"

# Resting on the bridge proposes the road on to it; a click orders it; men build it.
rest_at $BRIDGE
step "resting on the bridge shows no tooltip" tooltip_shown
xdotool click 1
away
step "the road to the bridge was never finished" bridge_joined

# Resting on the joined bridge: its tooltip with the first step's price, food and wood.
rest_at $BRIDGE
step "resting on the joined bridge shows not the first step's price" first_price_shown
cp "$WORK/window.png" "$WORK/load_caravan.png"

# The first click: the men bring the goods, which show on the caravan; then it closes.
xdotool click 1
away
step "no goods were seen on the caravan" goods_on_caravan
cp "$WORK/window.png" "$WORK/goods.png"
# Closed: the step's goods taken, the cover comes down over the load.
step "the caravan did not close" cover_shut
cp "$WORK/window.png" "$WORK/closed.png"

# The second click loads the second step: the caravan crosses the bridge and drives out of sight.
rest_at $BRIDGE
xdotool click 1
away
step "the caravan was never seen crossing the bridge" crossing
cp "$WORK/window.png" "$WORK/crossing.png"
step "the caravan did not drive out of sight" caravan_gone

# A click on the bridge leaves for level 1: the world map, then level 1 zooms in.
click_at "$WID" $BRIDGE
step "the click on the bridge did not leave level 0" world_map
step "level 1 did not zoom in" level_screen
step "level 1 shows no control panel" panel_shown
cp "$WORK/window.png" "$WORK/level1.png"

leave_level_and_exit || fail "the level and the game were not left as a player leaves them"
[ -e "$WORK/cwd/error.log" ] && fail "the game wrote error.log"

# The save file: 16 award records of 24 bytes after their count (data00 the fifth word of each),
# 244 bytes of tips, 34 products after their count, then the level records, level 0's first.
save="$WORK/home/.local/share/Quorvin/profiles/00000001.save"
[ -s "$save" ] || fail "no save file"
int_at() { od -A n -t d4 -j "$1" -N 4 "$save" | tr -d ' '; }
short_at() { od -A n -t d2 -j "$1" -N 2 "$save" | tr -d ' '; }
award() { int_at $(( 4 + 24 * $1 + 16 )); }
id=$(int_at 776) finished=$(short_at 784) bridges=$(int_at 786) mark=$(int_at 790)
if [ "$id" != 0 ] || [ "$finished" != 1 ] || [ "$bridges" != 1 ] || [ "$mark" != 2 ]; then
    fail "level 0's record: id $id, head $finished $bridges $mark"
fi
[ "$(award 11)" = 1 ] || fail "award record 11's condition is $(award 11), not 1"
[ "$(award 8)" = 0 ] || fail "award record 8's condition is $(award 8), not 0"
exit 0
