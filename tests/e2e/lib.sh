# Shared by the end-to-end tests: a private X server, a private home, and waiting helpers.
set -euo pipefail

: "${QUORVIN_EXE:?the game executable}"
: "${XCLOSE:?the xclose helper}"

WORK=$(mktemp -d)
XVFB_PID=""
GAME_PID=""

# E2E_KEEP=1 keeps the work directory (logs, home, screenshots) of a failed test and names it.
cleanup() {
    local status=$?
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    if [ "$status" != 0 ] && [ -n "${E2E_KEEP:-}" ]; then
        echo "kept $WORK" >&2
    else
        rm -rf "$WORK"
    fi
}
trap cleanup EXIT

# How long any wait may last, in seconds. Generous: under a parallel CTest run on a busy machine a
# sanitized build can take many seconds to start, draw or shut down. Each wait polls, so a quick
# machine passes quickly.
E2E_DEADLINE="${E2E_DEADLINE:-90}"

# Runs the command every tenth of a second until it succeeds (returns 0) or the deadline passes
# (returns 1). Usage: wait_until SECONDS COMMAND [ARGS...]
wait_until() {
    local seconds="$1"
    shift
    local end=$(( SECONDS + seconds ))
    while true; do
        if "$@"; then return 0; fi
        [ "$SECONDS" -ge "$end" ] && return 1
        sleep 0.1
    done
}

# Starts Xvfb on a free display number and points DISPLAY at it. -noreset: by default the server
# resets when its last client leaves, and a client that connects during the reset is dropped; a
# test that starts the game again right after the last one ended (or after an xdotool call) would
# then, on a busy machine, now and then see the game find no display.
start_x() {
    local fdfile="$WORK/display"
    exec 5>"$fdfile"
    Xvfb -displayfd 5 -screen 0 "${1:-1280x1024x24}" -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    if ! wait_until "$E2E_DEADLINE" test -s "$fdfile"; then
        echo "Xvfb did not start" >&2
        cat "$WORK/xvfb.log" >&2 || true
        exit 1
    fi
    exec 5>&-
    export DISPLAY=":$(head -n1 "$fdfile")"
}

# The game runs with a private home, data home and runtime directory, and in its own directory.
start_game() {
    export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/.local/share" XDG_RUNTIME_DIR="$WORK/run"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$WORK/cwd"
    chmod 700 "$XDG_RUNTIME_DIR"
    (cd "$WORK/cwd" && exec "$QUORVIN_EXE") >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
}

# The demo program, in the same way.
start_demo() {
    export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/.local/share" XDG_RUNTIME_DIR="$WORK/run"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$WORK/cwd"
    chmod 700 "$XDG_RUNTIME_DIR"
    (cd "$WORK/cwd" && exec "${QUORVIN_DEMO_EXE:?the demo program}") >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
}

window_exists() { xdotool search --name "^${1}\$" >/dev/null 2>&1; }

# Waits until a window of that name exists.
wait_window() {
    local name="$1"
    if wait_until "$E2E_DEADLINE" window_exists "$name"; then return 0; fi
    echo "no window named $name appeared on $DISPLAY; its windows:" >&2
    xwininfo -root -tree >&2 || true
    cat "$WORK/game.log" >&2 || true
    if [ -n "${E2E_KEEP:-}" ] && [ -n "$GAME_PID" ]; then
        {
            echo "== clients"; xlsclients -l || true
            echo "== environ"; tr '\0' '\n' <"/proc/$GAME_PID/environ" | grep -E 'DISPLAY|SDL|XDG|WAYLAND' || true
            echo "== sockets"; ss -xp 2>/dev/null | grep "pid=$GAME_PID," || true
            echo "== stacks"; timeout 60 gdb -p "$GAME_PID" -batch -ex "print (char*)SDL_GetCurrentVideoDriver()" -ex "thread apply all bt" 2>&1 || true
        } >"$WORK/diagnosis.txt" 2>&1
    fi
    return 1
}

game_ended() { ! kill -0 "$GAME_PID" 2>/dev/null; }

# Waits for the game to end and sets EXIT_CODE (not in a subshell: only this shell can wait for it).
wait_exit() {
    EXIT_CODE=0
    if ! wait_until "$E2E_DEADLINE" game_ended; then
        echo "the game did not end" >&2
        cat "$WORK/game.log" >&2 || true
        return 1
    fi
    wait "$GAME_PID" || EXIT_CODE=$?
    GAME_PID=""
    return 0
}

# Waits until the file exists and is not empty.
wait_file() {
    if wait_until "$E2E_DEADLINE" test -s "$1"; then return 0; fi
    echo "$1 was not written" >&2
    return 1
}

# Runs one more start of the game in the same home and directory, in the foreground; sets
# SECOND_EXIT_CODE.
run_second_start() {
    SECOND_EXIT_CODE=0
    (cd "$WORK/cwd" && timeout "$E2E_DEADLINE" "$QUORVIN_EXE") >"$WORK/second.log" 2>&1 || SECOND_EXIT_CODE=$?
}

# The id of the game's window.
game_window() {
    xdotool search --name "^${1}\$" | head -n1
}

# The colour of one pixel of an image file as "r,g,b" (0 to 255).
pixel() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 \
        -format '%[fx:int(255*r+0.5)],%[fx:int(255*g+0.5)],%[fx:int(255*b+0.5)]' info:
}

# How many pixels of the rectangle (image, left, top, width, height) are within the fuzz (a
# percentage) of the colour ("#RRGGBB"). Every other pixel turns black first, so a pixel that was
# white already counts only when white is the colour asked for.
count_colour() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -fuzz "$7" -fill black +opaque "$6" -fill white -opaque "$6" \
        -colorspace gray -format '%[fx:int(mean*w*h+0.5)]' info:
}

# True when the two "r,g,b" colours differ by at most the tolerance in every channel.
colour_near() {
    local IFS=,
    read -r r1 g1 b1 <<<"$1"
    read -r r2 g2 b2 <<<"$2"
    local t="$3"
    [ $(( r1 > r2 ? r1 - r2 : r2 - r1 )) -le "$t" ] && [ $(( g1 > g2 ? g1 - g2 : g2 - g1 )) -le "$t" ] &&
        [ $(( b1 > b2 ? b1 - b2 : b2 - b1 )) -le "$t" ]
}

# The settings file the game writes, as UTF-8 text.
settings_text() {
    iconv -f UTF-16 -t UTF-8 "$XDG_DATA_HOME/Quorvin/sys/settings.xml"
}

# Fails the test with the game's output when the last exit code is not 0.
expect_exit_zero() {
    if [ "$EXIT_CODE" != 0 ]; then
        echo "exit code $EXIT_CODE" >&2
        cat "$WORK/game.log" >&2
        exit 1
    fi
}

# On a first start past its logos: waits for the profile creation screen (its panel beside the
# name field), types the name into it as a player does and presses Enter. Returns 1 when the screen
# does not come.
# Takes a picture of the window WID into $WORK/window.png.
shot() { import -window "$WID" "$WORK/window.png" 2>/dev/null; }

# Waits until the first logo is up (the middle of the window WID no longer black), then skips the
# three logos with a key each.
skip_logos() {
    logo_up() { shot && [ "$(pixel "$WORK/window.png" 400 260)" != "0,0,0" ]; }
    wait_until "$E2E_DEADLINE" logo_up || { echo "no logo was drawn" >&2; return 1; }
    xdotool windowfocus --sync "$WID"
    for _ in 1 2 3; do xdotool key --window "$WID" space; done
}

make_profile() {
    local wid="$1" name="$2"
    creation_shown() {
        import -window "$wid" "$WORK/creation.png" 2>/dev/null &&
            colour_near "$(pixel "$WORK/creation.png" 250 320)" "208,216,232" 12
    }
    if ! wait_until "$E2E_DEADLINE" creation_shown; then
        echo "the profile creation screen is not shown" >&2
        return 1
    fi
    xdotool type --delay 80 "$name"
    xdotool key Return
}

# The main menu over its fixed background: the backdrop left of the buttons and the Start button's
# normal frame left of its caption.
main_menu_shown() {
    import -window "$1" "$WORK/menu.png" 2>/dev/null &&
        colour_near "$(pixel "$WORK/menu.png" 100 300)" "106,68,36" 12 &&
        colour_near "$(pixel "$WORK/menu.png" 330 210)" "192,128,48" 12
}

# A left click at that place of the window, the cursor arriving there from beside it, so that what
# lies under it sees it come even when it rested there already.
click_at() {
    xdotool mousemove --window "$1" "$(( $2 + 3 ))" "$(( $3 + 3 ))"
    sleep 0.1
    xdotool mousemove --window "$1" "$2" "$3"
    sleep 0.2
    xdotool click 1
}

# The cursor moved over the game's window from x0 y0 to x1 y1 in five steps, as a hand drags it.
move_in_steps() {
    for k in 1 2 3 4 5; do
        xdotool mousemove --window "$WID" "$(( $1 + ($3 - $1) * k / 5 ))" "$(( $2 + ($4 - $2) * k / 5 ))"
        sleep 0.05
    done
}

# True when the window's pixel at x, y lies within 14 of the colour "r,g,b" (a fresh screenshot).
screen_shown() {
    shot && colour_near "$(pixel "$WORK/window.png" "$1" "$2")" "$3" 14
}
# The world map's stand-in by its backdrop, and the level screen by level 0's deep water.
world_map() { screen_shown 50 100 "82,127,69"; }
level_screen() { screen_shown 50 100 "26,74,138"; }
# The world map with its interface (the main-menu button): a zoom-out shows the world map at its
# start and its interface only at its end.
world_map_ready() { world_map && colour_near "$(pixel "$WORK/window.png" 610 560)" "192,128,48" 14; }
# A check that failed: its message, the game's log and any "error.log", then exit 1.
fail() { echo "$1" >&2; cat "$WORK/game.log" >&2; cat "$WORK/cwd/error.log" >&2 2>/dev/null; exit 1; }
# step MESSAGE CHECK...: the check, waited for until the deadline; else the message and a failure.
step() { wait_until "$E2E_DEADLINE" "${@:2}" || fail "$1"; }

# A man's figure: the friend's skin (its green face, its darker frame) over most of the 5 x 9 pixels
# about the point, which his body covers whatever his standing sway.
man_at() {
    local left=$(( $1 - 2 )) top=$(( $2 - 4 )) face frame
    face=$(count_colour "$WORK/window.png" "$left" "$top" 5 9 "#40FF40" 6%)
    frame=$(count_colour "$WORK/window.png" "$left" "$top" 5 9 "#208020" 6%)
    [ $(( face + frame )) -ge 8 ]
}

# Level 0's unbuilt wood mill (point 2 at 480, 300, drawn 12 above it) in the last screenshot: the
# pale lines of its outline and braces over most of its 48 × 48 box.
wood_mill_outline() { [ "$(count_colour "$WORK/window.png" 456 264 48 48 "#F0E0A0" 8%)" -ge 100 ]; }

# Level 0 of the level file (its path given) and its start point's waiting room, as the level
# works it out: the men the start point brings ("MenAmount"), the way points the player's roads
# join to the start point (total) and those of them without a building (free); a point under a
# building that men may wait at holds ceil(men / (total + free)) men, or, when the men are more
# than total + free, ceil((men - free) / total + 1). Prints "men holds".
level0_start_room() {
    local level points arcs buildings start men
    level=$(awk 'f == 0 && /<Level / { f = 1 } f == 1 { print } f == 1 && /<\/Level>/ { exit }' "$1" | tr '\n' ' ')
    points=$(sed -e 's/<Arcs>.*//' <<<"$level" | grep -o '<Point Pos=' | wc -l)
    arcs=$(grep -o '<Arc [^>]*>' <<<"$level" | sed -E 's/.*p1="([0-9]+)".*p2="([0-9]+)".*Type="([0-9]+)".*/\1 \2 \3/')
    buildings=$(sed -e 's/.*<Buildings>//' -e 's/<\/Buildings>.*//' <<<"$level" | grep -oE 'Type="[0-9]+"|index="[0-9]+"' |
        awk -F'"' '/Type/ { type = $2 } /index/ { print $2, type }')
    start=$(awk '$2 == 8 { print $1; exit }' <<<"$buildings")
    men=$(grep -oE 'MenAmount="[0-9]+"' <<<"$level" | head -n1 | grep -oE '[0-9]+')
    awk -v points="$points" -v start="$start" -v men="$men" -v buildings="$buildings" '
        { road[$1, $2] = road[$2, $1] = ($3 == 1) }
        END {
            n = split(buildings, b, "\n")
            for (k = 1; k <= n; ++k) { split(b[k], pair, " "); under[pair[1]] = 1 }
            joined[start] = 1; queue[0] = start; head = 0; tail = 1
            while (head < tail) {
                p = queue[head++]
                for (q = 0; q < points; ++q) if (!(q in joined) && road[p, q]) { joined[q] = 1; queue[tail++] = q }
            }
            total = 0; free = 0
            for (p in joined) { ++total; if (!(p in under)) ++free }
            factor = men > total + free ? (men - free) / total + 1 : men / (total + free)
            holds = int(factor); if (holds < factor) ++holds
            print men, holds
        }' <<<"$arcs"
}

# A level zooms in from its node before it can be played, and Escape and the level's input do
# nothing meanwhile; the world map covers its deep water until the zoom has ended.
wait_zoom_in() { wait_until "$E2E_DEADLINE" level_screen; }
# After the way back to the world map: until the zoom-out has ended and the interface is back.
wait_zoom_out() { wait_until "$E2E_DEADLINE" world_map_ready; }

# The control panel over a running level: the stock line's white text on its strip. A fresh level
# shows it once the start point's caravan has arrived and its men are born.
panel_shown() { shot && [ "$(count_colour "$WORK/window.png" 30 15 550 22 "#FFFFFF" 10%)" -gt 150 ]; }

# From the main menu: Start, then level 0's node on the world map, until its zoom-in has ended.
open_level0() {
    click_at "$WID" 400 210   # Start
    wait_until "$E2E_DEADLINE" world_map || { echo "Start did not lead to the world map" >&2; return 1; }
    click_at "$WID" 140 420   # the node of level 0
    wait_zoom_in || { echo "the node did not open level 0" >&2; return 1; }
}
# The same, then until the caravan has brought the men and the control panel shows (a few seconds of
# its drive on a fresh level; at once on a level continued).
enter_level0() {
    open_level0 || return 1
    wait_until "$E2E_DEADLINE" panel_shown || { echo "level 0 shows no control panel" >&2; return 1; }
}

# From a running level: Escape, World map and Yes back to the world map (through the zoom-out), its main-menu button, then
# Exit, the cursor moved onto Yes and a click; the game's exit is waited for and must be 0.
leave_level_and_exit() {
    local panel="232,216,176"
    xdotool windowfocus --sync "$WID"
    xdotool key --window "$WID" Escape
    wait_until "$E2E_DEADLINE" screen_shown 290 120 "$panel" || { echo "Escape did not open the game menu" >&2; return 1; }
    click_at "$WID" 400 315   # World map
    wait_until "$E2E_DEADLINE" screen_shown 250 300 "208,216,232" || { echo "World map did not ask" >&2; return 1; }
    click_at "$WID" 330 350   # Yes
    wait_zoom_out || { echo "Yes did not return to the world map" >&2; return 1; }
    click_at "$WID" 680 560
    wait_until "$E2E_DEADLINE" main_menu_shown "$WID" || { echo "no main menu after the world map" >&2; return 1; }
    exit_from_main_menu
}

# From the main menu: Exit, the cursor moved onto Yes and a click; the game's exit is waited for
# and must be 0.
exit_from_main_menu() {
    local panel="232,216,176"
    click_at "$WID" 400 485   # Exit
    wait_until "$E2E_DEADLINE" screen_shown 250 300 "$panel" || { echo "Exit did not ask" >&2; return 1; }
    for x in 160 180 200 220 240 260 280 300 310; do
        xdotool mousemove --window "$WID" "$x" 360
        sleep 0.05
    done
    sleep 0.3
    xdotool click 1
    wait_exit
    expect_exit_zero
}

# A new player NAME who owns the plans given (product ids, as a shop sells them): the game started,
# the profile made, Start and the world map's main-menu button (which write the profile's files),
# the game left from the main menu, each plan set in the profile ("Product" and the id,
# set_profile_value), the game started again up to its main menu. WID is the new window.
new_profile_with_plans() {
    local name="$1" product
    shift
    start_game
    wait_window Quorvin
    WID=$(game_window Quorvin)
    skip_logos || return 1
    make_profile "$WID" "$name" || return 1
    wait_until "$E2E_DEADLINE" main_menu_shown "$WID" || { echo "no main menu after the profile" >&2; return 1; }
    # The world map's main-menu button saves the profile: its property file is written.
    click_at "$WID" 400 210   # Start
    wait_until "$E2E_DEADLINE" world_map_ready || { echo "Start did not lead to the world map" >&2; return 1; }
    click_at "$WID" 680 560
    wait_until "$E2E_DEADLINE" main_menu_shown "$WID" || { echo "no main menu after the world map" >&2; return 1; }
    exit_from_main_menu || { echo "the first run did not end as a player ends it" >&2; return 1; }
    [ -e "$WORK/cwd/error.log" ] && { echo "the first run wrote error.log" >&2; return 1; }
    for product in "$@"; do
        set_profile_value "Product$product" 1 || { echo "the plan $product could not be set" >&2; return 1; }
    done
    start_game
    wait_window Quorvin
    WID=$(game_window Quorvin)
    skip_logos || return 1
    wait_until "$E2E_DEADLINE" main_menu_shown "$WID" || { echo "the second run shows no main menu" >&2; return 1; }
}

# In the demo program: the demo screen's "Game kit" button, until the game kit's screen shows (its
# backdrop left of the effects panel).
kit_screen() { screen_shown 50 100 "66,95,141"; }
open_game_kit() {
    demo_up() { shot && [ "$(pixel "$WORK/window.png" 400 300)" != "0,0,0" ]; }
    wait_until "$E2E_DEADLINE" demo_up || { echo "the demo screen was not drawn" >&2; return 1; }
    click_at "$WID" 130 40   # Game kit
    wait_until "$E2E_DEADLINE" kit_screen || { echo "the Game kit button did not open the game kit's screen" >&2; return 1; }
}

# More than a few pixels of the area ("WxH+X+Y") differ from the same area of the picture: the area
# alone is taken from the window, so that the check is quick enough to see a short effect. The count
# is left in $differing for the messages.
differing=""
area_differs_from() {
    import -window "$WID" -crop "$2" +repage "$WORK/area_now.png" 2>/dev/null || return 1
    differing=$(compare -metric AE "$WORK/area_now.png" "$1" null: 2>&1 || true)
    [ "${differing%% *}" -gt 20 ] 2>/dev/null
}
# The whole window equals the picture, pixel for pixel.
window_equals() {
    shot || return 1
    differing=$(compare -metric AE "$WORK/window.png" "$1" null: 2>&1 || true)
    [ "${differing%% *}" = 0 ]
}

# The profile list of the private home, as UTF-8 text.
profiles_text() {
    iconv -f UTF-16 -t UTF-8 "$WORK/home/.local/share/Quorvin/profiles/profiles.xml" 2>/dev/null
}

# Sets one value of the current profile between two runs of the game (the game is not running):
# NAME VALUE [TYPE, "Int" unless given], in place of any value of that name, for example a plan a
# shop would sell later, "Product22". The property file keeps its UTF-16 text and its byte order
# mark. A product ("Product" and 0 to 33) is kept in the profile's save file too, which the game
# applies over the property file when it starts: there the value is written into the products'
# section (after the count of 16 awards, their 24-byte records, the 244 bytes of the tutorial and
# the product count), 4 bytes little-endian. Each file is written under a temporary name and
# renamed over the old one.
set_profile_value() {
    local name="$1" value="$2" type="${3:-Int}"
    local dir="$WORK/home/.local/share/Quorvin/profiles" list user id file save bom=""
    list=$(profiles_text) || { echo "no profile list" >&2; return 1; }
    user=$(grep -o 'CurrentUser="[^"]*"' <<<"$list" | head -n1 | cut -d'"' -f2)
    id=$(grep -o '<Profile [^>]*>' <<<"$list" | grep "Name=\"$user\"" | grep -o 'ID="[0-9]*"' | grep -o '[0-9]\+')
    file="$dir/$(printf '%08d' "$id").xml"
    [ -s "$file" ] || { echo "no property file for the profile $user" >&2; return 1; }
    [ "$(head -c 2 "$file" | od -An -tx1 | tr -d ' ')" = "fffe" ] && bom=1
    {
        [ -n "$bom" ] && printf '\xff\xfe'
        iconv -f UTF-16LE -t UTF-8 "$file" | sed -e '1s/^\xef\xbb\xbf//' -e "s|<prop Name=\"$name\" [^>]*/>||g" \
            -e "s|</Props>|<prop Name=\"$name\" Val=\"$value\" Type=\"$type\"/></Props>|" | iconv -f UTF-8 -t UTF-16LE
    } >"$file.tmp" && mv "$file.tmp" "$file" || return 1
    save="$dir/$(printf '%08d' "$id").save"
    if [[ "$name" =~ ^Product([0-9]+)$ ]] && [ -s "$save" ]; then
        local product=${BASH_REMATCH[1]} at=$(( 4 + 16 * 24 + 244 + 4 ))
        [ "$(od -An -tu4 -j $(( at - 4 )) -N4 "$save" | tr -d ' ')" -gt "$product" ] ||
            { echo "the save file holds no product $product" >&2; return 1; }
        cp "$save" "$save.tmp"
        printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(( value & 255 )) $(( (value >> 8) & 255 )) \
            $(( (value >> 16) & 255 )) $(( (value >> 24) & 255 )))" |
            dd of="$save.tmp" bs=1 seek=$(( at + 4 * product )) conv=notrunc status=none && mv "$save.tmp" "$save"
    fi
}
