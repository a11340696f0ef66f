# In the demo program the mouse moves over the demo screen's counting button, which takes its hover
# look, and clicks it three times: the counter beside it shows 03. The units digit is
# compared with the digit sheet drawn over the backdrop, before and after the clicks.
source "$(dirname "$0")/lib.sh"

DATA="$(dirname "$QUORVIN_EXE")/Data/Textures/Demo"

start_x
start_demo
wait_window Quorvin
WID=$(game_window Quorvin)

# The units digit sits in the 24 × 32 cell at (404, 64); digit d is column d of the sheet.
expected_digit() {
    convert "$DATA/back.png" -crop 24x32+404+64 +repage \( "$DATA/digits.png" -crop "24x32+$(( $1 * 24 ))+0" +repage \) \
        -composite "$WORK/digit$1.png"
}
differing=""
units_show() {
    shot || return 1
    convert "$WORK/window.png" -crop 24x32+404+64 +repage "$WORK/units.png" || return 1
    differing=$(compare -metric AE -fuzz 20% "$WORK/units.png" "$WORK/digit$1.png" null: 2>&1 || true)
    [ "${differing%% *}" -lt 40 ] 2>/dev/null
}
expected_digit 0
expected_digit 3

button=""
looks() {
    shot || return 1
    button=$(pixel "$WORK/window.png" 300 80)
    colour_near "$button" "$1" 16
}
if ! wait_until "$E2E_DEADLINE" looks "58,110,165"; then
    echo "the demo screen's counting button is not shown: $button" >&2
    exit 1
fi
wait_until "$E2E_DEADLINE" units_show 0 || { echo "the counter does not show 0: $differing pixels differ" >&2; exit 1; }

xdotool mousemove --window "$WID" 300 80
xdotool mousemove --window "$WID" 302 81
wait_until "$E2E_DEADLINE" looks "224,160,32" || { echo "the button does not take its hover look: $button" >&2; exit 1; }
for click in 1 2 3; do
    xdotool click 1
    sleep 0.2
done
if ! wait_until "$E2E_DEADLINE" units_show 3; then
    echo "the counter does not show 3 after three clicks: $differing pixels differ" >&2
    cp "$WORK/window.png" /tmp/demo_buttons_failed.png 2>/dev/null || true
    exit 1
fi

"$XCLOSE" Quorvin >/dev/null
wait_exit
expect_exit_zero
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
