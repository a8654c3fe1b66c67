#!/usr/bin/env bash
# Measures start-up to the first paint of VARNOKE's main window beside a
# minimal Qt program showing an empty dialog, on a virtual X display:
#   bench/startup/measure.sh [build folder, default build/release] [runs, default 15]
# The two programs take turns, so both see the same load on the machine.
# Where it may (as root), it runs them with real-time scheduling, so that
# other work on the machine does not stretch the wall-clock figures.
# For each it prints the median of the runs: wall-clock time to the first
# paint, peak resident memory at the first paint, and processor time used by
# then; then VARNOKE's figures as multiples of the minimal dialog's.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
runs=${2:-15}
if [ -z "${VARNOKE_ON_XVFB:-}" ]; then
    realtime=()
    if chrt -f 50 true 2>/dev/null; then
        realtime=(chrt -f 50)
        echo "real-time scheduling (chrt -f 50)"
    fi
    exec env VARNOKE_ON_XVFB=1 "${realtime[@]}" xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$build" "$runs"
fi
programs=(minimal_first_paint varnoke_first_paint)
results=$(mktemp)
trap 'rm -f "$results"' EXIT
for prog in "${programs[@]}"; do
    "$build/bench/$prog" >/dev/null 2>&1  # warm the caches
done
for _ in $(seq 1 "$runs"); do
    for prog in "${programs[@]}"; do
        echo "$prog $(START_NS=$(date +%s%N) "$build/bench/$prog" 2>/dev/null)" >>"$results"
    done
done
median() {  # program, column (2 wall ms, 3 peak KiB, 4 cpu ms)
    awk -v p="$1" -v c="$2" '$1 == p { print $c }' "$results" | sort -n |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
for prog in "${programs[@]}"; do
    printf '%-20s median of %s: first paint %6.1f ms, peak RSS %6.1f MiB, CPU %6.1f ms\n' \
        "$prog" "$runs" "$(median "$prog" 2)" "$(awk -v k="$(median "$prog" 3)" 'BEGIN { print k / 1024 }')" \
        "$(median "$prog" 4)"
    printf '%-20s wall runs: %s\n' "" "$(awk -v p="$prog" '$1 == p { printf "%s ", $2 }' "$results")"
done
awk -v a="$(median varnoke_first_paint 2)" -v b="$(median minimal_first_paint 2)" \
    -v c="$(median varnoke_first_paint 3)" -v d="$(median minimal_first_paint 3)" \
    -v e="$(median varnoke_first_paint 4)" -v f="$(median minimal_first_paint 4)" \
    'BEGIN { printf "VARNOKE / minimal: first paint %.2fx, peak RSS %.2fx, CPU %.2fx\n", a / b, c / d, e / f }'
