# The demo program's game kit screen, opened by the demo screen's "Game kit" button, and the
# tooltips of its widget panel, where no level screen runs and the stock and men are zero: resting on
# the affordable buy button (it costs nothing) shows its panel after the wait, opened toward the
# screen centre with the frame whose notch faces the button, and it goes when the cursor leaves; the
# unaffordable one shows its whole price short, and a click, once its panel is shown, turns its text
# into the "not_enough" text over the missing amounts, which are the whole price; the Blink button
# makes the stock list's missing icons pulse, and after "osc_scale_time" the list looks as before.
source "$(dirname "$0")/lib.sh"

start_x
start_demo
wait_window Quorvin
WID=$(game_window Quorvin)

widget_panel() { screen_shown 50 100 "66,95,141" && screen_shown 420 70 "72,84,94"; }

open_game_kit || exit 1
wait_until "$E2E_DEADLINE" widget_panel || { echo "the game kit screen does not show the widget panel" >&2; exit 1; }

# The tooltip's background and the notch of its corner frames.
PANEL="48,72,96" NOTCH="240,224,64"
rest_at() {
    xdotool mousemove --window "$WID" "$1" "$2"
    xdotool mousemove --window "$WID" "$(( $1 + 1 ))" "$(( $2 + 1 ))"
}
away() { rest_at 790 590; }

# The affordable button at (480, 95), above and right of the centre: its panel opens down and left,
# centred 65 left of and 65 below the button, the notch in its upper right corner.
shot && BEFORE=$(pixel "$WORK/window.png" 340 115) && BEFORE_SHORT=$(pixel "$WORK/window.png" 450 115)
colour_near "$BEFORE" "$PANEL" 14 && { echo "a tooltip is shown before any hover" >&2; exit 1; }
rest_at 480 95
fail() { echo "$1" >&2; exit 1; }
wait_until "$E2E_DEADLINE" screen_shown 340 115 "$PANEL" || fail "the affordable button shows no tooltip"
screen_shown 490 113 "$NOTCH" || fail "the tooltip's frame does not face the button"
screen_shown 340 205 "$PANEL" || fail "the tooltip is not where it opens toward the centre"
away
wait_until "$E2E_DEADLINE" screen_shown 340 115 "$BEFORE" || fail "the tooltip stays after the cursor left"

# The unaffordable button at (590, 95): 80 money, 10 wood, 20 iron and 2 men against nothing. Its
# price row at y = 192 shows the four amounts, all short (red), before the click and after it.
SHORT="#c02020"
# How many pixels of the rectangle (image, left, top, width, height) are within 4 % of the colour.
pixels_of() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -fuzz 4% -fill black +opaque "$6" -fill white -opaque "$6" \
        -colorspace gray -format '%[fx:int(mean*w*h+0.5)]' info:
}
price_row() { convert "$WORK/window.png" -crop 200x20+400+182 +repage "$WORK/$1.png"; }
cargo_text() { convert "$WORK/window.png" -crop 150x20+450+114 +repage "$WORK/$1.png"; }
rest_at 590 95
wait_until "$E2E_DEADLINE" screen_shown 450 115 "$PANEL" || fail "the unaffordable button shows no tooltip"
sleep 0.5
shot && price_row price_before && cargo_text text_before
[ "$(pixels_of "$WORK/window.png" 400 182 200 20 "$SHORT")" -gt 600 ] ||
    { echo "the price is not short against the empty stock" >&2; exit 1; }
xdotool click 1
not_enough() {
    shot && cargo_text text_now &&
        [ "$(compare -metric AE "$WORK/text_before.png" "$WORK/text_now.png" null: 2>&1 || true)" != 0 ]
}
wait_until "$E2E_DEADLINE" not_enough || { echo "the click does not show what is missing" >&2; exit 1; }
price_row price_now
[ "$(compare -metric AE "$WORK/price_before.png" "$WORK/price_now.png" null: 2>&1 || true)" = 0 ] ||
    { echo "the missing amounts are not the whole price, all short" >&2; exit 1; }
away
wait_until "$E2E_DEADLINE" screen_shown 450 115 "$BEFORE_SHORT" || fail "the tooltip stays after the cursor left"

# Blink: the stock list's money, wood and iron icons (at y = 450) pulse, then look as before.
stock_row() { convert "$WORK/window.png" -crop 300x40+420+430 +repage "$WORK/$1.png"; }
shot && stock_row stock_before
same_as_before() {
    shot && stock_row stock_now &&
        [ "$(compare -metric AE "$WORK/stock_before.png" "$WORK/stock_now.png" null: 2>&1 || true)" = 0 ]
}
click_at "$WID" 480 147
wait_until "$E2E_DEADLINE" eval '! same_as_before' || fail "the missing icons do not pulse"
wait_until "$E2E_DEADLINE" same_as_before || fail "the icons do not come back to their size"

"$XCLOSE" Quorvin >/dev/null
wait_exit
expect_exit_zero
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
