#!/usr/bin/env bash
# make test-windows: the Windows build's tests under wine, in one wine prefix
# made for this run.
#   tests/windows/run.sh LINUX_BUILD WINDOWS_BUILD
# 1. the unit and framework tests (cross-compiled; ctest runs them with wine);
# 2. the command line's invocations against partyedit.exe, output, exit status
#    and files compared byte for byte with the Linux build's; a saved game,
#    an output and apply's FILE held open by another program;
# 3. end to end in tmux: an editing session, one in a folder of accented and
#    CJK names, Ctrl-C with and without changes, a run-time error, and the
#    terminal after each;
# 4. in a console window of its own (wineconsole under Xvfb): the wait for a
#    key before the window closes, and none when started from a console.
# Ends with the line "N passed, M failed".
set -uo pipefail
linux=$(realpath "${1:?linux build}")
windows=$(realpath "${2:?windows build}")
here=$(cd "$(dirname "$0")" && pwd)
exe=$windows/partyedit.exe
plain_exe=$windows/partyedit-without-manifest.exe
make_savegame=$linux/tools/make_savegame

work=$(mktemp -d "${TMPDIR:-/tmp}/partyedit-windows.XXXXXX")
socket=partyedit-windows-$$
xvfb=
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
    tmux -L "$socket" kill-server 2>/dev/null
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "PASS $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1${2:+: $2}"; }

# One wine prefix for the whole run (making one takes some 20 s).
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
echo "== wine prefix"
wineboot -i >/dev/null 2>&1 || true
wineserver -w

echo "== unit and framework tests under wine (left out, and why:)"
sed 's/^/   /' "$windows/tests-left-out.txt"
if ctest --test-dir "$windows/tests/windows" --output-on-failure -j "${JOBS:-4}"; then
    pass "unit and framework tests"
else
    fail "unit and framework tests"
fi

echo "== the command line: partyedit.exe against the Linux build"
"$make_savegame" "$work/party.dbs" >/dev/null
# A folder, a saved game and an edited document named with accents, CJK and
# spaces, as a Windows player's are: names reach Win32 as UTF-16.
folder="Café 日本"
"$linux/partyedit" show "$work/party.dbs" mirelda --json |
    sed '0,/"Strength": [0-9]*/s//"Strength": 17/' >"$work/edited.json"
# The same as PowerShell 5.1's > writes it: UTF-16, low byte first, after a mark.
{ printf '\377\376' && iconv -f UTF-8 -t UTF-16LE "$work/edited.json"; } >"$work/edited-utf16.json"
# Each line: the arguments of one invocation, as the shell splits them.
while IFS= read -r line; do
    [ -z "$line" ] && continue
    # plain: the same program without its resources (no manifest, so no
    # UTF-8 code page from it), which must do the same.
    for side in linux windows plain; do
        dir=$work/cli/$side
        rm -rf "$dir" && mkdir -p "$dir/$folder" && cp "$work/party.dbs" "$dir/"
        cp "$work/party.dbs" "$dir/$folder/sauvé ø.dbs"
        cp "$work/edited.json" "$dir/$folder/données 新.json"
        cp "$work/edited-utf16.json" "$dir/$folder/données 16.json"
        if [ "$side" = linux ]; then
            (cd "$dir" && eval "\"$linux/partyedit\" $line" >stdout 2>stderr </dev/null; echo $? >status)
        else
            program=$exe
            [ "$side" = plain ] && program=$plain_exe
            (cd "$dir" && eval "wine \"$program\" $line" >stdout 2>stderr </dev/null; echo $? >status)
        fi
    done
    # The help's environment on Windows leaves out what the console lacks:
    # the Linux help without those lines is the Windows help.
    if [ "$line" = --help ]; then
        sed -i -e '/^  TERM  /d' -e '/^  ESCDELAY  /d' -e '/^  LANG  /,/^            with/d' \
            "$work/cli/linux/stdout"
    fi
    if diff -r "$work/cli/linux" "$work/cli/windows" >"$work/cli.diff"; then
        pass "partyedit $line"
    else
        fail "partyedit $line" "$(head -c 600 "$work/cli.diff")"
    fi
    if diff -r "$work/cli/linux" "$work/cli/plain" >"$work/cli.diff"; then
        pass "without the manifest: partyedit $line"
    else
        fail "without the manifest: partyedit $line" "$(head -c 600 "$work/cli.diff")"
    fi
done <"$here/invocations.txt"

echo "== the program's resources: manifest, icon, version"
resources=$(wine "$windows/tests/windows/resource_peek.exe" "$exe" | tr -d '\r')
described=$("$linux/partyedit" --version | sed 's/^partyedit //')
for want in "ProductName: partyedit" "FileVersion: ${described%%-*}" "ProductVersion: $described" \
    "LegalCopyright: Copyright (c) 2026 The partyedit developers; MIT License" "icon: yes" \
    '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>' \
    '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>' \
    '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'; do
    if grep -qF -- "$want" <<<"$resources"; then pass "resource: $want"; else fail "resource: $want"; fi
done
if wine "$windows/tests/windows/resource_peek.exe" "$plain_exe" | grep -q "manifest: none"; then
    pass "without the manifest: none there"
else
    fail "without the manifest: none there"
fi

echo "== names longer than 260 characters"
# Wine starts no program in a working folder that long (it falls back to
# the Windows folder): the long names are given from a short one.
long=f
for ((i = 0; i < 12; i++)); do long="$long/folder-of-a-long-name-$i"; done
mkdir -p "$work/long/$long" && cp "$work/party.dbs" "$work/long/$long/"
for program in "$exe" "$plain_exe"; do
    rm -f "$work/long/$long/out.dbs"
    if (cd "$work/long" && wine "$program" set "$long/party.dbs" mirelda 1.Strength=18 -o "$long/out.dbs" \
        >/dev/null 2>&1) && cmp -s "$work/long/$long/out.dbs" <(cd "$work" && cp party.dbs long.dbs &&
        "$linux/partyedit" set long.dbs mirelda 1.Strength=18 -o long-out.dbs >/dev/null && cat long-out.dbs); then
        pass "a ${#long}-character path: $(basename "$program")"
    else
        fail "a ${#long}-character path: $(basename "$program")"
    fi
done

echo "== a file held open by another program, as the game holds its saved game"
held=$work/held
# Runs hold_file.exe on FILE in the folder held/ until FILE.release appears.
hold() {
    rm -f "$held/$1.release" "$held/$1.held"
    (cd "$held" && wine "$windows/tests/windows/hold_file.exe" "$1" >"$1.held" 2>/dev/null &)
    local i
    for ((i = 0; i < 300; i++)); do
        grep -q held "$held/$1.held" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
# partyedit.exe ARGS... while FILE is held: exit STATUS, the cause named.
while_held() {
    local file=$1 status=$2
    shift 2
    hold "$file" || { echo "$file could not be held"; return 1; }
    (cd "$held" && wine "$exe" "$@" >stdout 2>stderr </dev/null; echo $? >status)
    touch "$held/$file.release"
    [ "$(cat "$held/status")" = "$status" ] || { echo "exit status $(cat "$held/status")"; return 1; }
    grep -qF "In use by another program" "$held/stderr" || { cat "$held/stderr"; return 1; }
}
mkdir -p "$held" && cp "$work/party.dbs" "$held/" && cp "$work/party.dbs" "$held/out.dbs"
echo '{}' >"$held/in.json"
for t in "party.dbs 66 show party.dbs mirelda" "out.dbs 74 set party.dbs mirelda 1.Strength=18 -o out.dbs" \
    "in.json 66 apply party.dbs mirelda in.json"; do
    # shellcheck disable=SC2086 # the words of the case
    if while_held $t; then pass "held: $t"; else fail "held: $t"; fi
done

echo "== end to end in tmux"
tmux_() { tmux -L "$socket" "$@"; }
# Each run of the editor has a session of its own; the one before is closed
# once the new one stands (closing the last one would end the server).
session_count=0
current=
screen() { tmux_ capture-pane -p -t "$current"; }
# Waits (up to 60 s: wine starts slowly) until the screen shows TEXT.
wait_for() {
    local i
    for ((i = 0; i < 600; i++)); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    echo "--- screen, waiting for \"$1\":"
    screen
    return 1
}
keys() { tmux_ send-keys -t "$current" "$@"; }
typed() { tmux_ send-keys -t "$current" -l "$1"; }
# Starts the editor in DIR with ARGS; its exit status goes to DIR/status.
start() {
    local dir=$1
    shift
    local before=$current
    session_count=$((session_count + 1))
    current=e2e-$session_count
    tmux_ new-session -d -s "$current" -x 80 -y 25 -e WINEPREFIX="$WINEPREFIX" -e WINEDEBUG=-all \
        "cd '$dir' && wine '$exe' $*; echo \$? >status; sleep 600"
    [ -z "$before" ] || tmux_ kill-session -t "$before"
    wait_for "Press Alt-X When Done"
}
ended() {
    local i
    for ((i = 0; i < 300; i++)); do
        [ -s "$1/status" ] && return 0
        sleep 0.1
    done
    return 1
}
# The terminal after the editor: nothing of its screen is left.
restored() {
    ! screen | grep -qE '░|║|═|F3 NxtChar'
}
# Answers each notice in turn with Enter.
dismiss() {
    local notice
    for notice in "$@"; do
        wait_for "$notice" || return 1
        keys Enter
    done
}
to_char_screen() {
    keys Enter
    wait_for "Enter First Character's Name" || return 1
    typed mirelda
    keys M-d
    wait_for "1. Item:"
}

# Past the start notice, NAME chosen in the file dialog (where it is listed as
# it is named, and SHOWN is on the screen too) and the first character's
# screen open.
open_in_dialog() {
    keys Enter
    wait_for "Saved Game" || return 1
    wait_for "$1" || return 1
    [ -z "${2:-}" ] || wait_for "$2" || return 1
    typed "$1"
    keys Enter
    wait_for "Enter First Character's Name" || return 1
    typed mirelda
    keys M-d
    wait_for "1. Item:"
}

# After Alt-X: the editor ends with 0, its screen gone, and DIR/new.dbs holds
# exactly the CHANGEs given (as the Linux build's set writes them).
written_with() {
    local dir=$1
    shift
    dismiss "Making Change" "Checking for Changes" "Changes will appear in NEW.DBS" || return 1
    ended "$dir" || { echo "the editor did not end"; return 1; }
    [ "$(cat "$dir/status")" = 0 ] || { echo "exit status $(cat "$dir/status")"; return 1; }
    restored || { echo "the editor's screen is left"; screen; return 1; }
    local expected=$work/e2e/expected
    rm -rf "$expected" && mkdir -p "$expected" && cp "$work/party.dbs" "$expected/"
    (cd "$expected" && "$linux/partyedit" set party.dbs mirelda "$@" >/dev/null)
    cmp "$expected/new.dbs" "$dir/new.dbs"
}

session() {
    local dir=$work/e2e/session
    mkdir -p "$dir" && cp "$work/party.dbs" "$dir/"
    start "$dir" || return 1
    open_in_dialog party.dbs || return 1
    typed 7
    keys F5
    wait_for "Making Change" || return 1
    keys Enter
    wait_for "1. Strength" || return 1
    typed 5
    keys M-x
    written_with "$dir" 1.Item1=7 1.Strength=5
}

# The file dialog in a folder of accented and CJK names lists the saved game
# as it is named and opens it; new.dbs is written there, and the end line
# names the folder as it is named.
accented_names() {
    local dir=$work/e2e/$folder
    mkdir -p "$dir" && cp "$work/party.dbs" "$dir/sauvé ø.dbs"
    start "$dir" || return 1
    # The info pane shows the folder as it is named.
    open_in_dialog "sauvé ø.dbs" "$folder\\*.dbs" || return 1
    typed 7
    keys M-x
    written_with "$dir" 1.Item1=7 || return 1
    wait_for "$folder"
}

ctrl_c() {
    local edit=$1 dir=$work/e2e/ctrl-c-$1
    mkdir -p "$dir" && cp "$work/party.dbs" "$dir/"
    start "$dir" party.dbs || return 1
    to_char_screen || return 1
    if [ "$edit" = with-changes ]; then
        typed 7
        keys C-c
        wait_for "Quit without writing NEW.DBS?" || return 1
        keys M-y
    else
        keys C-c
    fi
    ended "$dir" || { echo "the editor did not end"; return 1; }
    [ "$(cat "$dir/status")" = 130 ] || { echo "exit status $(cat "$dir/status")"; return 1; }
    [ ! -e "$dir/new.dbs" ] || { echo "new.dbs written"; return 1; }
    restored || { echo "the editor's screen is left"; screen; return 1; }
    screen | grep -qF "interrupted; new.dbs was not written" || screen | grep -qF "new.dbs was not written"
}

run_time_error() {
    local dir=$work/e2e/run-time-error
    mkdir -p "$dir" && cp "$work/party.dbs" "$dir/"
    start "$dir" party.dbs || return 1
    to_char_screen || return 1
    typed 7
    # The saved game is cut short behind the editor's back.
    truncate -s 100 "$dir/party.dbs"
    keys M-x
    dismiss "Making Change" "Checking for Changes" "Changes will appear in NEW.DBS" \
        "The saved game changed on disk" || return 1
    ended "$dir" || { echo "the editor did not end"; return 1; }
    [ "$(cat "$dir/status")" = 100 ] || { echo "exit status $(cat "$dir/status")"; return 1; }
    restored || { echo "the editor's screen is left"; screen; return 1; }
    wait_for "Runtime error 100 at"
}

for t in session accented_names "ctrl_c without-changes" "ctrl_c with-changes" run_time_error; do
    if $t; then pass "end to end: $t"; else fail "end to end: $t"; fi
done

echo "== a console of its own: wine's console window under Xvfb"
# No program of the runs before is left for console_peek to find instead.
tmux -L "$socket" kill-server 2>/dev/null
wineserver -k 2>/dev/null
# wineconsole gives the program a console window of its own, as Explorer
# does; tools/win32/console_peek.exe reads that console's text and
# types into it from outside.
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.err" &
xvfb=$!
for ((i = 0; i < 100; i++)); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(cat "$work/display")
own=$work/own-console
mkdir -p "$own" && cp "$exe" "$work/party.dbs" "$own/"
# The first window of a display starts wine's desktop; a program whose
# window opens meanwhile may find no console to take over.
DISPLAY=$display wineconsole cmd /c exit
peek() { wine "$windows/tools/console_peek.exe" "$@" 2>/dev/null; }
# Waits (up to 60 s) until the program's console shows every TEXT.
console_shows() {
    local i text missing shown
    for ((i = 0; i < 120; i++)); do
        missing=
        shown=$(peek text partyedit.exe)
        for text in "$@"; do
            grep -qF -- "$text" <<<"$shown" || missing=$text
        done
        [ -z "$missing" ] && return 0
        sleep 0.5
    done
    echo "--- the console, waiting for \"$missing\":"
    peek text partyedit.exe | grep -v '^ *$'
    return 1
}
# Starts COMMAND... in a console window of its own; its status goes to own/status.
in_own_console() {
    rm -f "$own/status"
    # Its standard streams are the window (redirected, wine would hand them on).
    (cd "$own" && DISPLAY=$display wineconsole "$@"; echo $? >status) &
}
exit_status() {
    ended "$own" || { echo "it did not end"; return 1; }
    [ "$(cat "$own/status")" = "$1" ] || { echo "exit status $(cat "$own/status")"; return 1; }
}

# Its last lines stay, and the window waits for a key before it closes.
# (The editor's cases only: wine's console loses a program's plain write to
# it when another process attaches at the same moment, as console_peek does.)
waits_after_a_run_time_error() {
    cp "$work/party.dbs" "$own/"
    in_own_console partyedit.exe party.dbs
    console_shows "Press Alt-X When Done" || return 1
    peek keys partyedit.exe Enter
    console_shows "Enter First Character's Name" || return 1
    peek keys partyedit.exe m i r e l d a Alt-d
    console_shows "1. Item:" || return 1
    peek keys partyedit.exe 7
    truncate -s 100 "$own/party.dbs"
    peek keys partyedit.exe Alt-x
    local notice
    for notice in "Making Change" "Checking for Changes" "Changes will appear in NEW.DBS" \
        "The saved game changed on disk"; do
        console_shows "$notice" || return 1
        peek keys partyedit.exe Enter
    done
    console_shows "Runtime error 100 at" "Press any key to close this window" || return 1
    [ ! -s "$own/status" ] || { echo "closed without waiting"; return 1; }
    peek keys partyedit.exe x
    exit_status 100
}
waits_after_the_editor() {
    in_own_console partyedit.exe
    console_shows "Press Alt-X When Done" || return 1
    peek keys partyedit.exe Ctrl-c
    console_shows "new.dbs was not written" "Press any key to close this window" || return 1
    [ ! -s "$own/status" ] || { echo "closed without waiting"; return 1; }
    peek keys partyedit.exe x
    exit_status 130
}
# NO_COLOR: the console's greys only (black, grey, dark grey, white), where
# the desktop is blue otherwise.
no_color() {
    NO_COLOR=1 in_own_console partyedit.exe
    console_shows "Press Alt-X When Done" || return 1
    local colours
    colours=$(peek colours partyedit.exe | tr -d '\r')
    echo "$colours" | grep -qvE '^[0-9a-f]{2}[078f][078f]$' &&
        { echo "colours: $colours"; return 1; }
    peek keys partyedit.exe Ctrl-c
    console_shows "Press any key to close this window" || return 1
    peek keys partyedit.exe x
    exit_status 130
}
# Started from a console (cmd), nothing changes: it ends by itself.
from_a_console_no_wait() {
    in_own_console cmd /c "partyedit.exe --version >version.txt"
    exit_status 0 || return 1
    grep -q "^partyedit 1" "$own/version.txt"
}
for t in waits_after_the_editor waits_after_a_run_time_error no_color from_a_console_no_wait; do
    if $t; then pass "own console: $t"; else fail "own console: $t"; fi
done
wineserver -k 2>/dev/null
kill "$xvfb" 2>/dev/null
xvfb=

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
