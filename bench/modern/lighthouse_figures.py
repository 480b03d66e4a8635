#!/usr/bin/env python3
"""Lighthouse figures of the classic main page and the modern page of the same listing, in one run.

Writes the sample listing with nine 6000x4000 camera-like photos as a classic and a modern site
(the same photos for both), serves them on 127.0.0.1 and runs Lighthouse 12 (mobile, the browser
tests' pinned copy) on the two main pages in turn, A B A B, ROUNDS times. Prints the median and the
range of each figure for both pages and the modern page's ratio to the classic one, as a Markdown
table for the README.

Usage: bench/modern/lighthouse_figures.py [BUILD_DIR] [ROUNDS]
  BUILD_DIR defaults to build (build domicra-site first; scripts/npm-deps.sh installs Lighthouse).
  ROUNDS defaults to 3; --gzip serves the text files compressed, as a web host does. The sites and reports stay in BUILD_DIR/bench/modern/, the photos are the
  browser tests' (BUILD_DIR/tests/browser/modern/photos/, made when missing).
"""
import argparse
import os
import statistics
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "browser"))
import modern_test  # noqa: E402

ROWS = [("performance", "Performance", "{:.0f}"), ("accessibility", "Accessibility", "{:.0f}"),
        ("best-practices", "Best practices", "{:.0f}"), ("seo", "SEO", "{:.0f}"),
        ("largest-contentful-paint", "Largest contentful paint (s)", "{:.1f}"),
        ("first-contentful-paint", "First contentful paint (s)", "{:.1f}"),
        ("speed-index", "Speed index (s)", "{:.1f}"), ("total-blocking-time", "Total blocking time (ms)", "{:.0f}"),
        ("cumulative-layout-shift", "Cumulative layout shift", "{:.3f}"),
        ("total-byte-weight", "First-view transfer (MB)", "{:.2f}")]
SCALE = {"largest-contentful-paint": 1e-3, "first-contentful-paint": 1e-3, "speed-index": 1e-3,
         "total-byte-weight": 1e-6}


def cell(values, key, form):
    scaled = [v * SCALE.get(key, 1) for v in values]
    median = form.format(statistics.median(scaled))
    low, high = form.format(min(scaled)), form.format(max(scaled))
    return median if low == high else f"{median} ({low}–{high})"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build"))
    parser.add_argument("rounds", nargs="?", type=int, default=3)
    parser.add_argument("--gzip", action="store_true", help="serve text gzipped, as a web host does")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    work = os.path.join(build, "bench", "modern")
    modern_test.ARGS = argparse.Namespace(
        tool=os.path.join(build, "stage", "domicra-site"), work=work,
        sample=os.path.join(ROOT, "examples", "Sample.qvt"), data_folder=os.path.join(ROOT, "data"),
        chromium="/usr/bin/chromium", node_modules=os.path.join(ROOT, "tests", "browser", "node_modules"),
        photos=os.path.join(build, "tests", "browser", "modern", "photos"))
    os.makedirs(work, exist_ok=True)
    styles = ["classic"] + (["modern"] if modern_test.modern_available(work) else [])
    if not modern_test.write_sites(styles):
        return 1
    pages = {style: style + "/index.html" for style in styles}
    results = {name: [] for name in pages}
    with modern_test.serve(work, gzip=args.gzip) as base:
        for round_ in range(args.rounds):
            for name, page in pages.items():
                report = modern_test.run_lighthouse(base + page, os.path.join(work, f"lighthouse-{name}-{round_ + 1}.json"))
                fig = modern_test.figures(report)
                results[name].append(fig)
                print(f"round {round_ + 1} {name}: {modern_test.format_figures(fig)}", flush=True)
    print()
    print(f"Lighthouse 12.2.3, mobile, the sample with nine 6000x4000 photos, served "
          f"{'with gzip' if args.gzip else 'plain'}; median of {args.rounds} runs (range in brackets)")
    print()
    header = "| Figure | " + " | ".join(n.capitalize() + " main page" for n in pages)
    header += " | Modern / classic |" if "modern" in pages else " |"
    print(header)
    print("|" + " --- |" * (header.count("|") - 1))
    for key, label, form in ROWS:
        values = {name: [r[key] for r in results[name]] for name in pages}
        row = f"| {label} | " + " | ".join(cell(values[n], key, form) for n in pages)
        if "modern" in pages:
            classic = statistics.median(values["classic"])
            modern = statistics.median(values["modern"])
            ratio = f"{modern / classic:.3f}" if classic else "–"
            row += f" | {ratio} |"
        else:
            row += " |"
        print(row)
    return 0


if __name__ == "__main__":
    sys.exit(main())
