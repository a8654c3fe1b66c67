#!/usr/bin/env bash
# Measures start-up to the first paint, 15 runs each, on a virtual X display:
#   bench/startup/measure.sh [build folder, default build/release]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
if [ -z "${VARNOKE_ON_XVFB:-}" ]; then
    exec env VARNOKE_ON_XVFB=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$build"
fi
for prog in minimal_first_paint varnoke_first_paint; do
    "$build/bench/$prog" >/dev/null 2>&1  # warm the caches
    values=()
    for _ in $(seq 1 15); do
        values+=("$(START_NS=$(date +%s%N) "$build/bench/$prog" 2>/dev/null)")
    done
    median=$(printf '%s\n' "${values[@]}" | sort -n | sed -n 8p)
    echo "$prog: median ${median} ms (runs: ${values[*]})"
done
