# A new player who owns the wood mill's plan enters level 0: while the caravan drives in, a picture
# shows it on the go-back bridge between the window's left edge and the start point; a later one
# shows the start point's men and the control panel. A click on the unbuilt wood mill has it built;
# a click on the built mill sends a man inside, a "+1" of wood rises over its unload button once
# the mining time has passed and the button shows the wood; a click on the unload button sends a
# man with the wood to the start point, whose tooltip (the cursor resting on it) then changes.
# Escape, World map and Yes lead to the world map; level 1 entered from it, a click on its go-back
# bridge asks the go-back question, and Yes leads to level 0, its wood mill still built. Escape,
# World map and Yes, then Exit and Yes end the game with code 0 and no "error.log".
source "$(dirname "$0")/lib.sh"

# Level 0 is drawn unscrolled, buildings' pictures 12 above their points. The start point on point
# 0 (160, 420), its bridge running left from it; the wood mill on point 2 (480, 300), its roof above
# its way point's button, its unload button 30 right of and 26 above its point (510, 274).
START="160 400"
TIP_CORNER="100 250"
MILL_ROOF="480 272"
MILL_BODY="480 290"
MILL_BUILT="128,96,32"
UNLOAD="510 274"
# The caravan's skin (the face of its boxes) between the left edge and the start point.
caravan_on_bridge() { shot && [ "$(count_colour "$WORK/window.png" 0 360 150 90 "#C09050" 6%)" -ge 20 ]; }
no_caravan() { [ "$(count_colour "$WORK/window.png" 0 360 150 90 "#C09050" 6%)" -lt 5 ]; }
# The caravan's three men where the waiting rooms put them: beside the start point, at point 1 and
# at the wood mill's side towards the road.
men_and_panel() { shot && panel_shown && man_at 124 410 && man_at 322 386 && man_at 451 298 && no_caravan; }
mill_built() { colour_near "$(pixel "$WORK/window.png" $MILL_BODY)" "$MILL_BUILT" 14; }
built_mill() { shot && mill_built; }
# A man's green skin about the mill's front, where the crew walks in.
men_at_mill() { count_colour "$WORK/window.png" 440 250 80 70 "#40FF40" 6%; }
# The "+1": the wood icon beside its digits, rising from the unload button over the water above
# the mill and fading as it goes (its brown blends with the water, the mill's roof lies below).
# It shows for a second and a half: only that area is taken from the window, which is quick.
plus_one() {
    import -window "$WID" -crop 130x108+490+150 +repage "$WORK/area_now.png" 2>/dev/null &&
        [ "$(count_colour "$WORK/area_now.png" 0 0 130 108 "#905020" 12%)" -ge 20 ]
}
# The unload button's stack: a yellow layer in the crate once a unit waits.
wood_on_button() { shot && [ "$(count_colour "$WORK/window.png" 496 260 28 28 "#F0C040" 6%)" -ge 12 ]; }
# The tooltip's panel (its colour) in the last screenshot, within 260 by 260 from the left top
# corner given (the start point's panel opens above and right of the cursor resting on it): when
# it is there, the panel's own box "WxH+X+Y", which hides what passes behind it.
PANEL="#304860"
panel_box() {
    local left="$1" top="$2" box w h x y
    [ "$(count_colour "$WORK/window.png" "$left" "$top" 260 260 "$PANEL" 6%)" -ge 3000 ] || return 1
    box=$(convert "$WORK/window.png" -crop "260x260+$left+$top" +repage -fuzz 6% -fill white -opaque "$PANEL" \
        -fill black +opaque white -format '%@' info: 2>/dev/null) || return 1
    w=${box%%x*} box=${box#*x} h=${box%%+*} box=${box#*+} x=${box%%+*} y=${box#*+}
    # Within its rim, clear of its corners' pictures and of what the fuzz takes in beside it.
    [ "$w" -gt 40 ] && [ "$h" -gt 40 ] || return 1
    echo "$(( w - 16 ))x$(( h - 16 ))+$(( left + x + 8 ))+$(( top + y + 8 ))"
}
# The panel shown, with its text and numbers in white.
tooltip_shown() {
    local box
    shot && box=$(panel_box "$@") || return 1
    local w=${box%%x*} rest=${box#*x}
    local h=${rest%%+*} at=${rest#*+}
    [ "$(count_colour "$WORK/window.png" "${at%%+*}" "${at#*+}" "$w" "$h" "#FFFFFF" 4%)" -ge 40 ]
}
rest_at() {
    xdotool mousemove --window "$WID" "$1" "$2"
    xdotool mousemove --window "$WID" "$(( $1 + 1 ))" "$(( $2 + 1 ))"
}
away() { rest_at 700 150; }
# Level 1: the start point on point 1 (163, 465), its go-back bridge running left from it.
LEVEL1_BRIDGE="60 455"
# The shell's question panel.
question_shown() { screen_shown 250 300 "208,216,232"; }
level0_again() { shot && level_screen && mill_built; }

start_x
new_profile_with_plans Mira 11 || fail "the new player with the wood mill's plan was not made"

open_level0 || fail "level 0 was not entered"
xdotool mousemove --window "$WID" 700 150
step "no picture showed the caravan on its bridge during the drive" caravan_on_bridge
cp "$WORK/window.png" "$WORK/drive.png"
step "the start point's men and the control panel are not shown after the drive" men_and_panel
cp "$WORK/window.png" "$WORK/men.png"

# Built: its goods and men come from the start point.
click_at "$WID" $MILL_ROOF
away
step "the wood mill was not built" built_mill
cp "$WORK/window.png" "$WORK/built.png"
# The builders go back to waiting; then a mining run: a man walks inside.
sleep 2
click_at "$WID" $MILL_ROOF
away
step "no +1 rose over the unload button" plus_one
cp "$WORK/area_now.png" "$WORK/plus_one.png"
step "the unload button does not show the wood" wood_on_button
cp "$WORK/window.png" "$WORK/unload_button.png"

# The unload: a man carries the wood to the start point, whose tooltip follows its goods.
click_at "$WID" $UNLOAD
rest_at $START
step "the start point shows no tooltip" tooltip_shown $TIP_CORNER
sleep 0.5   # its fade in
shot
BOX=$(panel_box $TIP_CORNER) || fail "the start point's tooltip went away"

convert "$WORK/window.png" -crop "$BOX" +repage "$WORK/tooltip_before.png"
cp "$WORK/window.png" "$WORK/tooltip.png"
step "the start point's tooltip did not change as the wood arrived" area_differs_from "$WORK/tooltip_before.png" "$BOX"
cp "$WORK/window.png" "$WORK/tooltip_after.png"
away

# Level 1 from the world map: its go-back bridge asks, and Yes leads back to level 0.
xdotool windowfocus --sync "$WID"
xdotool key --window "$WID" Escape
step "Escape did not open the game menu" screen_shown 290 120 "232,216,176"
click_at "$WID" 400 315   # World map
step "World map did not ask" question_shown
click_at "$WID" 330 350   # Yes
wait_zoom_out || fail "Yes did not return to the world map"
click_at "$WID" 270 300   # the node of level 1
wait_zoom_in || fail "the node did not open level 1"
away
step "level 1 shows no control panel after its caravan's drive" panel_shown
click_at "$WID" $LEVEL1_BRIDGE
away
step "the go-back bridge of level 1 did not ask" question_shown
cp "$WORK/window.png" "$WORK/go_back.png"
click_at "$WID" 330 350   # Yes
step "Yes did not lead to level 0 with its wood mill built" level0_again
cp "$WORK/window.png" "$WORK/back_in_level0.png"

leave_level_and_exit || fail "the level and the game were not left as a player leaves them"
[ -e "$WORK/cwd/error.log" ] && fail "the game wrote error.log"
exit 0
