#!/usr/bin/env bash
# The game's figures from one run, beside the floor program's (bench/floor: the least an SDL2
# software-renderer window can do), at each window size, all under one Xvfb:
#   1. first frame after process start: median and worst of RUNS starts (game and floor)
#   2. time until the main dialog takes a click (xdotool presses "New game" until it is taken)
#   3. CPU and resident memory of a window idle on the main dialog, over IDLE_SECONDS
#   4. a window in play: autoplay at its visible pace through PLAY_LEVELS cleared levels (or
#      PLAY_SECONDS, whichever comes first: a lost level is played again), CPU over the whole run
#      and resident memory sampled every second (median, peak, at the end)
#   5. headless autoplay: levels per minute of CPU, cleared and lost levels counted apart
# CPU figures are CPU time of the process (utime + stime), not wall time, so other load on the
# machine changes them less than it changes the start-up times.
# Usage: bench/game-figures.sh [path/to/velk [path/to/velk_floor]]   (make bench-game builds both)
# Settings: SIZES, RUNS, IDLE_SECONDS, PLAY_LEVELS, PLAY_SECONDS, HEADLESS_LEVELS.
set -euo pipefail

VELK=${1:-${VELK:-build/release/velk}}
FLOOR=${2:-${FLOOR:-$(dirname "$VELK")/velk_floor}}
SIZES=${SIZES:-1280x720 1920x1080}
RUNS=${RUNS:-15}
IDLE_SECONDS=${IDLE_SECONDS:-60}
PLAY_LEVELS=${PLAY_LEVELS:-10}
PLAY_SECONDS=${PLAY_SECONDS:-300}
# Without offers accepted, autoplay loses the first level of the second turn over and over.
HEADLESS_LEVELS=${HEADLESS_LEVELS:-20}

[ -x "$VELK" ] || { echo "game-figures: no game at $VELK (make build-release)" >&2; exit 2; }
[ -x "$FLOOR" ] || { echo "game-figures: no floor program at $FLOOR (make bench-game builds it)" >&2; exit 2; }
VELK=$(readlink -f "$VELK")
FLOOR=$(readlink -f "$FLOOR")

# Everything runs in one virtual display, started once, large enough for every size.
if [ -z "${VELK_FIGURES_IN_X:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "game-figures: needs xvfb-run (VELK_WITH_X=1 scripts/install-deps)" >&2; exit 2; }
    command -v xdotool >/dev/null || { echo "game-figures: needs xdotool (VELK_WITH_X=1 scripts/install-deps)" >&2; exit 2; }
    exec xvfb-run -a -s "-screen 0 1920x1080x24" env VELK_FIGURES_IN_X=1 "$0" "$VELK" "$FLOOR"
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
worst() { sort -n | tail -1; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }'; }
percent() { awk -v c="$1" -v t="$2" -v hz="$TICK" 'BEGIN { printf "%.2f", 100 * (c / hz) / (t / 1000) }'; }
verdict() { awk -v v="$1" -v g="$2" -v dir="$3" 'BEGIN { ok = (dir == "<=") ? (v <= g) : (v >= g); print ok ? "ok" : "MISSED" }'; }

# Starts a program in its own folder; sets RUN_PID and RUN_LOG.
start_run() {
    local name=$1 program=$2; shift 2
    mkdir -p "$WORK/$name"
    RUN_LOG="$WORK/$name/stderr.log"
    if [ "$program" = floor ]; then
        "$FLOOR" --size "$SIZE" "$@" 2>"$RUN_LOG" >/dev/null &
    else
        # The how-to-play card opens by itself on a folder's very first start, over the main
        # dialog: a short headless start uses that up, so clicks and idle figures meet the dialog.
        [ -d "$WORK/$name/data" ] || "$VELK" --headless --frames 400 --data-dir "$WORK/$name/data" >/dev/null 2>&1 || true
        "$VELK" --data-dir "$WORK/$name/data" --size "$SIZE" "$@" 2>"$RUN_LOG" >"$WORK/$name/stdout.log" &
    fi
    RUN_PID=$!
    PIDS+=("$RUN_PID")
}
# Waits (up to $2 seconds) for a log line holding $1.
wait_line() {
    local deadline=$(( $(now_ms) + $2 * 1000 ))
    while ! grep -q -- "$1" "$RUN_LOG" 2>/dev/null; do
        kill -0 "$RUN_PID" 2>/dev/null || return 1
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.005
    done
}
stop_run() {
    kill -TERM "$RUN_PID" 2>/dev/null || true
    wait "$RUN_PID" 2>/dev/null || true
    # A game that lost its assets starts fast and idles cheaply: such figures mean nothing.
    if grep -q '^\[error\]' "$RUN_LOG"; then
        echo "game-figures: the game logged errors; its log:" >&2; cat "$RUN_LOG" >&2; exit 1
    fi
}
shown_ms() { sed -n 's/.*Screen: first frame shown \([0-9]*\) ms after start.*/\1/p' "$RUN_LOG" | head -1; }
# Presses "New game" (centre of the main dialog's wide button) until the game logs a taken press.
click_until_taken() {
    local w=${SIZE%x*} h=${SIZE#*x} win=""
    local x=$(( w / 2 )) y=$(( h * 567 / 720 ))
    local deadline=$(( $(now_ms) + 20000 ))
    while [ -z "$win" ]; do
        win=$(xdotool search --pid "$RUN_PID" 2>/dev/null | head -1 || true)
        [ "$(now_ms)" -lt "$deadline" ] || return 1
    done
    while ! grep -q -- "first press taken" "$RUN_LOG"; do
        xdotool mousemove --window "$win" "$x" "$y" click 1 2>/dev/null || true
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.01
    done
    sed -n 's/.*first press taken \([0-9]*\) ms after start.*/\1/p' "$RUN_LOG" | head -1
}

echo "velk figures: $VELK, floor $FLOOR, under Xvfb 1920x1080, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

TABLE=$WORK/table
: >"$TABLE"
row() { printf '| %s | %s | %s | %s | %s | %s |\n' "$@" >>"$TABLE"; }

for SIZE in $SIZES; do
    case $SIZE in
    1280x720) CPU_GOAL=3; RSS_GOAL=60 ;;
    *) CPU_GOAL=5; RSS_GOAL=80 ;;
    esac
    echo "== $SIZE"
    # 1, 2. Starts, game and floor taking turns so that load hits both alike.
    : >"$WORK/first"; : >"$WORK/click"; : >"$WORK/floor"
    for i in $(seq "$RUNS"); do
        start_run "floor$SIZE-$i" floor
        wait_line "Screen: first frame shown" 20 && shown_ms >>"$WORK/floor"
        stop_run
        start_run "first$SIZE-$i" velk
        if wait_line "Screen: first frame shown" 20; then
            shown_ms >>"$WORK/first"
            click_until_taken >>"$WORK/click" || echo "game-figures: run $i took no click" >&2
        else
            echo "game-figures: run $i drew no first frame; its log:" >&2; cat "$RUN_LOG" >&2
        fi
        stop_run
    done
    FIRST=$(median <"$WORK/first"); FIRST_WORST=$(worst <"$WORK/first")
    FLOOR_FIRST=$(median <"$WORK/floor"); FLOOR_WORST=$(worst <"$WORK/floor")
    CLICK=$(median <"$WORK/click"); CLICK_WORST=$(worst <"$WORK/click")
    echo "first frame (ms), game: $(tr '\n' ' ' <"$WORK/first")"
    echo "first frame (ms), floor: $(tr '\n' ' ' <"$WORK/floor")"
    echo "first click taken (ms): $(tr '\n' ' ' <"$WORK/click")"

    # 3. Idle: the game on its main dialog and the floor waiting, side by side over the same time.
    start_run "idle$SIZE" velk
    GAME_PID=$RUN_PID; GAME_LOG=$RUN_LOG
    wait_line "Screen: first frame shown" 20 || { cat "$RUN_LOG" >&2; exit 1; }
    start_run "idlefloor$SIZE" floor
    FLOOR_PID=$RUN_PID
    sleep 6 # past the start-up wait and the dialog's opening
    c0=$(cpu_ticks "$GAME_PID"); f0=$(cpu_ticks "$FLOOR_PID"); t0=$(now_ms)
    sleep "$IDLE_SECONDS"
    c1=$(cpu_ticks "$GAME_PID"); f1=$(cpu_ticks "$FLOOR_PID"); t1=$(now_ms)
    IDLE=$(percent $(( c1 - c0 )) $(( t1 - t0 )))
    FLOOR_IDLE=$(percent $(( f1 - f0 )) $(( t1 - t0 )))
    IDLE_RSS=$(mb "$(status_kb "$GAME_PID" VmRSS)")
    FLOOR_RSS=$(mb "$(status_kb "$FLOOR_PID" VmRSS)")
    stop_run
    RUN_PID=$GAME_PID; RUN_LOG=$GAME_LOG
    stop_run
    echo "idle: $(sed -n 's/.*Window: \(.*\)/\1/p' "$GAME_LOG" | tail -1)"

    # 4. In play: autoplay presses "New game" and the tiles through the real input path.
    start_run "play$SIZE" velk --autoplay --levels "$PLAY_LEVELS"
    PLAY_OUT=$WORK/play$SIZE/stdout.log
    wait_line "Screen: first frame shown" 20 || { cat "$RUN_LOG" >&2; exit 1; }
    : >"$WORK/rss"
    c0=$(cpu_ticks "$RUN_PID"); t0=$(now_ms); c1=$c0; t1=$t0
    while kill -0 "$RUN_PID" 2>/dev/null && [ $(( $(now_ms) - t0 )) -lt $(( PLAY_SECONDS * 1000 )) ]; do
        kb=$(status_kb "$RUN_PID" VmRSS 2>/dev/null || true)
        c=$(cpu_ticks "$RUN_PID" 2>/dev/null || true)
        [ -n "$kb" ] && [ -n "$c" ] || break
        echo "$kb" >>"$WORK/rss"; c1=$c; t1=$(now_ms)
        sleep 1
    done
    PLAY_CPU=$(percent $(( c1 - c0 )) $(( t1 - t0 )))
    PLAY_S=$(( (t1 - t0) / 1000 ))
    RSS_MED=$(mb "$(median <"$WORK/rss")"); RSS_PEAK=$(mb "$(worst <"$WORK/rss")"); RSS_END=$(mb "$(tail -1 "$WORK/rss")")
    PLAYED=$(grep -c 'level .* cleared' "$PLAY_OUT" || true)
    PLAY_LOST=$(grep -c 'level lost' "$PLAY_OUT" || true)
    stop_run
    echo "in play: $PLAYED levels cleared, $PLAY_LOST lost, in $PLAY_S s; RSS each 10 s (MB): $(awk 'NR % 10 == 1 { printf "%.0f ", $1 / 1024 }' "$WORK/rss")"

    row "$SIZE first frame, median (ms)" "$FIRST" "$FLOOR_FIRST" "$(ratio "$FIRST" "$FLOOR_FIRST")" "" ""
    row "$SIZE first frame, worst of $RUNS (ms)" "$FIRST_WORST" "$FLOOR_WORST" "$(ratio "$FIRST_WORST" "$FLOOR_FIRST")" "<= 2x floor" \
        "$(verdict "$FIRST_WORST" "$(awk -v f="$FLOOR_FIRST" 'BEGIN { print 2 * f }')" '<=')"
    row "$SIZE main dialog takes a click, median / worst (ms)" "$CLICK / $CLICK_WORST" "" "$(ratio "$CLICK" "$FLOOR_FIRST")" "" ""
    row "$SIZE idle main dialog, CPU (% of a core, ${IDLE_SECONDS} s)" "$IDLE" "$FLOOR_IDLE" "" "<= 1" "$(verdict "$IDLE" 1 '<=')"
    row "$SIZE idle RSS (MB)" "$IDLE_RSS" "$FLOOR_RSS" "$(ratio "$IDLE_RSS" "$FLOOR_RSS")" "" ""
    row "$SIZE in play, CPU (% of a core; $PLAYED cleared, $PLAY_LOST lost, $PLAY_S s)" "$PLAY_CPU" "" "" "<= $CPU_GOAL" "$(verdict "$PLAY_CPU" "$CPU_GOAL" '<=')"
    row "$SIZE in play RSS, median / peak / end (MB)" "$RSS_MED / $RSS_PEAK / $RSS_END" "$FLOOR_RSS" "$(ratio "$RSS_PEAK" "$FLOOR_RSS")" "<= $RSS_GOAL" \
        "$(verdict "$RSS_PEAK" "$RSS_GOAL" '<=')"
done

# 5. Headless autoplay, as fast as the frames allow; offers accepted where the game has the option.
mkdir -p "$WORK/auto"
OFFERS=()
"$VELK" --help 2>&1 | grep -q -- '--offers' && OFFERS=(--offers accept)
TIMEFORMAT='%U %S %R'
if ! { time timeout 600 "$VELK" --headless --autoplay --levels "$HEADLESS_LEVELS" "${OFFERS[@]}" --seed 1 --data-dir "$WORK/auto/data" \
        >"$WORK/auto/out" 2>"$WORK/auto/err"; } 2>"$WORK/auto/time"; then
    echo "game-figures: headless autoplay failed; its output:" >&2; tail -20 "$WORK/auto/out" "$WORK/auto/err" >&2; exit 1
fi
read -r AU AS AR <"$WORK/auto/time"
CLEARED=$(grep -c 'level .* cleared' "$WORK/auto/out" || true)
LOST=$(grep -c 'level lost' "$WORK/auto/out" || true)
SPEED=$(awk -v n="$CLEARED" -v u="$AU" -v s="$AS" 'BEGIN { printf "%.0f", n * 60 / (u + s) }')
row "headless autoplay, levels per CPU-minute" "$SPEED" "" "" ">= 2000" "$(verdict "$SPEED" 2000 '>=')"
echo "headless autoplay: $CLEARED levels cleared, $LOST lost, in $AU s user + $AS s system CPU ($AR s wall)" \
    "${OFFERS[*]:-(this game has no --offers: offers declined)}"

echo
printf '| %s | %s | %s | %s | %s | %s |\n' figure game floor ratio goal verdict
printf '|---|---|---|---|---|---|\n'
cat "$TABLE"
