#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for SECONDS (default 15), starting from its seed
# corpus, then replays the kept regression inputs. Prints executions and crashes per target and
# fails when any target crashed. Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
shift || true
cmake --preset fuzz >/dev/null
cmake --build build-fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in build-fuzz/fuzz/fuzz_*; do targets+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
printf '%-18s %12s %8s %s\n' target executions crashes regressions
for t in "${targets[@]}"; do
  exe=build-fuzz/fuzz/fuzz_$t
  mkdir -p "$work/$t" "$work/$t-artifacts"
  regressions=0
  if [ -d "fuzz/regressions/$t" ] && [ -n "$(ls -A "fuzz/regressions/$t")" ]; then
    regressions=$(ls "fuzz/regressions/$t" | wc -l)
    if ! "$exe" fuzz/regressions/$t/* >"$work/$t-regress.log" 2>&1; then
      echo "regression input of $t fails again:"; tail -20 "$work/$t-regress.log"; failed=1
    fi
  fi
  "$exe" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/$t-artifacts/" "$work/$t" "fuzz/corpus/$t" >"$work/$t.log" 2>&1 || true
  execs=$(grep -Eo 'Done [0-9]+ runs' "$work/$t.log" | grep -Eo '[0-9]+' || echo 0)
  crashes=$(ls "$work/$t-artifacts" | wc -l)
  printf '%-18s %12s %8s %s\n' "$t" "${execs:-0}" "$crashes" "$regressions"
  if [ "$crashes" -gt 0 ]; then
    failed=1
    mkdir -p fuzz/found
    cp "$work/$t-artifacts"/* fuzz/found/ 2>/dev/null || true
    echo "  crash inputs copied to fuzz/found/; log tail:"; tail -30 "$work/$t.log" | sed 's/^/  /'
  fi
done
exit $failed
