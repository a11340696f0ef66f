# The sound service in the real game: on SDL's dummy audio driver it starts, reads the volumes of
# the player's settings and writes both back at exit, the missing one as 100; when no audio device
# can be opened the game runs silent and leaves the volumes as they were. Every run ends with code
# 0 on the window's close request and leaves no error log.
source "$(dirname "$0")/lib.sh"

# The player's own settings: a sound volume and no music volume.
write_user_settings() {
    rm -rf "$XDG_DATA_HOME"
    mkdir -p "$XDG_DATA_HOME/Quorvin/sys"
    printf '%s' '<main><graphics width="800" height="600"/><Sound Sound="64"/></main>' \
        >"$XDG_DATA_HOME/Quorvin/sys/settings.xml"
}

run_and_close() {
    export SDL_AUDIODRIVER="$1"
    write_user_settings
    start_game
    wait_window Quorvin
    "$XCLOSE" Quorvin >/dev/null
    wait_exit
    expect_exit_zero
    if [ -e "$WORK/cwd/error.log" ]; then
        cat "$WORK/cwd/error.log" >&2
        exit 1
    fi
}

fail() {
    echo "$1" >&2
    settings_text >&2 || true
    cat "$WORK/game.log" >&2
    exit 1
}

export XDG_DATA_HOME="$WORK/home/.local/share"
start_x

run_and_close dummy
grep -q "No sound" "$WORK/game.log" && fail "sound did not start on the dummy driver"
settings_text | grep -q '<Sound Music="100" Sound="64" />' || fail "the volumes were not written back"

run_and_close no_such_driver
grep -q "No sound" "$WORK/game.log" || fail "sound started without a device"
settings_text | grep -q '<Sound Sound="64" />' || fail "the volumes changed while sound was off"
