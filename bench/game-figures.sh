#!/usr/bin/env bash
# The game's four figures from one run, each with its goal:
#   1. time from process start to the first drawn frame (window, software renderer, under Xvfb)
#   2. CPU of a window idle on the main dialog
#   3. resident memory of a window in play
#   4. headless autoplay speed in levels per minute
# Usage: bench/game-figures.sh [path/to/velk]   (make bench-game builds the release game first)
# Settings: RUNS (first-frame starts, median shown), IDLE_SECONDS, LEVELS.
set -euo pipefail

VELK=${1:-${VELK:-build/release/velk}}
RUNS=${RUNS:-7}
IDLE_SECONDS=${IDLE_SECONDS:-10}
LEVELS=${LEVELS:-10}
SIZE=${SIZE:-1280x720}

[ -x "$VELK" ] || { echo "game-figures: no game at $VELK (make build-release)" >&2; exit 2; }
VELK=$(readlink -f "$VELK")

# Everything runs in one virtual display, started once.
if [ -z "${VELK_FIGURES_IN_X:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "game-figures: needs xvfb-run (apt-get install xvfb)" >&2; exit 2; }
    exec xvfb-run -a -s "-screen 0 ${SIZE}x24" env VELK_FIGURES_IN_X=1 "$0" "$VELK"
fi

WORK=$(mktemp -d /tmp/velk-figures.XXXXXX)
PIDS=()
cleanup() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT
TICK=$(getconf CLK_TCK)

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# utime + stime of a process, in clock ticks (fields 14 and 15, counted after the command name).
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }
median() { sort -n | awk '{ a[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# Starts a window game in its own data folder; sets GAME_PID and GAME_LOG.
start_game() {
    local name=$1; shift
    mkdir -p "$WORK/$name"
    GAME_LOG="$WORK/$name/stderr.log"
    "$VELK" --data-dir "$WORK/$name/data" --size "$SIZE" "$@" 2>"$GAME_LOG" >/dev/null &
    GAME_PID=$!
    PIDS+=("$GAME_PID")
}
# Waits (up to $2 seconds) for a log line holding $1.
wait_line() {
    local deadline=$(( $(now_ms) + $2 * 1000 ))
    while ! grep -q -- "$1" "$GAME_LOG" 2>/dev/null; do
        kill -0 "$GAME_PID" 2>/dev/null || return 1
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.005
    done
}
stop_game() {
    kill -TERM "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    # A game that lost its assets starts fast and idles cheaply: such figures mean nothing.
    if grep -q '^\[error\]' "$GAME_LOG"; then
        echo "game-figures: the game logged errors; its log:" >&2; cat "$GAME_LOG" >&2; exit 1
    fi
}
verdict() { awk -v v="$1" -v g="$2" -v dir="$3" 'BEGIN { ok = (dir == "<") ? (v < g) : (v >= g); print ok ? "ok" : "MISSED" }'; }

echo "velk figures: $VELK, window $SIZE under Xvfb, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

# 1. First frame: the game's own figure (from the kernel's process start time) and the time this
# script saw its line appear.
: >"$WORK/first"; : >"$WORK/seen"
for i in $(seq "$RUNS"); do
    t0=$(now_ms)
    start_game "first$i"
    if wait_line "Screen: first frame shown" 20; then
        t1=$(now_ms)
        sed -n 's/.*Screen: first frame shown \([0-9]*\) ms after start.*/\1/p' "$GAME_LOG" | head -1 >>"$WORK/first"
        echo $(( t1 - t0 )) >>"$WORK/seen"
    else
        echo "game-figures: run $i drew no first frame; its log:" >&2; cat "$GAME_LOG" >&2
    fi
    stop_game
done
FIRST=$(median <"$WORK/first")
SEEN=$(median <"$WORK/seen")
FIRST_ALL=$(tr '\n' ' ' <"$WORK/first")

# 2. Idle main dialog: past the start-up wait and the dialog's opening, CPU over IDLE_SECONDS.
start_game idle
wait_line "Screen: first frame shown" 20 || { cat "$GAME_LOG" >&2; exit 1; }
sleep 6
c0=$(cpu_ticks "$GAME_PID"); t0=$(now_ms)
sleep "$IDLE_SECONDS"
c1=$(cpu_ticks "$GAME_PID"); t1=$(now_ms)
IDLE=$(awk -v c=$(( c1 - c0 )) -v t=$(( t1 - t0 )) -v hz="$TICK" 'BEGIN { printf "%.1f", 100 * (c / hz) / (t / 1000) }')
IDLE_RSS=$(status_kb "$GAME_PID" VmRSS)
stop_game
FRAMES=$(sed -n 's/.*Window: \(.*\)/\1/p' "$GAME_LOG" | tail -1)

# 3. A window in play: autoplay presses "new game" and the tiles through the real input path.
start_game play --autoplay
wait_line "Screen: first frame shown" 20 || { cat "$GAME_LOG" >&2; exit 1; }
sleep 15
kill -0 "$GAME_PID" 2>/dev/null || { echo "game-figures: the game in play ended early; its log:" >&2; cat "$GAME_LOG" >&2; exit 1; }
RSS=$(status_kb "$GAME_PID" VmRSS)
HWM=$(status_kb "$GAME_PID" VmHWM)
stop_game
RSS_MB=$(awk -v k="$RSS" 'BEGIN { printf "%.1f", k / 1024 }')
HWM_MB=$(awk -v k="$HWM" 'BEGIN { printf "%.1f", k / 1024 }')
IDLE_RSS_MB=$(awk -v k="$IDLE_RSS" 'BEGIN { printf "%.1f", k / 1024 }')

# 4. Headless autoplay: as fast as the frames allow.
mkdir -p "$WORK/auto"
t0=$(now_ms)
if ! "$VELK" --headless --autoplay --levels "$LEVELS" --seed 1 --data-dir "$WORK/auto/data" >"$WORK/auto/out" 2>"$WORK/auto/err"; then
    echo "game-figures: headless autoplay failed; its output:" >&2; cat "$WORK/auto/out" "$WORK/auto/err" >&2; exit 1
fi
t1=$(now_ms)
SPEED=$(awk -v n="$LEVELS" -v t=$(( t1 - t0 )) 'BEGIN { printf "%.0f", n * 60000 / t }')
AUTO_S=$(awk -v t=$(( t1 - t0 )) 'BEGIN { printf "%.1f", t / 1000 }')

echo
printf '%-44s %12s   %-10s %s\n' "figure" "value" "goal" ""
printf '%-44s %9s ms   %-10s %s\n' "first frame after process start (median)" "$FIRST" "< 150 ms" "$(verdict "$FIRST" 150 '<')"
printf '%-44s %9s %%    %-10s %s\n' "CPU, window idle on the main dialog" "$IDLE" "< 5 %" "$(verdict "$IDLE" 5 '<')"
printf '%-44s %9s MB   %-10s %s\n' "resident memory, window in play" "$RSS_MB" "< 80 MB" "$(verdict "$RSS_MB" 80 '<')"
printf '%-44s %9s /min %-10s %s\n' "headless autoplay, levels per minute" "$SPEED" ">= 60" "$(verdict "$SPEED" 60 '>=')"
echo
echo "first frame, each run (ms): $FIRST_ALL; line seen by this script after launch (median): $SEEN ms"
echo "idle window: $FRAMES; its resident memory $IDLE_RSS_MB MB"
echo "in play: peak resident memory $HWM_MB MB"
echo "headless autoplay: $LEVELS levels in $AUTO_S s"
