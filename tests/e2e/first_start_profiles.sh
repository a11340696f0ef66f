# A newcomer's first start: the logos skipped with a key each, the profile creation screen; a name
# typed and Enter make the profile (found in "profiles.xml"), the demo screen follows and a
# screenshot of it is kept. A second start offers the selection screen with that name in its list.
source "$(dirname "$0")/lib.sh"

start_x
start_game
wait_window Quorvin
WID=$(game_window Quorvin)

skip_logos || exit 1

make_profile "$WID" Zoe || exit 1
# Exactly the typed name: none of the keys that skipped the logos was typed into it.
has_profile() { profiles_text | grep -q 'CurrentUser="Zoe"'; }
if ! wait_until "$E2E_DEADLINE" has_profile; then
    echo "no profile Zoe in profiles.xml:" >&2
    profiles_text >&2 || true
    exit 1
fi

# The demo screen: the sun and the panel.
demo_shown() {
    shot && colour_near "$(pixel "$WORK/window.png" 140 330)" "240,176,32" 12 &&
        colour_near "$(pixel "$WORK/window.png" 560 200)" "208,216,232" 12
}
wait_until "$E2E_DEADLINE" demo_shown || { echo "the demo screen did not follow the profile" >&2; exit 1; }
cp "$WORK/window.png" "$WORK/demo_after_profile.png"

"$XCLOSE" Quorvin >/dev/null
wait_exit
expect_exit_zero

# The second start: the selection screen, its first row (a button at y 130) captioned in white.
start_game
wait_window Quorvin
WID=$(game_window Quorvin)
wait_until "$E2E_DEADLINE" logo_up || { echo "no logo was drawn on the second start" >&2; exit 1; }
xdotool windowfocus --sync "$WID"
for logo in 1 2 3; do xdotool key --window "$WID" space; done
row=0
listed() {
    shot || return 1
    colour_near "$(pixel "$WORK/window.png" 300 130)" "58,110,165" 16 || return 1
    row=$(count_colour "$WORK/window.png" 300 115 200 30 '#FFFFFF' 15%)
    [ "$row" -gt 10 ]
}
if ! wait_until "$E2E_DEADLINE" listed; then
    echo "the selection screen does not list the profile (white pixels in the row: $row)" >&2
    exit 1
fi
# Escape leaves it for the demo screen with the profile kept.
xdotool key Escape
wait_until "$E2E_DEADLINE" demo_shown || { echo "Escape did not lead to the demo screen" >&2; exit 1; }
"$XCLOSE" Quorvin >/dev/null
wait_exit
expect_exit_zero
profiles_text | grep -q 'Zoe' || { echo "the profile was lost" >&2; exit 1; }
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
