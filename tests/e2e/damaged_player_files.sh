# A damaged profile list or property file never stops the game: for each file and each kind of
# damage the game passes its logos, keeps running, has set the file aside as ".damaged", has
# logged why in "error.log", and exits with code 0 when its window is closed.
source "$(dirname "$0")/lib.sh"

LIST='<?xml version="1.0" encoding="UTF-8"?><Profiles NextID="2" CurrentUser="Ann" NowPlaying="0"><Profile Name="Ann" ID="1"/></Profiles>'
PROPS='<?xml version="1.0" encoding="UTF-8"?><Props><prop Name="CurrentLevel" Val="3" Type="Int"/></Props>'

# Writes one kind of damage to a file.
damage() {
    local kind="$1" file="$2"
    case "$kind" in
        garbage) printf '\x13\x9c garbage \xff<<&' >"$file" ;;
        cut) printf '%s' "${LIST:0:70}" >"$file" ;;
        empty) : >"$file" ;;
        odd) printf '\xff\xfe<\0P\0/\0>' >"$file" ;;   # UTF-16 of odd length
        deep) { printf '<a>%.0s' $(seq 10000); printf '</a>%.0s' $(seq 10000); } >"$file" ;;
    esac
}

# Presses and releases Space in the game's window, then tells whether the file has been set aside.
# Each press skips one logo; the third ends the logos and the profile list is read.
tap_and_check() {
    xdotool windowfocus --sync "$(game_window Quorvin)" key space 2>/dev/null || true
    test -e "$1"
}

logged() { grep -q "$1" "$WORK/cwd/error.log" 2>/dev/null; }

run_case() {
    local file="$1" kind="$2"
    local profiles="$WORK/home/.local/share/Quorvin/profiles"
    rm -rf "$WORK/home" "$WORK/cwd"
    mkdir -p "$profiles"
    printf '%s' "$LIST" >"$profiles/profiles.xml"
    printf '%s' "$PROPS" >"$profiles/00000001.xml"
    damage "$kind" "$profiles/$file"
    cp "$profiles/$file" "$WORK/damaged"

    start_game
    wait_window Quorvin
    if ! wait_until "$E2E_DEADLINE" tap_and_check "$profiles/$file.damaged"; then
        echo "$file, $kind: not set aside" >&2
        ls -la "$profiles" >&2
        cat "$WORK/game.log" "$WORK/cwd/error.log" >&2 || true
        exit 1
    fi
    cmp -s "$profiles/$file.damaged" "$WORK/damaged" || { echo "$file, $kind: the copy set aside differs" >&2; exit 1; }
    if ! wait_until "$E2E_DEADLINE" logged "filename: profiles/$file"; then
        echo "$file, $kind: the reason is not logged" >&2
        cat "$WORK/cwd/error.log" >&2 || true
        exit 1
    fi
    # A fatal error would end the game with code 1; it runs on and takes the close request.
    game_ended && { echo "$file, $kind: the game stopped" >&2; cat "$WORK/cwd/error.log" >&2; exit 1; }
    "$XCLOSE" Quorvin >/dev/null
    wait_exit
    expect_exit_zero
    # The damaged list is not read again: the next start is a first start.
    if [ "$file" = profiles.xml ] && [ -e "$profiles/profiles.xml" ]; then
        echo "$file, $kind: a list was written without a profile" >&2
        exit 1
    fi
    echo "$file, $kind: ok"
}

start_x
for file in profiles.xml 00000001.xml; do
    for kind in garbage cut empty odd deep; do
        run_case "$file" "$kind"
    done
done
