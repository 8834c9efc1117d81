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
# Settings: SIZES, RUNS, IDLE_SECONDS, PLAY_LEVELS, PLAY_SECONDS, HEADLESS_LEVELS, and BEFORE: an
# earlier build of the game, measured beside this one in the same run (a "before" column).
set -euo pipefail

VELK=${1:-${VELK:-build/release/velk}}
BEFORE=${BEFORE:-}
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
if [ -n "$BEFORE" ]; then
    [ -x "$BEFORE" ] || { echo "game-figures: no earlier game at $BEFORE" >&2; exit 2; }
    BEFORE=$(readlink -f "$BEFORE")
fi

# Everything runs in one virtual display, started once, large enough for every size.
if [ -z "${VELK_FIGURES_IN_X:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "game-figures: needs xvfb-run (VELK_WITH_X=1 scripts/install-deps)" >&2; exit 2; }
    command -v xdotool >/dev/null || { echo "game-figures: needs xdotool (VELK_WITH_X=1 scripts/install-deps)" >&2; exit 2; }
    exec xvfb-run -a -s "-screen 0 1920x1080x24" env VELK_FIGURES_IN_X=1 BEFORE="$BEFORE" "$0" "$VELK" "$FLOOR"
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
    local x=$(( w / 2 )) y=$(( h * 607 / 720 ))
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

echo "velk figures: $VELK${BEFORE:+ (before: $BEFORE)}, floor $FLOOR, under Xvfb 1920x1080, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

# The games measured: "after" (this build) and, when BEFORE names an earlier build, "before".
GAMES=(after)
declare -A BIN=([after]=$VELK)
if [ -n "$BEFORE" ]; then GAMES=(before after); BIN[before]=$BEFORE; fi
# An earlier build may not log the first press it takes: its click figure is left out.
declare -A CLICKS
for g in "${GAMES[@]}"; do grep -aq "first press taken" "${BIN[$g]}" && CLICKS[$g]=1 || CLICKS[$g]=0; done

TABLE=$WORK/table
: >"$TABLE"
# figure | before | after | floor | after / floor | goal | verdict
row() { printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$@" >>"$TABLE"; }
val() { local v; v=$(cat "$WORK/$1" 2>/dev/null || true); echo "${v:--}"; }

for SIZE in $SIZES; do
    case $SIZE in
    1280x720) CPU_GOAL=3; RSS_GOAL=60 ;;
    *) CPU_GOAL=5; RSS_GOAL=80 ;;
    esac
    echo "== $SIZE"
    # 1, 2. Starts, the games and the floor taking turns so that load hits all alike.
    : >"$WORK/floor"
    for g in "${GAMES[@]}"; do : >"$WORK/first.$g"; : >"$WORK/click.$g"; done
    for i in $(seq "$RUNS"); do
        start_run "floor$SIZE-$i" floor
        wait_line "Screen: first frame shown" 20 && shown_ms >>"$WORK/floor"
        stop_run
        for g in "${GAMES[@]}"; do
            VELK=${BIN[$g]}
            start_run "first$g$SIZE-$i" velk
            if wait_line "Screen: first frame shown" 20; then
                shown_ms >>"$WORK/first.$g"
                if [ "${CLICKS[$g]}" = 1 ]; then
                    click_until_taken >>"$WORK/click.$g" || echo "game-figures: $g run $i took no click" >&2
                fi
            else
                echo "game-figures: $g run $i drew no first frame; its log:" >&2; cat "$RUN_LOG" >&2
            fi
            stop_run
        done
    done
    FLOOR_FIRST=$(median <"$WORK/floor"); FLOOR_WORST=$(worst <"$WORK/floor")
    echo "first frame (ms), floor: $(tr '\n' ' ' <"$WORK/floor")"
    for g in "${GAMES[@]}"; do
        median <"$WORK/first.$g" >"$WORK/$g.first"; worst <"$WORK/first.$g" >"$WORK/$g.firstworst"
        if [ -s "$WORK/click.$g" ]; then echo "$(median <"$WORK/click.$g") / $(worst <"$WORK/click.$g")" >"$WORK/$g.click"; fi
        echo "first frame (ms), $g: $(tr '\n' ' ' <"$WORK/first.$g")"
        echo "first click taken (ms), $g: $(tr '\n' ' ' <"$WORK/click.$g")"
    done

    # 3. Idle: the games on their main dialog and the floor waiting, side by side over the same time.
    declare -A IPID ILOG
    for g in "${GAMES[@]}"; do
        VELK=${BIN[$g]}
        start_run "idle$g$SIZE" velk
        IPID[$g]=$RUN_PID; ILOG[$g]=$RUN_LOG
        wait_line "Screen: first frame shown" 20 || { cat "$RUN_LOG" >&2; exit 1; }
    done
    start_run "idlefloor$SIZE" floor
    FLOOR_PID=$RUN_PID; FLOOR_LOG=$RUN_LOG
    sleep 6 # past the start-up screen's wait and the dialog's opening
    declare -A C0
    for g in "${GAMES[@]}"; do C0[$g]=$(cpu_ticks "${IPID[$g]}"); done
    f0=$(cpu_ticks "$FLOOR_PID"); t0=$(now_ms)
    sleep "$IDLE_SECONDS"
    t1=$(now_ms)
    FLOOR_IDLE=$(percent $(( $(cpu_ticks "$FLOOR_PID") - f0 )) $(( t1 - t0 )))
    FLOOR_RSS=$(mb "$(status_kb "$FLOOR_PID" VmRSS)")
    for g in "${GAMES[@]}"; do
        percent $(( $(cpu_ticks "${IPID[$g]}") - C0[$g] )) $(( t1 - t0 )) >"$WORK/$g.idle"
        mb "$(status_kb "${IPID[$g]}" VmRSS)" >"$WORK/$g.idlerss"
    done
    RUN_PID=$FLOOR_PID; RUN_LOG=$FLOOR_LOG; stop_run
    for g in "${GAMES[@]}"; do
        RUN_PID=${IPID[$g]}; RUN_LOG=${ILOG[$g]}; stop_run
        echo "idle, $g: $(sed -n 's/.*Window: \(.*\)/\1/p' "${ILOG[$g]}" | tail -1)"
    done

    # 4. In play, both games at once: autoplay presses "New game" and the tiles through the
    #    real input path. CPU is each process's own time, so running side by side changes it little.
    declare -A PLAYPID PLOG
    for g in "${GAMES[@]}"; do
        VELK=${BIN[$g]}
        start_run "play$g$SIZE" velk --autoplay --levels "$PLAY_LEVELS"
        PLAYPID[$g]=$RUN_PID; PLOG[$g]=$RUN_LOG
        : >"$WORK/rss.$g"
    done
    for g in "${GAMES[@]}"; do RUN_PID=${PLAYPID[$g]}; RUN_LOG=${PLOG[$g]}; wait_line "Screen: first frame shown" 20 || { cat "$RUN_LOG" >&2; exit 1; }; done
    declare -A P0 P1 T1
    t0=$(now_ms)
    for g in "${GAMES[@]}"; do P0[$g]=$(cpu_ticks "${PLAYPID[$g]}"); P1[$g]=${P0[$g]}; T1[$g]=$t0; done
    while [ $(( $(now_ms) - t0 )) -lt $(( PLAY_SECONDS * 1000 )) ]; do
        alive=0
        for g in "${GAMES[@]}"; do
            kb=$(status_kb "${PLAYPID[$g]}" VmRSS 2>/dev/null || true)
            c=$(cpu_ticks "${PLAYPID[$g]}" 2>/dev/null || true)
            [ -n "$kb" ] && [ -n "$c" ] || continue
            alive=1
            echo "$kb" >>"$WORK/rss.$g"; P1[$g]=$c; T1[$g]=$(now_ms)
        done
        [ "$alive" = 1 ] || break
        sleep 1
    done
    for g in "${GAMES[@]}"; do
        percent $(( P1[$g] - P0[$g] )) $(( T1[$g] - t0 )) >"$WORK/$g.play"
        out=$WORK/play$g$SIZE/stdout.log
        cleared=$(grep -c 'level .* cleared' "$out" || true); lost=$(grep -c 'level lost' "$out" || true)
        echo "$cleared cleared, $lost lost, $(( (T1[$g] - t0) / 1000 )) s" >"$WORK/$g.playwhat"
        echo "$(mb "$(median <"$WORK/rss.$g")") / $(mb "$(worst <"$WORK/rss.$g")") / $(mb "$(tail -1 "$WORK/rss.$g")")" >"$WORK/$g.playrss"
        mb "$(worst <"$WORK/rss.$g")" >"$WORK/$g.playpeak"
        RUN_PID=${PLAYPID[$g]}; RUN_LOG=${PLOG[$g]}; stop_run
        echo "in play, $g: $(cat "$WORK/$g.playwhat"); RSS each 10 s (MB): $(awk 'NR % 10 == 1 { printf "%.0f ", $1 / 1024 }' "$WORK/rss.$g")"
    done

    A=after
    B=${BEFORE:+before}
    b() { if [ -n "$B" ]; then val "$B.$1"; else echo ""; fi; }
    row "$SIZE first frame, median (ms)" "$(b first)" "$(val $A.first)" "$FLOOR_FIRST" "$(ratio "$(val $A.first)" "$FLOOR_FIRST")" "" ""
    row "$SIZE first frame, worst of $RUNS (ms)" "$(b firstworst)" "$(val $A.firstworst)" "$FLOOR_WORST" \
        "$(ratio "$(val $A.firstworst)" "$FLOOR_FIRST")" "<= 2x floor" \
        "$(verdict "$(val $A.firstworst)" "$(awk -v f="$FLOOR_FIRST" 'BEGIN { print 2 * f }')" '<=')"
    row "$SIZE main dialog takes a click, median / worst (ms; after the start-up screen's 3 s)" "$(b click)" "$(val $A.click)" "" "" "" ""
    row "$SIZE idle main dialog, CPU (% of a core, ${IDLE_SECONDS} s)" "$(b idle)" "$(val $A.idle)" "$FLOOR_IDLE" "" "<= 1" \
        "$(verdict "$(val $A.idle)" 1 '<=')"
    row "$SIZE idle RSS (MB)" "$(b idlerss)" "$(val $A.idlerss)" "$FLOOR_RSS" "$(ratio "$(val $A.idlerss)" "$FLOOR_RSS")" "" ""
    row "$SIZE in play, CPU (% of a core; after: $(val $A.playwhat))" "$(b play)" "$(val $A.play)" "" "" "<= $CPU_GOAL" \
        "$(verdict "$(val $A.play)" "$CPU_GOAL" '<=')"
    row "$SIZE in play RSS, median / peak / end (MB)" "$(b playrss)" "$(val $A.playrss)" "$FLOOR_RSS" \
        "$(ratio "$(val $A.playpeak)" "$FLOOR_RSS")" "<= $RSS_GOAL" "$(verdict "$(val $A.playpeak)" "$RSS_GOAL" '<=')"
done

# 5. Headless autoplay, as fast as the frames allow; offers accepted where the game has the option.
TIMEFORMAT='%U %S %R'
for g in "${GAMES[@]}"; do
    mkdir -p "$WORK/auto$g"
    OFFERS=()
    "${BIN[$g]}" --help 2>&1 | grep -q -- '--offers' && OFFERS=(--offers accept)
    if ! { time timeout 600 "${BIN[$g]}" --headless --autoplay --levels "$HEADLESS_LEVELS" "${OFFERS[@]}" --seed 1 \
            --data-dir "$WORK/auto$g/data" >"$WORK/auto$g/out" 2>"$WORK/auto$g/err"; } 2>"$WORK/auto$g/time"; then
        echo "game-figures: headless autoplay ($g) failed; its output:" >&2; tail -20 "$WORK/auto$g/out" "$WORK/auto$g/err" >&2
        [ "$g" = after ] && exit 1
        continue
    fi
    read -r AU AS AR <"$WORK/auto$g/time"
    CLEARED=$(grep -c 'level .* cleared' "$WORK/auto$g/out" || true)
    LOST=$(grep -c 'level lost' "$WORK/auto$g/out" || true)
    awk -v n="$CLEARED" -v u="$AU" -v s="$AS" 'BEGIN { printf "%.0f", n * 60 / (u + s) }' >"$WORK/$g.speed"
    echo "headless autoplay, $g: $CLEARED levels cleared, $LOST lost, in $AU s user + $AS s system CPU ($AR s wall)" \
        "${OFFERS[*]:-(no --offers: offers declined)}"
done
row "headless autoplay, levels per CPU-minute ($HEADLESS_LEVELS levels)" "$(if [ -n "$BEFORE" ]; then val before.speed; fi)" \
    "$(val after.speed)" "" "" ">= 2000" "$(verdict "$(val after.speed)" 2000 '>=')"

echo
printf '| %s | %s | %s | %s | %s | %s | %s |\n' figure before after floor "after / floor" goal verdict
printf '|---|---|---|---|---|---|---|\n'
cat "$TABLE"
