# A newcomer's first start: the logos skipped with a key each, the loading screen, the profile
# creation screen; a name typed and Enter make the profile (found in "profiles.xml") and the main
# menu follows, showing it, and a screenshot of it is kept. A second start leads through the logos
# and the loading screen straight to that player's main menu.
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

# The main menu with the name in yellow under its caption.
name_shown() { [ "$(count_colour "$WORK/menu.png" 360 138 80 24 '#FFFF40' 20%)" -gt 20 ]; }
menu_with_name() { main_menu_shown "$WID" && name_shown; }
wait_until "$E2E_DEADLINE" menu_with_name || { echo "the main menu did not follow the profile" >&2; exit 1; }
cp "$WORK/menu.png" "$WORK/menu_after_profile.png"

"$XCLOSE" Quorvin >/dev/null
wait_exit
expect_exit_zero

# The second start: no creation screen, the player's main menu.
start_game
wait_window Quorvin
WID=$(game_window Quorvin)
skip_logos || exit 1
creation_seen=0
menu_or_creation() {
    import -window "$WID" "$WORK/menu.png" 2>/dev/null || return 1
    colour_near "$(pixel "$WORK/menu.png" 250 320)" "208,216,232" 12 && creation_seen=1
    menu_with_name
}
wait_until "$E2E_DEADLINE" menu_or_creation || { echo "the second start did not show the main menu" >&2; exit 1; }
[ "$creation_seen" = 0 ] || { echo "the second start offered the creation screen" >&2; exit 1; }
"$XCLOSE" Quorvin >/dev/null
wait_exit
expect_exit_zero
profiles_text | grep -q 'Zoe' || { echo "the profile was lost" >&2; exit 1; }
if [ -e "$WORK/cwd/error.log" ]; then
    cat "$WORK/cwd/error.log" >&2
    exit 1
fi
