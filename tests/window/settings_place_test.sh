#!/usr/bin/env bash
# Starts copies of the real program in a real X server from awkward places and
# checks where each reads and writes its settings and which folder it proposes
# for pictures: a folder whose name is not UTF-8, one whose name holds a line
# break, a read-only folder as an installed program meets it (with and without
# XDG_CONFIG_HOME), and --settings. Each copy is ended the way a desktop
# session does (SIGTERM).
# Usage: settings_place_test.sh <path to the Tessarund executable>
set -euo pipefail

readonly caption='QUORVANE(R) Calculation of DMX512 addresses'
readonly nobody=65534

if [ "${1:-}" != "--inside-x-server" ]; then
    before=$(stat -c '%Y %s' /Tessarund.ini 2>/dev/null || echo none)
    # -ac: a copy running as another user connects without the session's cookie.
    status=0
    xvfb-run -a -s "-screen 0 1024x768x24 -ac -noreset" bash "$0" --inside-x-server "$1" || status=$?
    after=$(stat -c '%Y %s' /Tessarund.ini 2>/dev/null || echo none)
    if [ "$before" != "$after" ]; then
        echo "FAIL: a settings file was written at /Tessarund.ini"
        status=1
    fi
    exit $status
fi

executable=$2
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
chmod 755 "$scratch"  # an unprivileged copy must reach its folders
# A runtime folder for each user a copy runs as, as a session gives it.
mkdir -m 700 "$scratch/runtime" "$scratch/runtime-unprivileged"
as_root=no
[ "$(id -u)" -eq 0 ] && as_root=yes && chown $nobody:$nobody "$scratch/runtime-unprivileged"

failures=0
fail() {
    echo "FAIL: $case_name: $*"
    failures=$((failures + 1))
}

# The case's variables: case_name, home (made here), xdg (XDG_CONFIG_HOME,
# empty for unset), unprivileged (yes: run as nobody when the test is root).
new_case() {
    case_name=$1
    home=$scratch/home-$((++case_number))
    mkdir -p "$home"
    xdg=
    unprivileged=no
}
case_number=0

# Copies the executable into the folder $1.
install_copy() {
    mkdir -p "$1"
    cp "$executable" "$1/Tessarund"
}

# Starts the copy at $1 with the further arguments in an environment of its
# own, waits for its window, ends it with SIGTERM and waits for it to end.
run_copy() {
    local runtime=$scratch/runtime
    [ "$unprivileged" = yes ] && [ "$as_root" = yes ] && runtime=$scratch/runtime-unprivileged
    local command=(env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$home" XDG_RUNTIME_DIR="$runtime")
    [ -n "$xdg" ] && command+=(XDG_CONFIG_HOME="$xdg")
    # A sanitizer build reads its options (the leak suppressions) from these.
    local name
    for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
        [ -n "${!name:-}" ] && command+=("$name=${!name}")
    done
    command+=("$@")
    if [ "$unprivileged" = yes ] && [ "$as_root" = yes ]; then
        chown -R $nobody:$nobody "$home" ${xdg:+"$xdg"}
        command=(setpriv --reuid=$nobody --regid=$nobody --clear-groups -- "${command[@]}")
    fi
    "${command[@]}" > "$scratch/stdout" 2> "$scratch/stderr" &
    local pid=$!
    for _ in $(seq 1 100); do
        xwininfo -root -tree 2>/dev/null | grep -qF "$caption" && break
        sleep 0.1
    done
    if ! xwininfo -root -tree | grep -qF "$caption"; then
        fail "the window never appeared: $(cat "$scratch/stderr")"
        kill -KILL $pid
        wait $pid || true
        return
    fi
    kill -TERM $pid
    # An error box at shut-down would hold the program open.
    for _ in $(seq 1 100); do
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 $pid 2>/dev/null; then
        fail "the program did not end on SIGTERM (an error box?)"
        kill -KILL $pid
    fi
    local status=0
    wait $pid || status=$?
    [ $status -eq 0 ] || fail "the program ended with status $status: $(cat "$scratch/stderr")"
}

prepared_settings='[Data]
rgTypeDMX=1
StartDmx=25
LengDMX=2
Nombers=12
Prefics=7
EditNameBox=Pump'

# The keys read from prepared_settings and written back, FileName aside.
prepared_keys=$(grep -v '^\[' <<< "$prepared_settings")

# What a first run with no settings writes, FileName aside.
first_run_keys='rgTypeDMX=0
StartDmx=1
LengDMX=1
Nombers=1
Prefics=0
EditNameBox=Spot'

# Left is no key of prepared_settings: written means the window wrote the file.
written_by_the_window() {
    grep -qx 'Left=100' "$1" || fail "the window did not write $1"
}

keys_without_file_name() {
    grep -E '^(rgTypeDMX|StartDmx|LengDMX|Nombers|Prefics|EditNameBox)=' "$1" || true
}

new_case "folder name not UTF-8"
folder=$scratch/$'labels-\xff\xfe'
install_copy "$folder"
printf '%s\n' "$prepared_settings" > "$folder/Tessarund.ini"
run_copy "$folder/Tessarund"
written_by_the_window "$folder/Tessarund.ini"
[ "$(keys_without_file_name "$folder/Tessarund.ini")" = "$prepared_keys" ] ||
    fail "the settings beside the executable were not read and written back"
grep -qxF "FileName=$folder/Pump-2Ch=Adr-025-049" "$folder/Tessarund.ini" ||
    fail "the proposed picture is not in the program folder: $(grep FileName "$folder/Tessarund.ini")"
[ ! -e "$home/.config" ] || fail "settings were written to the configuration folder"

new_case "folder name with a line break"
folder=$scratch/$'line\nbreak'
install_copy "$folder"
printf '%s\n' "$prepared_settings" > "$folder/Tessarund.ini"
run_copy "$folder/Tessarund"
written_by_the_window "$folder/Tessarund.ini"
[ "$(keys_without_file_name "$folder/Tessarund.ini")" = "$prepared_keys" ] ||
    fail "the settings beside the executable were not read and written back"
[ ! -e "$home/.config" ] || fail "settings were written to the configuration folder"

new_case "read-only folder: ~/.config, made on exit"
folder=$scratch/installed-1
install_copy "$folder"
chmod 555 "$folder"
mkdir "$home/Pictures"
unprivileged=yes
run_copy "$folder/Tessarund"
settings=$home/.config/Tessarund/Tessarund.ini
if [ -f "$settings" ]; then
    [ "$(keys_without_file_name "$settings")" = "$first_run_keys" ] || fail "unexpected settings: $(cat "$settings")"
    grep -qxF "FileName=$home/Pictures/Spot-1Ch=Adr-001-002" "$settings" ||
        fail "the proposed picture is not in the pictures folder: $(grep FileName "$settings")"
    [ "$(stat -c %a "$home/.config" "$home/.config/Tessarund")" = $'700\n700' ] ||
        fail "the configuration folders are not private"
else
    fail "no settings at $settings"
fi
[ "$(ls -A "$folder")" = Tessarund ] || fail "something was written beside the executable"

new_case "read-only folder: XDG_CONFIG_HOME"
folder=$scratch/installed-2
install_copy "$folder"
chmod 555 "$folder"
xdg=$scratch/xdg
mkdir -p "$xdg/Tessarund"
printf '%s\n' "$prepared_settings" > "$xdg/Tessarund/Tessarund.ini"
unprivileged=yes
run_copy "$folder/Tessarund"
written_by_the_window "$xdg/Tessarund/Tessarund.ini"
[ "$(keys_without_file_name "$xdg/Tessarund/Tessarund.ini")" = "$prepared_keys" ] ||
    fail "the settings in XDG_CONFIG_HOME were not read and written back"
# There is no pictures folder: the home folder stands in.
grep -qxF "FileName=$home/Pump-2Ch=Adr-025-049" "$xdg/Tessarund/Tessarund.ini" ||
    fail "the proposed picture is not in the home folder: $(grep FileName "$xdg/Tessarund/Tessarund.ini")"
[ ! -e "$home/.config" ] || fail "settings were written to ~/.config"

new_case "--settings, made on exit"
folder=$scratch/portable
install_copy "$folder"
chosen=$scratch/chosen/new/my.ini
run_copy "$folder/Tessarund" --settings "$chosen"
[ -f "$chosen" ] && [ "$(keys_without_file_name "$chosen")" = "$first_run_keys" ] ||
    fail "the chosen settings file was not written"
grep -qxF "FileName=$folder/Spot-1Ch=Adr-001-002" "$chosen" ||
    fail "the proposed picture is not in the program folder: $(grep FileName "$chosen")"
[ "$(ls -A "$folder")" = Tessarund ] || fail "something was written beside the executable"
[ ! -e "$home/.config" ] || fail "settings were written to the configuration folder"

if [ $failures -ne 0 ]; then
    echo "FAIL: $failures check(s)"
    exit 1
fi
echo "PASS: settings beside the executable, in the configuration folder and in the chosen file"
