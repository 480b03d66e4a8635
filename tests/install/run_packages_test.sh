#!/usr/bin/env bash
# ./run installs only scripts/apt-packages.txt: a build folder configured as ./run configures a fresh
# one (no tests, no benchmarks) must not look for any tool of the test list, and the run list must
# hold none of the test list's packages (openssh-server would start an SSH server on install).
# Usage: run_packages_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
packages() { grep -v -E '^\s*(#|$)' "$1" | tr -s ' \n' '\n' | sort -u; }
packages "$src/scripts/apt-packages.txt" >"$work/run.txt"
packages "$src/scripts/apt-test-packages.txt" >"$work/test.txt"
both=$(comm -12 "$work/run.txt" "$work/test.txt")
if [ -n "$both" ]; then
  echo "FAILED: in both package lists: $both"
  exit 1
fi
for pkg in openssh-server chromium clang libgtest-dev libbenchmark-dev openjdk-17-jre-headless; do
  if grep -qx "$pkg" "$work/run.txt"; then
    echo "FAILED: $pkg is in the run list"
    exit 1
  fi
done
# Finding any of these packages would fail the configure step: it must not be looked for.
if ! cmake -S "$src" -B "$work/build" -G Ninja -DDOMICRA_BUILD_TESTS=OFF -DDOMICRA_BUILD_BENCH=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  echo "FAILED: the build without tests and benchmarks looks for a test tool"
  exit 1
fi
targets=$(ninja -C "$work/build" -t targets all)
for target in domicra domicra-site domicra-media; do
  if ! grep -q "^$target:" <<<"$targets"; then
    echo "FAILED: the build without tests has no target $target"
    exit 1
  fi
done
if grep -q -E '^(domicra_unit_tests|domicra_site_bench):' <<<"$targets"; then
  echo "FAILED: the build without tests still builds tests or benchmarks"
  exit 1
fi
rm -rf "$work"
echo "1 passed, 0 failed"
