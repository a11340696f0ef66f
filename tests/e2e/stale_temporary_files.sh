# The safe writer's temporary files that a killed game left in the per-user directory are gone
# after the next start; files of other names beside them stay.
source "$(dirname "$0")/lib.sh"

USER_DIR="$WORK/home/.local/share/Quorvin"
mkdir -p "$USER_DIR/sys" "$USER_DIR/profiles"
printf 'stale' >"$USER_DIR/sys/.settings.xml.Ab3dE9"
printf 'stale' >"$USER_DIR/profiles/.profiles.xml.x1Y2z3"
for name in sys/.settings.xml.Ab3dE sys/settings.xml.Ab3dE9 profiles/.notes.txt profiles/00000001.sav; do
    printf 'kept' >"$USER_DIR/$name"
done

start_x
start_game
wait_window Quorvin
for name in sys/.settings.xml.Ab3dE9 profiles/.profiles.xml.x1Y2z3; do
    [ ! -e "$USER_DIR/$name" ] || { echo "$name is still there" >&2; exit 1; }
done
for name in sys/.settings.xml.Ab3dE sys/settings.xml.Ab3dE9 profiles/.notes.txt profiles/00000001.sav; do
    [ "$(cat "$USER_DIR/$name")" = kept ] || { echo "$name was touched" >&2; exit 1; }
done
"$XCLOSE" Quorvin >/dev/null
wait_exit
expect_exit_zero
