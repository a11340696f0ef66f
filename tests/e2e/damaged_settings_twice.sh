# Two damaged settings files in two runs: the first is set aside as "settings.xml.damaged", the
# second as "settings.xml.damaged.1", and neither replaces the other.
source "$(dirname "$0")/lib.sh"

SYS="$WORK/home/.local/share/Quorvin/sys"
mkdir -p "$SYS"

start_x
for run in first second; do
    printf '<main><graphics width="%s"' "$run" >"$SYS/settings.xml"
    start_game
    wait_window Quorvin
    "$XCLOSE" Quorvin >/dev/null
    wait_exit
    expect_exit_zero
done
[ "$(cat "$SYS/settings.xml.damaged")" = '<main><graphics width="first"' ] || { echo "settings.xml.damaged is not the first" >&2; exit 1; }
[ "$(cat "$SYS/settings.xml.damaged.1")" = '<main><graphics width="second"' ] || { echo "settings.xml.damaged.1 is not the second" >&2; exit 1; }
# Both runs went on with the shipped settings and wrote them back.
settings_text | grep -q 'width="800"' || { echo "settings not written" >&2; exit 1; }
