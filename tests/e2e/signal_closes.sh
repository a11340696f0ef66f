# A termination signal is the close request: the game sent SIGTERM, and then SIGINT, once its first
# logo is on the screen leaves its loop, exits with code 0 and has written its settings (UTF-16LE
# with a byte-order mark, well formed); the player's profile list is still there and parses.
source "$(dirname "$0")/lib.sh"

# Background jobs of a script without job control ignore SIGINT, and the game keeps a signal it was
# started ignoring: the game runs as a job of its own.
set -m

PROFILES="$WORK/home/.local/share/Quorvin/Profiles"

# The colour of one pixel of an image file as "r,g,b" (0 to 255).
pixel() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 \
        -format '%[fx:int(255*r+0.5)],%[fx:int(255*g+0.5)],%[fx:int(255*b+0.5)]' info:
}

# The first logo fades in: its middle is no longer black.
logo_drawn() {
    import -window "$(game_window Quorvin)" "$WORK/window.png" 2>/dev/null || return 1
    [ "$(pixel "$WORK/window.png" 400 260)" != "0,0,0" ]
}

run_with_signal() {
    local signal="$1"
    rm -rf "$WORK/home"
    mkdir -p "$PROFILES"
    printf '\xff\xfe' >"$PROFILES/profiles.xml"
    printf '<?xml version="1.0" encoding="UTF-16"?>\n<Profiles NextID="2" CurrentUser="Ann" NowPlaying="0">\n<Profile Name="Ann" ID="1"/>\n</Profiles>' |
        iconv -f UTF-8 -t UTF-16LE >>"$PROFILES/profiles.xml"
    start_game
    wait_window Quorvin
    wait_until "$E2E_DEADLINE" logo_drawn || { echo "$signal: the first logo did not show" >&2; exit 1; }
    kill "-$signal" "$GAME_PID"
    wait_exit
    expect_exit_zero
    local settings="$XDG_DATA_HOME/Quorvin/sys/settings.xml"
    [ -f "$settings" ] || { echo "$signal: no settings written" >&2; exit 1; }
    [ "$(head -c 2 "$settings" | od -An -tx1 | tr -d ' ')" = "fffe" ] || { echo "$signal: the settings have no UTF-16LE byte-order mark" >&2; exit 1; }
    xmllint --noout "$settings" || { echo "$signal: the settings do not parse" >&2; exit 1; }
    settings_text | grep -q 'width="800"' || { echo "$signal: the settings lack the window size" >&2; exit 1; }
    [ -f "$PROFILES/profiles.xml" ] || { echo "$signal: the profile list is gone" >&2; exit 1; }
    xmllint --noout "$PROFILES/profiles.xml" || { echo "$signal: the profile list does not parse" >&2; exit 1; }
    if [ -e "$WORK/cwd/error.log" ]; then
        cat "$WORK/cwd/error.log" >&2
        exit 1
    fi
}

start_x
run_with_signal TERM
run_with_signal INT
