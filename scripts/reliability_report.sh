#!/usr/bin/env bash
# Runs the long reliability checks and rewrites docs/reliability.md with their figures:
#   1. every libFuzzer target for FUZZ_SECONDS (default 300) from its seed corpus,
#   2. the fault-injection harnesses in full (every byte, every operation, KILLS kills),
#   3. the large inputs, each in a process of its own.
# Fails (and still writes the report) when a fuzzer crashed, a fault run lost or misreported
# anything, or a large input did not get its expected answer.
# Usage: scripts/reliability_report.sh [FUZZ_SECONDS] [KILLS]
# Environment: DOMICRA_RELIABILITY_BUILD (build folder, default build), DOMICRA_FUZZ_JOBS (fuzz
# targets run side by side, default 2).
set -uo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=${1:-300}
kills=${2:-500}
build=${DOMICRA_RELIABILITY_BUILD:-build}
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

scripts/deps.sh
cmake --preset default -B "$build" >/dev/null
cmake --build "$build" --target domicra_reliability domicra_reliability_large domicra-site || exit 1

echo "== fuzzing, ${fuzz_seconds} s per target"
DOMICRA_FUZZ_JOBS=${DOMICRA_FUZZ_JOBS:-2} DOMICRA_FUZZ_REPORT=$work/fuzz.txt scripts/fuzz.sh "$fuzz_seconds" || status=1
echo "== fault injection"
"$build/bench/domicra_reliability" --kills "$kills" >"$work/faults.md" 2>"$work/faults.err" || status=1
cat "$work/faults.md" "$work/faults.err"
echo "== large inputs"
"$build/bench/domicra_reliability_large" >"$work/large.md" 2>/dev/null || status=1
cat "$work/large.md"

# Figures for the table of bad inputs.
execs() { awk -v t="$1" '$1 == t { print $2 }' "$work/fuzz.txt"; }
crashes() { awk -v t="$1" '$1 == t { print $3 }' "$work/fuzz.txt"; }
fault() { awk -F' [|] ' -v h="$1" '$1 == "| " h { print $2 " fault points, " $3 " runs" }' "$work/faults.md"; }
large() { awk -F' [|] ' -v i="$1" '$1 == "| " i { print $3 ", " $6 }' "$work/large.md"; }
commit=$(git rev-parse --short HEAD)
today=$(date -u +%Y-%m-%d)

cat >docs/reliability.md <<EOF
# Reliability

Domicra reads files that come from elsewhere (project files mailed between agents, pictures from
cameras and the web, a settings file that a crash may have cut short) and writes the agent's work.
This page lists every bad input and fault tried, what the user sees, and the figures measured.
It is written by \`scripts/reliability_report.sh\`; the figures below come from its run of
$today on commit $commit ($(nproc) cores), with ${fuzz_seconds} s of fuzzing per target and
${kills} kills.

\`./test\` runs the short versions on every run: the whole test suite under AddressSanitizer and
UndefinedBehaviorSanitizer (preset \`asan\`, leaks checked, \`scripts/lsan.supp\` for system
libraries), every fuzz target for 15 seconds (\`scripts/fuzz.sh\`), and the smoke sweeps of
\`tests/reliability/\` (every 97th byte of a save, every 1009th byte of a site run, every
operation, 40 kills, the window cases that take a second or less).

## Bad inputs and what the user sees

| Input | What the user sees | Figures |
|---|---|---|
| Random bytes as a project file (\`fuzz_project_reader\`) | The key lines it holds are taken, every other line is ignored; nothing crashes; what is read writes and reads back the same | $(execs project_reader) executions, $(crashes project_reader) crashes |
| A project file shorter than 30 bytes, missing, a folder, a FIFO, a device (\`/dev/zero\`), or a file in which no line names a field (a JPEG) | "Bad file mode", the file and the reason (Error); nothing changes and nothing is attached; \`show\`/\`set\` exit 1 with the same text; a FIFO or device is not read at all | unit tests (SafeRead) |
| A project file of LF line ends only | Read line by line at its LFs, as its CR LF twin | unit tests, \`fuzz_project_reader\` |
| A project file over 128 MB | "The project cannot be opened:", the path, "The file holds N bytes; a project file holds at most 128 MB." The file is not read. \`domicra-site\` says "Bad file mode", the file and "the file holds more than 128 MB" | $(large "project file of 200 MB (sparse, never read)") |
| A value longer than 32,767 characters (a box's limit) | "The project cannot be opened:", the path, "The value of KEY holds N characters; a box holds at most 32767." Nothing is taken from the file | $(large "RE_OBJECT_COMMENTS of 10 MB") (10 MB comment) |
| Random bytes as the settings file (\`fuzz_settings_reader\`), a file cut short, empty or of zero bytes | Nothing; a blank or damaged folder falls back to the start folder, so the data folder is never lost | $(execs settings_reader) executions, $(crashes settings_reader) crashes |
| Random bytes as a picture (\`fuzz_decode_picture\`, whole and at the pane's size) | No preview; the pane keeps what it showed | $(execs decode_picture) executions, $(crashes decode_picture) crashes |
| A picture larger than 256 MB decoded (over 67 megapixels as GIF or BMP) | No preview; the site still copies it | Qt refuses it before decoding |
| A picture path naming a folder, a FIFO or a dangling link | Treated as a missing picture (no hang on the FIFO) | see Vanished picture below |
| Random bytes in every field of a listing, colour index and page name (\`fuzz_site_generator\`) | The site is written as the bytes stand; "Web cite is created successfully !" exactly when every file was written, otherwise one Error listing each failed file; nothing is written outside the site's folder | $(execs site_generator) executions, $(crashes site_generator) crashes |
| A full disk during Save | "The project could not be saved to", the path and the system's reason; the old file stays whole | $(fault "Save, disk full after N bytes") |
| A full disk during Create Html Web Page | One Error: "The web site is incomplete. These files could not be written:" with each file and its reason; no success message | $(fault "Create Html Web Page, disk full after N bytes") |
| An unwritable folder | The same Errors; \`domicra-site\` exits with 1 and names the files | $(fault "Unwritable folder") |
| A picture that vanished before the run or just before its copy | "File not found!" and the picture's name for the agent photo (stop), the title (stop), the area and the plan (go on); a vanished additional picture is left out silently; one vanished during its copy is named in the Error | $(fault "Vanished picture") |
| The program killed during Save | The project file is the old one or the new one, whole | $(fault "Save, process killed at a random moment") |

## Fuzzing

\`scripts/fuzz.sh $fuzz_seconds\`: executions in ${fuzz_seconds} s from the seed corpus in
\`fuzz/corpus/<target>/\`; crash inputs go to \`fuzz/found/<target>/\`, and every one that was
fixed is kept in \`fuzz/regressions/<target>/\`, which the script replays first.

\`\`\`
$(printf '%-18s %12s %8s %11s\n' target executions crashes regressions; cat "$work/fuzz.txt")
\`\`\`

## Fault injection

\`build/bench/domicra_reliability\` (the harness in \`tests/reliability/harness/\`, the driver in
\`bench/reliability/\`). After every run: the
project file is the old or the new one whole ("Project lost" counts the runs where it was
neither), every file that failed is named in an "Error" ("Unreported"), and no success is shown
after a failure ("False success"). The faults come from the file layer's test hook
(\`src/platform/fs_faults.h\`: a disk that is full after N bytes, or the k-th operation failing),
from the kernel (a file-size limit of N bytes, a 2 MB tmpfs filled to every page, an immutable
folder, a read-only bind mount), and from SIGKILL at random moments spread over three save
durations. A failed project save during Create Html Web Page is reported on its own, and the
generation goes on: the site's success message may then follow the save's Error.

$(cat "$work/faults.md")

## Large inputs

\`build/bench/domicra_reliability_large\`: each input in a fresh process of its own, offscreen.
Time is the operation (opening the project, opening the picture dialog or previewing, a
\`domicra-site generate\` run); "Repaint after" is a full repaint of the window and "Key press
after" a key typed into a box or the picture list, both after the operation, to show that the
window stays usable; peak memory is the process's (for \`domicra-site\`, its own).

$(cat "$work/large.md")
EOF
echo "docs/reliability.md written"
exit $status
