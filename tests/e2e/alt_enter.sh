# Alt+Enter switches the setting "fullscreen" (written when the game closes); a second start reads
# it, and Alt+Enter switches it back. Every run ends with code 0 on the window's close request.
source "$(dirname "$0")/lib.sh"

# Starts the game, presses Alt+Enter in its window, closes it and checks the written setting.
toggle_and_close() {
    local expected="$1"
    start_game
    wait_window Quorvin
    xdotool windowfocus --sync "$(game_window Quorvin)"
    xdotool key alt+Return
    sleep 0.5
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
toggle_and_close 1
toggle_and_close 0
