# A new player enters level 0, whose warehouse on point 4 stands off the roads. Resting on it shows
# the road proposed to it along one of its two free arcs (to point 1 or to the wood mill's point 2)
# and the road's price in its tooltip; a click sends the price flying off the segment, men bring the
# goods to its end on the network and a builder walks along it while its tiles grow behind him: a
# picture catches the tiles part of the way, a later one the finished road and the warehouse in its
# joined look. Resting on the middle of the other arc, whose damaged road both ends now join, shows
# its repair's price. Escape, World map and Yes, then Exit and Yes end the game with code 0 and no
# "error.log".
source "$(dirname "$0")/lib.sh"

# Level 0 is drawn unscrolled: point 1 at (320, 400), point 2 at (480, 300), the warehouse's point
# 4 at (700, 420), its roof 26 above it, grey while it is not joined and orange once it is.
WAREHOUSE="700 410"
ROOF_JOINED="240,160,48"
ROOF_GREY="128,128,128"
roof_is() { colour_near "$(pixel "$WORK/window.png" 700 394)" "$1" 16; }
# The two arcs from the warehouse: a box about the middle of each, and about the point a quarter of
# the way from either end (x, y of the box's corner, 24 × 24).
ARC1_MID="498 398" ARC1_NEAR="403 393" ARC1_FAR="593 403"   # 1–4: from point 1 to point 4
ARC2_MID="578 348" ARC2_NEAR="523 318" ARC2_FAR="633 378"   # 2–4: from point 2 to point 4
box() { echo "24x24+$1+$2"; }
crop() { convert "$WORK/window.png" -crop "$1" +repage "$2"; }
# The road's tiles, opaque, over most of a box (the translucent tiles of a segment waiting for its
# builder are not within 4% of them).
ROAD="#C08040"
tiles_in() { [ "$(count_colour "$WORK/window.png" "$1" "$2" 24 24 "$ROAD" 4%)" -ge 150 ]; }
# The tooltip's dark panel somewhere on the map, white text and the money icon's gold in it.
PANEL="#304860"
tooltip_shown() { shot && [ "$(count_colour "$WORK/window.png" 0 60 800 480 "$PANEL" 6%)" -ge 3000 ]; }
no_tooltip() { shot && [ "$(count_colour "$WORK/window.png" 0 60 800 480 "$PANEL" 6%)" -lt 500 ]; }
panel_box() {
    # The bounding box of the panel's colour, as "left top width height".
    convert "$WORK/window.png" -crop 800x480+0+60 +repage -fuzz 6% -fill black +opaque "$PANEL" -fill white \
        -opaque "$PANEL" -trim -format '%X %Y %w %h' info: | sed -E 's/\+//g' |
        awk '{ print $1, $2 + 60, $3, $4 }'
}
priced_text_in_panel() {
    local left top width height
    read -r left top width height <<<"$(panel_box)"
    [ "$(count_colour "$WORK/window.png" "$left" "$top" "$width" "$height" "#FFFFFF" 4%)" -ge 30 ] &&
        [ "$(count_colour "$WORK/window.png" "$left" "$top" "$width" "$height" "#D0A000" 8%)" -ge 8 ]
}
rest_at() {
    xdotool mousemove --window "$WID" "$1" "$2"
    xdotool mousemove --window "$WID" "$(( $1 + 1 ))" "$(( $2 + 1 ))"
}
away() { rest_at 700 150; }
# A money icon's gold of a flying number about the arc's middle (fading, so taken loosely).
cost_flies() { shot && [ "$(count_colour "$WORK/window.png" "$(( $1 - 90 ))" "$(( $2 - 110 ))" 204 160 "#F0C020" 12%)" -ge 20 ]; }
# A man's green skin in a box.
men_in() { [ "$(count_colour "$WORK/window.png" "$1" "$2" "$3" "$4" "#40FF40" 6%)" -ge 16 ]; }

start_x
start_game
wait_window Quorvin
WID=$(game_window Quorvin)
skip_logos || exit 1
make_profile "$WID" Ida || exit 1
step "no main menu after the profile" main_menu_shown "$WID"
enter_level0 || fail "level 0 was not entered"
away
step "the warehouse does not stand grey, off the roads" eval 'shot && roof_is "$ROOF_GREY"'
crop "$(box $ARC1_MID)" "$WORK/arc1_before.png"
crop "$(box $ARC2_MID)" "$WORK/arc2_before.png"

# Resting on the warehouse: the proposed segment along one arc, the road's price in the tooltip.
rest_at $WAREHOUSE
proposed() {
    if area_differs_from "$WORK/arc2_before.png" "$(box $ARC2_MID)"; then ARC=2; return 0; fi
    if area_differs_from "$WORK/arc1_before.png" "$(box $ARC1_MID)"; then ARC=1; return 0; fi
    return 1
}
step "resting on the warehouse shows no proposed road" proposed
step "resting on the warehouse shows no tooltip" tooltip_shown
priced_text_in_panel || fail "the warehouse's tooltip shows no road price"
cp "$WORK/window.png" "$WORK/proposed.png"
if [ "$ARC" = 2 ]; then
    MID=($ARC2_MID) NEAR=($ARC2_NEAR) FAR=($ARC2_FAR) OTHER=($ARC1_MID) NET="456 276"
else
    MID=($ARC1_MID) NEAR=($ARC1_NEAR) FAR=($ARC1_FAR) OTHER=($ARC2_MID) NET="296 376"
fi

# The click: the price flies off the segment's middle; men bring the goods to the network's end;
# the builder's tiles grow from there; the road is finished and the warehouse joined.
xdotool click 1
step "no flying price about the segment" cost_flies $(( MID[0] + 12 )) $(( MID[1] + 12 ))
away
read -r NET_X NET_Y <<<"$NET"
goods_come() { shot && men_in "$NET_X" "$NET_Y" 48 48; }
step "no man came to the segment's end on the network" goods_come
# The builder somewhere along the segment, clear of the men waiting at its ends.
builder_on_segment() { men_in $(( NEAR[0] - 10 )) $(( NEAR[1] - 30 )) $(( FAR[0] - NEAR[0] + 44 )) $(( FAR[1] - NEAR[1] + 64 )); }
part_way() { shot && tiles_in "${NEAR[@]}" && ! tiles_in "${FAR[@]}" && builder_on_segment; }
step "the tiles were never seen part of the way with the builder on the segment" part_way
cp "$WORK/window.png" "$WORK/part_way.png"
finished() { shot && tiles_in "${NEAR[@]}" && tiles_in "${MID[@]}" && tiles_in "${FAR[@]}" && roof_is "$ROOF_JOINED"; }
step "the road was never finished with the warehouse joined" finished
cp "$WORK/window.png" "$WORK/finished.png"

# The other arc's damaged road: both its ends are on the network now; resting on its middle shows
# the repair's price.
step "a tooltip stays after the cursor left" no_tooltip
rest_at $(( OTHER[0] + 12 )) $(( OTHER[1] + 12 ))
step "resting on the other arc shows no tooltip" tooltip_shown
priced_text_in_panel || fail "the other arc's tooltip shows no repair price"
cp "$WORK/window.png" "$WORK/repair.png"
away

leave_level_and_exit || fail "the level and the game were not left as a player leaves them"
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
