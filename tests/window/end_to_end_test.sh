#!/usr/bin/env bash
# Starts the real program in a real X server beside a prepared settings file,
# ends it the way a desktop session does (SIGTERM), and checks what it leaves
# behind.
# Usage: end_to_end_test.sh <scenario> <path to the Tessarund executable>
# Scenarios:
#   terminated       the settings are written back on SIGTERM, key by key
#   file-size-limit  under a file size limit too small for the settings, the
#                    failed write shows the error box instead of killing the
#                    program; a second SIGTERM ends it; the file stays whole
#   box-at-shut-down the settings cannot be written (a folder stands in their
#                    place): a second SIGTERM ends the error box and the program
#   non-utf8-folder  in a folder whose name is no UTF-8, the settings are
#                    found there and a name that is no UTF-8 goes back byte for byte
set -euo pipefail

readonly caption='QUORVANE(R) Calculation of DMX512 addresses'
readonly box_title='Tessarund'  # the error box is titled with the application's name

# True when a top-level window with exactly this title and a window class is
# up. Qt's own helper windows have no class, and one of them bears the
# application's name, as the error box does.
window_up() {
    xwininfo -root -tree 2>/dev/null | grep -qF "\"$1\": (\""
}

wait_for_window() {
    for _ in $(seq 1 100); do
        window_up "$1" && return 0
        sleep 0.1
    done
    echo "FAIL: no window \"$1\" appeared"
    return 1
}

# Waits for the program to end and sets status to its exit status; a program
# still running after 30 s is killed (status 137); a sanitizer build on a busy
# machine takes seconds to end.
wait_for_end() {
    local pid=$1
    (
        sleep 30 &
        trap 'kill $!' TERM  # the sleep ends with the watchdog
        wait $!
        kill -KILL "$pid" 2>/dev/null
    ) &
    local watchdog=$!
    status=0
    wait "$pid" || status=$?
    kill "$watchdog" 2>/dev/null || true
}

# Inside the X server: start the program, wait for its window, end it with
# SIGTERM (twice where an error box is expected at shut-down).
if [ "${1:-}" = "--inside-x-server" ]; then
    scenario=$2
    folder=$3
    if [ "$scenario" = file-size-limit ]; then
        # ulimit -f counts blocks of 1024 bytes.
        (ulimit -f 16; exec "$folder/Tessarund") > "$folder/../stdout" 2> "$folder/../stderr" &
    else
        "$folder/Tessarund" > "$folder/../stdout" 2> "$folder/../stderr" &
    fi
    pid=$!
    wait_for_window "$caption" || { kill -KILL "$pid"; exit 1; }
    kill -TERM "$pid"
    if [ "$scenario" = file-size-limit ] || [ "$scenario" = box-at-shut-down ]; then
        wait_for_window "$box_title" || { kill -KILL "$pid"; cat "$folder/../stderr"; exit 1; }
        kill -TERM "$pid"
    fi
    wait_for_end "$pid"
    [ "$status" = 0 ] || { echo "FAIL: the program ended with status $status"; cat "$folder/../stderr"; exit 1; }
    exit 0
fi

scenario=$1
executable=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
folder=$scratch/program
[ "$scenario" = non-utf8-folder ] && folder=$scratch/$'Caf\xe9'
mkdir "$folder"
cp "$executable" "$folder/Tessarund"
settings=$folder/Tessarund.ini

case $scenario in
terminated)
    cat > "$settings" <<'INI'
; settings of the label sheet
[Other]
kept=yes

[Data]
rgTypeDMX=1
Left=40
Top=30
StartDmx=0x19
LengDMX=2
Nombers=12
Prefics=7
FileName=/nowhere/old
EditNameBox=Hall
INI
    ;;
file-size-limit)
    { echo '[Data]'; echo 'StartDmx=25'; for i in $(seq 1 1000); do echo "; a long comment line number $i of the file"; done; } > "$settings"
    ;;
box-at-shut-down)
    mkdir "$settings"
    ;;
non-utf8-folder)
    printf '[Data]\nrgTypeDMX=-1\nStartDmx=5\nEditNameBox=Caf\xe9\n' > "$settings"
    ;;
*)
    echo "unknown scenario $scenario"; exit 2
    ;;
esac
before=$(cat "$settings" 2>/dev/null || true)

# -noreset: the server would start afresh whenever its last client (xwininfo
# polling for the window) leaves, refusing the program if it connects then.
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" --inside-x-server "$scenario" "$folder"

# Only the program and its settings are left in its folder: no temporary file.
left=$(ls -A "$folder" | sort | tr '\n' ' ')
if [ "$left" != "Tessarund Tessarund.ini " ]; then
    echo "FAIL: the program's folder holds: $left"
    exit 1
fi

case $scenario in
terminated)
    expected="; settings of the label sheet
[Other]
kept=yes

[Data]
rgTypeDMX=1
Left=40
Top=30
StartDmx=25
LengDMX=2
Nombers=12
Prefics=7
FileName=$folder/Pump-2Ch=Adr-025-049
EditNameBox=Pump"
    ;;
file-size-limit)
    expected=$before
    ;;
box-at-shut-down)
    [ -d "$settings" ] || { echo "FAIL: the folder in the settings' place is gone"; exit 1; }
    echo "PASS: $scenario"
    exit 0
    ;;
non-utf8-folder)
    expected=$(printf '[Data]\nrgTypeDMX=-1\nStartDmx=5\nEditNameBox=Caf\xe9\nLeft=100\nTop=100\nLengDMX=1\nNombers=1\nPrefics=0\nFileName=%s/1Ch=Adr-005-006' "$folder")
    ;;
esac
actual=$(cat "$settings")
if [ "$actual" != "$expected" ]; then
    echo "FAIL: the settings file differs"
    diff <(echo "$expected") <(echo "$actual") | cat -v || true
    exit 1
fi
echo "PASS: $scenario"
