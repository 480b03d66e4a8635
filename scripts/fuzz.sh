#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for SECONDS (default 15), starting from its seed
# corpus, after replaying the kept regression inputs (fuzz/regressions/<target>/). Prints
# executions, crashes and regressions per target and fails when any target crashed or a
# regression input fails again. Crash inputs are copied to fuzz/found/<target>/.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
# Environment: DOMICRA_FUZZ_BUILD (build folder, default build-fuzz), DOMICRA_FUZZ_JOBS (targets
# run side by side, default 1), DOMICRA_FUZZ_REPORT (file that receives the table's rows).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
shift || true
build=${DOMICRA_FUZZ_BUILD:-build-fuzz}
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target domicra_fuzzers
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/fuzz/fuzz_*; do targets+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
# Leaks of Qt's own start-up and of system libraries are not ours.
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp

# Per-target options: pictures may be large; the site run writes files, so inputs stay small.
options_of() {
  case "$1" in
    decode_picture) echo "-max_len=262144 -rss_limit_mb=3072" ;;
    site_generator) echo "-max_len=16384" ;;
    *) echo "-max_len=65536" ;;
  esac
}

run_target() {
  local t=$1 exe=$build/fuzz/fuzz_$1 regressions=0 status=0
  mkdir -p "$work/$t" "$work/$t-artifacts"
  if [ -d "fuzz/regressions/$t" ] && [ -n "$(ls -A "fuzz/regressions/$t")" ]; then
    regressions=$(ls "fuzz/regressions/$t" | wc -l)
    if ! "$exe" "$PWD"/fuzz/regressions/$t/* >"$work/$t-regress.log" 2>&1; then
      echo "regression input of $t fails again:"; tail -20 "$work/$t-regress.log"; status=1
    fi
  fi
  # shellcheck disable=SC2046
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 $(options_of "$t") \
    -artifact_prefix="$work/$t-artifacts/" "$work/$t" "$PWD/fuzz/corpus/$t" >"$work/$t.log" 2>&1 || true
  local execs crashes
  execs=$(grep -Eo 'Done [0-9]+ runs' "$work/$t.log" | grep -Eo '[0-9]+' || true)
  crashes=$(ls "$work/$t-artifacts" | wc -l)
  if [ -z "$execs" ]; then
    # Stopped by a crash: the last status line holds the count.
    execs=$(grep -Eo '^#[0-9]+' "$work/$t.log" | tail -1 | tr -d '#' || true)
  fi
  printf '%-18s %12s %8s %11s\n' "$t" "${execs:-0}" "$crashes" "$regressions" >"$work/$t.row"
  if [ "$crashes" -gt 0 ]; then
    status=1
    mkdir -p "fuzz/found/$t"
    cp "$work/$t-artifacts"/* "fuzz/found/$t/" 2>/dev/null || true
    { echo "  $t: crash inputs copied to fuzz/found/$t/; log tail:"; tail -40 "$work/$t.log" | sed 's/^/  /'; } \
      >"$work/$t.crash"
  fi
  return $status
}

jobs=${DOMICRA_FUZZ_JOBS:-1}
failed=0
pids=()
for t in "${targets[@]}"; do
  run_target "$t" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done

printf '%-18s %12s %8s %11s\n' target executions crashes regressions
for t in "${targets[@]}"; do cat "$work/$t.row" 2>/dev/null || true; done
for t in "${targets[@]}"; do cat "$work/$t.crash" 2>/dev/null || true; done
if [ -n "${DOMICRA_FUZZ_REPORT:-}" ]; then
  for t in "${targets[@]}"; do cat "$work/$t.row" 2>/dev/null || true; done >"$DOMICRA_FUZZ_REPORT"
fi
exit $failed
