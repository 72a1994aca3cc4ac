#!/usr/bin/env bash
# Starts the real program in a real X server beside a prepared settings file,
# ends it the way a desktop session does (SIGTERM), and checks the settings
# file it leaves behind, key by key.
# Usage: end_to_end_test.sh <path to the Tessarund executable>
set -euo pipefail

readonly caption='QUORVANE(R) Calculation of DMX512 addresses'

# Inside the X server: start the program, wait for its window, end it with SIGTERM.
if [ "${1:-}" = "--inside-x-server" ]; then
    scratch=$2
    "$scratch/Tessarund" > "$scratch/stdout" 2> "$scratch/stderr" &
    pid=$!
    for _ in $(seq 1 100); do
        xwininfo -root -tree 2>/dev/null | grep -qF "$caption" && break
        sleep 0.1
    done
    xwininfo -root -tree | grep -qF "$caption" || {
        echo "FAIL: the window never appeared"; kill -KILL "$pid"; exit 1; }
    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || { echo "FAIL: the program ended with status $status"; cat "$scratch/stderr"; exit 1; }
    exit 0
fi

executable=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$executable" "$scratch/Tessarund"

cat > "$scratch/Tessarund.ini" <<'INI'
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

xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside-x-server "$scratch"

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
FileName=$scratch/Pump-2Ch=Adr-025-049
EditNameBox=Pump"
actual=$(cat "$scratch/Tessarund.ini")
if [ "$actual" != "$expected" ]; then
    echo "FAIL: the settings file differs"
    diff <(echo "$expected") <(echo "$actual") || true
    exit 1
fi
echo "PASS: settings written back on SIGTERM"
