# Alt+Enter switches the setting "fullscreen" (written when the game closes); a second start reads
# it, and Alt+Enter switches it back. Every run ends with code 0 on the window's close request.
source "$(dirname "$0")/lib.sh"

# Whether the window holds the fixed 800 x 600 size of the windowed mode (in full screen the size
# hints are dropped; without a window manager the X server leaves the window's size alone).
fixed_size() { xprop -id "$1" WM_NORMAL_HINTS | grep -q 'minimum size: 800 by 600'; }
not_fixed_size() { ! fixed_size "$1"; }

# Starts the game, presses Alt+Enter in its window, waits until the window has switched mode,
# closes it and checks the written setting.
toggle_and_close() {
    local expected="$1" switched="$2"
    start_game
    wait_window Quorvin
    local wid
    wid=$(game_window Quorvin)
    xdotool windowfocus --sync "$wid"
    xdotool key alt+Return
    if ! wait_until "$E2E_DEADLINE" "$switched" "$wid"; then
        echo "the window did not switch its mode ($switched)" >&2
        cat "$WORK/game.log" >&2
        exit 1
    fi
    "$XCLOSE" Quorvin >/dev/null
    wait_exit
    expect_exit_zero
    if ! settings_text | grep -q "fullscreen=\"$expected\""; then
        echo "fullscreen is not $expected:" >&2
        settings_text >&2
        exit 1
    fi
}

start_x
toggle_and_close 1 not_fixed_size
toggle_and_close 0 fixed_size
