#!/usr/bin/env python3
"""Sites of 10,000 listings from one RESO JSON file against batch over the same listings as .qvt files.

Builds nothing: give the build folder whose stage/ holds domicra-site and Domicra_Images (default:
build). Writes LISTINGS (default 10000) listings with local pictures into one RESO payload, imports
it once into project files (not timed), then times, interleaved and repeated ROUNDS times (default
3), into fresh folders:
  batch --out-dir A listings.json        (import in memory and site generation)
  batch --out-dir B --from projects.txt  (the same listings already as .qvt files)
and prints min and median of each and the speed of the first relative to the second (target >= 0.8).
"""
import json
import os
import shutil
import statistics
import sys
import tempfile
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '../scale'))
from bench_support import timed  # noqa: E402

ROUNDS = int(os.environ.get("ROUNDS", "3"))
LISTINGS = int(os.environ.get("LISTINGS", "10000"))
STYLE = os.environ.get("STYLE", "classic")



def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    stage = os.path.join(build, "stage")
    cli = os.path.join(stage, "domicra-site")
    if not os.path.exists(cli) or not os.path.isdir(os.path.join(stage, "Domicra_Images")):
        sys.exit(f"{cli} or its Domicra_Images is missing: build domicra-site and domicra_stage_data first")
    work = tempfile.mkdtemp(prefix="domicra-exchange-bench-")
    try:
        pics = os.path.join(work, "pics")
        os.makedirs(pics)
        # Stand-ins with the signatures the classic site checks; the modern style needs real pictures.
        for name, head in (("agent.jpg", b"\xff\xd8\xff\xe0"), ("title.jpg", b"\xff\xd8\xff\xe0"),
                           ("extra.jpg", b"\xff\xd8\xff\xe0"), ("map.png", b"\x89PNG\r\n\x1a\n")):
            with open(os.path.join(pics, name), "wb") as f:
                f.write(head + name.encode() * 200)
        listings = []
        for i in range(LISTINGS):
            listings.append({
                "ListingId": f"L{i:05d}", "ListPrice": 250000 + i, "CurrencyCode": "USD",
                "UnparsedAddress": f"{i} Oak Street, Springfield, IL 62701", "BedroomsTotal": 3,
                "BathroomsTotalInteger": 2, "LivingArea": 1850, "LivingAreaUnits": "Square Feet",
                "YearBuilt": 1998, "PropertyType": "Residential",
                "PublicRemarks": "Bright corner home.\nNew roof, large garden, quiet street.",
                "ListAgentFullName": "Anna Berg", "ListOfficeName": "Berg Realty",
                "ListAgentEmail": "anna@berg.example", "RE_AGENT_PHOTO": f"{pics}/agent.jpg",
                "RE_OBJECT_AREA": f"{pics}/map.png",
                "Media": [{"Order": 1, "MediaCategory": "Photo", "MediaURL": f"{pics}/title.jpg"},
                          {"Order": 2, "MediaCategory": "Photo", "MediaURL": f"{pics}/extra.jpg",
                           "ShortDescription": "Garden"}],
                "OpenHouse": [{"OpenHouseStartTime": "2026-12-19T13:00:00", "OpenHouseEndTime": "2026-12-19T16:00:00"}],
            })
        payload = os.path.join(work, "listings.json")
        with open(payload, "w") as f:
            json.dump({"value": listings}, f)
        projects = os.path.join(work, "projects")
        timed([cli, "import", "--out-dir", projects, payload], work)
        names = sorted(n for n in os.listdir(projects) if n.endswith(".qvt"))
        if len(names) != LISTINGS:
            sys.exit(f"import wrote {len(names)} projects, not {LISTINGS}")
        with open(os.path.join(work, "projects.txt"), "w") as f:
            f.writelines(os.path.join(projects, n) + "\n" for n in names)

        common = [cli, "batch", "--style", STYLE, "--data-folder", stage]
        from_json, from_qvt = [], []
        for _ in range(ROUNDS):
            for out in ("a", "b"):
                shutil.rmtree(os.path.join(work, out), ignore_errors=True)
            from_json.append(timed(common + ["--out-dir", "a", payload], work))
            from_qvt.append(timed(common + ["--out-dir", "b", "--from", "projects.txt"], work))

        def line(name, t):
            print(f"{name:34s} min {min(t):7.2f} s  median {statistics.median(t):7.2f} s")

        print(f"{LISTINGS} listings, style {STYLE}, {ROUNDS} rounds")
        line("batch listings.json (import+sites)", from_json)
        line("batch of the .qvt files", from_qvt)
        speed = statistics.median(from_qvt) / statistics.median(from_json)
        print(f"speed of the RESO file relative to the .qvt files: {speed:.2f}x (target >= 0.8)")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
