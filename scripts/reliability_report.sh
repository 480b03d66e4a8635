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

scripts/deps.sh --test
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
| A full disk during Create Html Web Page | One Error: "The web site was not written: N files could not be written, so no file of the site was replaced." with each file and its reason in the details; no success message; the earlier site stays whole | $(fault "Create Html Web Page, disk full after N bytes"); $(fault "Small file system (tmpfs of 2 MB) filled up") |
| An unwritable folder | The same Errors; \`domicra-site\` exits with 1 and names the files | $(fault "Unwritable folder") |
| A picture that vanished before the run or just before its copy | "File not found!" and the picture's name for the agent photo (stop), the title (stop), the area and the plan (go on); a vanished additional picture is left out silently; one vanished during its copy is named in the Error | $(fault "Vanished picture") |
| The program killed during Save | The project file is the old one or the new one, whole | $(fault "Save, process killed at a random moment") |

## Files at the edges: nothing lost, nothing overwritten

Each row is a bad input or an unlucky moment that once lost or overwrote a file, and what the
program does now. "Lost" is what the tests and harnesses measured: the number of runs after which a
file the user had (a project, a picture, the earlier site, any file outside the site) was gone,
changed or overwritten. The tests are table-driven on real files in temporary folders
(\`tests/unit/safe_files_test.cpp\`, \`tests/unit/site_safety_test.cpp\`, \`tests/unit/site_cli_test.cpp\`,
\`tests/gui/app/safe_save_test.cpp\`) and run in every \`./test\`.

| Input | What the program does | Lost |
|---|---|---|
| A project with LF line ends only (no CR byte at all) | Read line by line at its LFs, like its CR LF twin; \`set\` keeps its fields and writes CR LF | 0 |
| A file in which no line names a field (a JPEG opened as a project) | Open: "Bad file mode", the file and "no Domicra fields found"; nothing is attached, so a later Save cannot overwrite it; \`show\`/\`set\` exit 1 with the same text | 0 |
| A FIFO, a device, \`/dev/zero\` or a folder as a project | Refused at once, unread ("not a regular file"); reads stop at 128 MB and one byte whatever the size the file system reports | 0 |
| Save through a symbolic link, a file with several hard links, another owner's mode bits | The file the link names is replaced and the link stays; hard links are overwritten in place from a complete, flushed temporary (links kept); owner, group and mode are kept | 0 |
| A read-only project; a device or FIFO given to \`set --output\` | Error "The project could not be saved to", the file and "the file is read-only"; \`set\` exits 1 naming the file; nothing is written | 0 |
| Two saves of one project at once (two \`set\`, or the window and \`set\`) | \`set\` holds a lock over read, change and write (12 at once all keep their change); the window refuses to overwrite a file changed on disk since it was opened or saved and suggests Save Project As; only this program's own leftover temporaries are removed | 0 |
| A value that would not read back (a line break in a one-line field, a line that reads as a key or writer comment line) | Refused before anything is written, naming the box (window) or the key (\`set\`, exit 1); the listing stays as it is | 0 |
| Save after New Project | New Project detaches the file (caption back to the program's title): the next Save asks for a name | 0 |
| A main page that is the project, a picture, a fixed site image or a sub-page's name | Error (window) or exit 1 with the reason (CLI), before anything is written; a blank main page is a usage error; a folder means FOLDER/index.html | 0 |
| Pictures taken from the site's own \`ImagexOut/\` and reordered between slots | Every copy is staged under a temporary name before any rename, so each target gets the right picture | 0 |
| A full disk during a site run; a symbolic link planted at a page's name | Every file is written under a hidden temporary name and renamed into place only when all are complete; otherwise the earlier site stays as it was and the files are named; a planted link is replaced, never written through | $(fault "Create Html Web Page, disk full after N bytes") |
| A picture path with a control byte; a "picture" that is not one by its first bytes (\`/etc/passwd\`) | Counted as a missing picture, with the same messages and stops; the copy checks the first bytes it actually copied | 0 |
| A \`"\`, \`<\` or \`>\` in a value inside an attribute (picture extension, price, rates, e-mail) | Escaped (\`&quot;\`, or \`%22\` in an address); text between tags stays as typed | 0 |
| A failed site run in the window | A short summary with the files in a scrollable details area; the main page is not opened; the chooser refuses a folder that does not exist | 0 |
| \`batch\` with \`...qvt\`, \`.qvt\`, a FIFO or a folder among the projects | Reported and skipped; the rest go on; one summary line; exit 1 | 0 |
| \`set RE_COMPANY=Foo\` (the project path forgotten) | Usage error (exit 2); no file named \`RE_COMPANY=Foo\` | 0 |
| \`show\` or \`batch\` into \`/dev/full\` or a closed pipe | "Error: cannot write the standard output:" and the reason; exit 1 | 0 |
| Any error of \`domicra-site\` | Names the file and the reason | 0 |

## Publishing: hostile destinations and manifests

The destination of a publish (a folder or an SFTP server) and the manifest it holds are someone
else's data. Each row is a bad destination or manifest and what the user sees. "Lost" counts the
files outside the destination, foreign files at it and published files that were changed, removed
or left half-written, as measured by the table-driven tests of \`tests/publish/publish_test.cpp\`
(against a local folder and a real OpenSSH server on 127.0.0.1 alike),
\`tests/publish/manifest_test.cpp\` and \`tests/gui/publish/publish_dialog_test.cpp\`.

| Bad input | What the user sees | Lost |
|---|---|---|
| A link where the site has a folder (\`ImagexOut -> elsewhere/\`) or a file (\`index.html -> elsewhere/page.html\`) | The publish succeeds; the link is removed and replaced by a real folder or file; nothing in \`elsewhere/\` is read or written | 0 |
| A folder of the manifest replaced by a link (\`sub -> elsewhere/\`), and the site no longer has \`sub/x\` | The publish succeeds; \`elsewhere/x\` stays; the manifest lets go of \`sub/x\` | 0 |
| Links planted at the temporary names (\`.~\` and 12 hex digits, and the earlier \`.index.html.domicra-part\`) | The links are removed, the temporary files are created exclusively; the link targets stay as they were | 0 |
| The manifest is a link, a FIFO or a device | ".domicra-publish.json at DESTINATION cannot be used:" and "it is a symbolic link, not an ordinary file" (or "a FIFO, socket or device"), "(remove it to publish afresh)"; it is not opened, nothing changes | 0 |
| A FIFO, socket or device at a site file's name | "PATH: a FIFO, socket or device at the destination has this file's name; it is left alone"; nothing is written | 0 |
| A manifest that is not ours or has wrong types (\`"format": 1\`, \`"version": "1"\`, \`"files": []\`, a size in quotes), cut short, nested deeper than 8, or over 8 MB | ".domicra-publish.json at DESTINATION cannot be used:" and the reason ("it is not a publish manifest", "its version is not 1", "it has no "files" object", "the entry of PATH lacks a size or a sha256", "it is not a JSON object", "it is nested deeper than a publish manifest", "it is larger than 8388608 bytes"); no crash, nothing changes (\`fuzz_manifest_reader\`) | 0 |
| A file the manifest lists, changed at the destination since it was published, when the site no longer has it | Kept ("Kept PATH: it changed at the destination since it was published"; in the window "N kept"); only files whose size and SHA-256 still match are removed | 0 |
| A file at the destination with a site file's name that no publish put there | "N files at DESTINATION that no publish put there have the name of a site file: …. Nothing was published." and \`Publish with --replace-foreign to replace them.\`; the window asks first; \`--dry-run\` lists them as "replace foreign" | 0 |
| A server that accepts the connection and never answers; one that stops answering mid-upload | Ends after \`--timeout\` seconds (default 30): "cannot connect: …" or "PATH: the server did not answer within N seconds"; Cancel, Ctrl+C or SIGTERM end it within 2 seconds with "cancelled"; every file is old or new and the next publish finishes the job | 0 |
| Control characters, escape sequences or markup in a manifest's names or a server's messages | Shown as text: \`\\x1B\`, \`\\x07\`, \`\\u202E\` on the terminal and in the window; the window's labels never read it as markup | 0 |
| A site file name of 241 to 255 bytes | Published; the temporary name is short (\`.~\` and 12 hex digits) | 0 |
| A destination on a file system mounted read-only | "the destination is read-only (its file system is mounted read-only)" for a folder and over SFTP alike | 0 |

## Site record

Every site run leaves \`.domicra-site.json\` in its folder (the style, the main page, every file it
wrote with size and SHA-256; hidden, never published). Publishing (the window's Publish and Check,
\`domicra-site publish\`, \`--dry-run\` too) goes by it, and a run of the other style removes by it.
"Lost" is the number of runs after which a file of the user's (a file put into the site folder,
the live site at the destination, a site file the user changed) was gone or changed, as measured
by the table-driven tests \`tests/unit/site_record_test.cpp\` (SiteRecordTest, SiteRecordFormat),
\`tests/publish/publish_test.cpp\` (OnlyACompleteSiteIsPublished, UserFilesArePublishedPrivateFilesNever,
ApproveSeesThePlanAndCanStopIt, to a folder and over SFTP) and
\`tests/gui/publish/publish_dialog_test.cpp\`, run on 2026-12-13. The record reader is also the
libFuzzer target \`fuzz_site_record\` (any bytes are refused with a reason or read, and what is read
writes and reads back the same); its figures come with the next run of \`scripts/fuzz.sh\`.

| Input | What the user sees | Lost |
|---|---|---|
| A folder without a record (a site of an older version, a folder that is no site) | Publish refuses: "FOLDER holds no record of a finished site run (.domicra-site.json): make the site again (F9 or domicra-site generate) before publishing"; nothing at the destination changes | 0 |
| A folder left by a cancelled or failed run (web pictures without a page, classic pictures after a stop, a page that could not be renamed into place) | "the last site run in FOLDER did not finish: make the site again ..."; the live \`index.html\`, \`style.css\` and \`script.js\` at the destination stay | 0 |
| A page or picture of the site changed, removed or replaced by a link after the run | "PATH was changed after the site was made: ..." or "PATH of the site is missing or not an ordinary file: ..." | 0 |
| A record that is a link, cut short, not JSON, nested 100,000 deep, over 4 MB or listing over 20,000 files; an unknown format, version, state, style or role; a path with \`..\`, a leading \`/\`, an empty or hidden part, a backslash or a control character; a size out of range or as text; a malformed SHA-256; a path listed twice | Refused whole: "... cannot be used (REASON): make the site again ..."; a run treats it as no record (removes nothing by it) and writes a new one | 0 |
| Files the user put into the site folder (\`_virtual_tour.html\`, a brochure, a picture beside \`ImagexOut/\`) | Published with the site; a run of either style never removes them | 0 |
| The run's private files: \`images/pictures.cache\` (each original's SHA-256 and time), hidden temporaries (\`.~\` and 12 hex digits; and earlier versions' \`NAME.~tmpNNNNNN-XXXXXXXX\`), the record | Never published, also when a user-added file sits beside them | 0 |
| F9 with the modern style into a folder of a classic run, or the reverse | The other style's files that the record names and that are as that run wrote them are removed (\`_*.html\`, \`ImagexOut/\` with its camera copies, or \`images/\`, \`style.css\`, \`script.js\`), and the folders they emptied; a file of ours that the user changed, and every file the user put there, stay | 0 |
| F9 with another main page name of the same style | The earlier main page stays and is kept in the record (published like the user's files, removed by a later run of the other style while it is as written) | 0 |
| A main page named \`.domicra-site.json\` (or the name of the record set aside) | Refused before anything is written: "the name .domicra-site.json belongs to the site's record" | 0 |
| A run killed while it replaces files | The record was set aside as \`.domicra-site.json.unfinished\` (a rename, no byte written) before the first file was replaced: publish says the last run did not finish; the next run learns from it what earlier runs wrote | 0 |
| A full disk during a classic run into a folder with a record | The complete record is written under a temporary name with the site's files; nothing is replaced, the record stays as it was, and the Error names the files not written (the record among them when it could not be written itself) | 6 budgets in the unit tests, the smoke sweep of \`domicra_reliability_tests\`: 0 |
| A publish from the window that would remove a page (\`*.html\`) or more than ten files | A question listing them (plain text); No changes nothing and says "Not published: the removals were not confirmed"; Check lists what would be uploaded and removed | 0 |

## Output targets

Every file the program writes goes only where a regular file may be. A device, FIFO, socket or
folder at a target (a link to one counts as what it leads to) is refused with the reason before
anything is written, and what is there stays as it was. The tests make each kind of target for
each output (\`tests/unit/output_targets_test.cpp\`, \`tests/gui/flyer/flyer_menu_test.cpp\`,
\`tests/gui/app/safe_save_test.cpp\`).

| Input | What the user sees | Lost |
|---|---|---|
| \`domicra-site flyer house.qvt /dev/null\` (also as root), or a FIFO, socket, folder or link to a device as the flyer | "Error: The flyer /dev/null cannot be written: it is a device, not a regular file"; exit 1; nothing is made | 0 |
| The same targets chosen in File > Create flyer (PDF)… | An Error box with the same text; nothing is opened | 0 |
| An existing PDF chosen in File > Create flyer (PDF)… | "FILE already exists." and "Do you want to replace it?" (Yes/No); No opens the chooser again in that folder and the file stays | 0 |
| Cancel in the flyer's progress window | The flyer is not made and no file is written; nothing is shown or opened | 0 |
| A device, FIFO, socket or link to a device named as the main page (\`generate\`, F9) | "The main page cannot be written to", the page and the reason ("it is a device, not a regular file"); exit 1; nothing is written in the folder. A folder named as the main page still means FOLDER/index.html | 0 |
| One of these, or a folder, in the place of a page or picture of the site (\`_realtor.html\`, \`ImagexOut/title.jpg\`) | "The web site was not written: 1 file could not be written, so no file of the site was replaced." with the file and "it is a folder, not a regular file" (or FIFO, socket, device) in the details; the earlier site stays whole | 0 |
| A device, FIFO, socket, folder or link to a device given to \`set --output\` | "Error: cannot write FILE:" and the reason; exit 1 | 0 |
| A file, device, FIFO or socket under a listing's name in \`batch --out-dir\` (or as the output folder) | "NAME: Error: The folder FOLDER cannot be used: it is a regular file, not a folder" (or FIFO, socket, device); the listing is FAILED, the others go on | 0 |
| F9 after a save that fails (read-only project, project changed on disk, full disk) or is refused (a value that would not read back) | The save's Error only; no site is made, nothing is opened, the window keeps what was typed | 0 |
| New Project after a listing with picture comments | The five comments go with the rest of the listing; the next Save of the new listing holds none of them; the page colour and the virtual tour tick stay | 0 |

## Numbers and pictures

Texts typed into the listing become numbers of the modern page's JSON-LD, and pictures from anywhere
are decoded for the preview, the web pictures and the flyer. Tests: \`tests/unit/numbers_test.cpp\`,
\`tests/unit/modern_page_test.cpp\`, \`tests/unit/web_pictures_test.cpp\`, \`tests/unit/project_file_test.cpp\`,
\`tests/unit/cli_show_set_test.cpp\`, \`tests/flyer/\`, \`tests/gui/images/preview_test.cpp\`, \`tests/modern/\`.

| Input | What the user sees |
|---|---|
| \`RE_OBJECT_BATHROOMS\` (or the bedrooms, the area, the year) of 401 digits, of 25 digits, negative (\`-2\`), with an exponent (\`1e400\`), \`nan\`, \`inf\`, a decimal comma (\`1,5\`), more than 1000 rooms | The modern page is written; the fact shows as typed and the JSON-LD leaves the number out (it once aborted the run, or wrote -9223372036854775808) |
| Random text as a number or a price, with every currency (\`fuzz_number_reader\`) | Nothing crashes; what is read is plain digits, at most 15 before the decimal mark; $(execs number_reader) executions, $(crashes number_reader) crashes |
| "€489.000" with EUR, "CHF 1'250'000" with CHF, "R\$ 1.200.000" with BRL | The JSON-LD's offer says 489000 EUR, 1250000 CHF, 1200000 BRL; the page shows the price as typed (with the currency's code after it when the text names none); the calculator reads its price box with the same marks |
| A price that reads two ways or is no single price: "\$489.000" with USD, "\$1.5M", "\$450k", "\$400,000 - \$450,000", "3 beds, \$400,000", "-\$100,000", "\$0", a price naming another currency than the listing's | The JSON-LD has no offer; the page shows the text as typed; the calculator asks for the price |
| \`--currency\` or \`DOMICRA_CURRENCY=\` with a code the program does not know | Usage error (exit 2): "--currency takes an ISO 4217 currency code such as USD, EUR or CHF, not 'X'"; nothing is written |
| A 35-byte GIF claiming 60000 x 60000 pixels, or any picture whose header claims more than 200 megapixels | "The picture PATH is 60000 x 60000 pixels; pictures of more than 200 megapixels are not read." in the modern run's Error (the site is incomplete), in the flyer's report (its place left out), and as the preview pane's tooltip (the pane keeps what it showed). Refused from the header before anything is allocated: under a second, where it took 14 GB and two minutes |
| A BMP picture in the modern style or on the flyer | Made into web pictures and printed like JPEG, PNG and GIF (libvips reads it through ImageMagick, from memory) |
| A project with \`##DOMICRA_...\` lines of a newer version | \`set\` and the window's Save write them back byte for byte, after the setting they followed |
| A site address of 300 or 450 characters on the flyer | The QR code grows with it (modules of at least 1.75 points) and reads back at 150 dpi (the fixed 70-point code no longer read at 450); an address that would need a code wider than 160 points: "The site address ... is too long for a QR code." |
| A modern run without a site address | A note: "The site has no address (Site style and address, or --site-address): links to it shared in messages and on social networks show no picture."; the page has no relative og:image |

## Addresses

Every address a user types (the site address, a publish destination) is read by one parser,
\`src/address/\`, on libcurl's URL API with libidn2 for international host names; the command
line, the window, the flyer and the modern page call it, and one table of addresses
(\`tests/support/address_cases.h\`) runs through each of them.

| Input | What the user sees | Checked by |
|---|---|---|
| \`publish SITE ftp://host/x\`, and \`FTP://\`, \`file:///x\`, \`scp://host/x\` or any other \`SCHEME://\` | Usage error (exit 2): "publish: ftp://host/x: ftp:// addresses are not supported; publish to an sftp:// address or to a folder"; nothing is written (an earlier version wrote into \`./ftp:/host/x\` and said "Published to ftp://...") | unit and CLI tests (AddressParser, AddressCli) |
| The same destination in the window's Publish dialog | "The destination ftp://host/x cannot be used:" and the reason; nothing starts and \`##DOMICRA_PUBLISH_TO\` keeps its value | GUI test (PublishDialogTest) |
| \`sftp://anna:PASSWORD@host/x\` on the command line or in the window | Refused: "a password does not belong in the address; it is asked for when the server wants one", the address shown as \`sftp://anna:***@host/x\`; nothing is stored in the project. A user name with \`:\` or \`%3A\` (in the address or the window's user box) is refused the same way. The password comes from the prompt, \`DOMICRA_SFTP_PASSWORD\` or \`--password-file FILE\` | unit, CLI and GUI tests |
| A project whose \`##DOMICRA_PUBLISH_TO\` holds a password (written by an earlier version) | The dialog shows \`sftp://anna:***@...\`, never the password; Publish refuses the address until the password is taken out | GUI test |
| \`sftp://host/pct%2541/my%20house\` | Decoded once, to the folder \`/pct%41/my house\`; the dialog shows and remembers \`sftp://host/pct%2541/my house\`, publish after publish (an earlier window published into \`/pctA\`) | GUI test |
| \`sftp://host/%zz\`, \`sftp://host/a%00b\`, \`sftp://host/x?y\`, \`sftp://@host/x\`, \`sftp://host:0/x\`, \`sftp://host:65536/x\`, \`sftp:///x\`, \`sftp:host/x\` | Usage error (exit 2), or the dialog's message, with the reason: a % not followed by two hexadecimal digits, an escaped control character, a ? or # that must be written %3F or %23, an empty user name, the port range, no host, "an SFTP address is written sftp://HOST/PATH" | unit and CLI tests |
| \`--password-file\` naming a missing file, a folder, a FIFO, a file over 4096 bytes, an empty file | "Error: the password file FILE cannot be used:" and the reason, exit 1, before any connection; a FIFO is not waited on; the file's content is never printed. One trailing line end of a good file is dropped | CLI test; log-in with a password file against the test's own sshd (PasswordLogIn) |
| A site address (\`--site-address\`, Site style and address, the flyer) with a user name or password, a query, a fragment, a space, \`"\`, \`<\` or \`>\`, a lone \`%\`, port 0 or over 65535, no host, an IPv6 zone, or a scheme other than http and https | \`--site-address takes an http:// or https:// address without spaces, not 'ADDRESS': REASON\` (exit 2); the dialog's warning with the reason, the dialog stays open; the flyer: "The site address ADDRESS is not a web address: REASON." (exit 1). A password is shown as \`***\` | unit, CLI, flyer and GUI tests on one table of addresses |
| An international host name: \`https://bücher.example/haus/\`, \`sftp://bücher.example/www\` | The pages (canonical link, JSON-LD) and the flyer's QR code use the IDNA form \`https://xn--bcher-kva.example/haus/\`, SFTP connects to \`xn--bcher-kva.example\`; the flyer prints the address as typed; a host Windows-1252 cannot hold is kept in the project in its ASCII form | unit, CLI (modern page) and flyer tests (QR code read back with zbarimg) |
| Random bytes as an address (\`fuzz_address_parser\`), as a site address, a tour address and a destination | Refused with a reason or read; what is read is written back in a form that reads back the same; an address holding a password is never taken | $(execs address_parser) executions, $(crashes address_parser) crashes |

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
