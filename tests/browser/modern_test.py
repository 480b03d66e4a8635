#!/usr/bin/env python3
"""Browser checks of the modern site style on a listing with nine camera-size photos.

  prepare     makes nine 6000x4000 camera-like JPEGs from the sample's pictures (once per work folder),
              writes the sample listing with them as a modern site (WORK/modern/), the same with
              --site-address (WORK/modern-address/) and a classic site (WORK/classic/) for comparison
  lighthouse  Lighthouse (mobile) on the modern page, served on 127.0.0.1: category scores, first-view
              transfer and largest contentful paint against their goals
  html        the Nu HTML checker on both modern pages (and, for the record, the classic main page);
              their JSON-LD against the schema.org vocabulary and the listing's numbers; their Open
              Graph and Twitter tags, absolute under the site address where one is set
  layout      no horizontal scrolling at 320, 390, 768, 1280 and 1920 CSS px, screenshots at 390x844
              and 1280x800 into --screenshots
  extras      the listing extras in the browser: the calendar files read by a calendar library, the
              events and place in the JSON-LD, no request before share, tour or map is clicked (and
              one after), the contact bar on phones, the viewer's zoom, axe-core in light and dark,
              printing to PDF on A4 and Letter (at most two pages, the title on the first), a
              Spanish page and screenshots
  selftest    the checks above on small pages with known faults, so each is seen to catch them (needs
              no modern style)

lighthouse, html and layout read what prepare left in WORK. When the built domicra-site has no
modern style yet, they and prepare exit with 77 (skipped).

Usage: modern_test.py COMMAND --tool DOMICRA_SITE --work WORK [--sample SAMPLE.qvt]
       [--data-folder DIR] [--chromium PATH] [--node-modules DIR] [--screenshots DIR] [--runs N]
"""
import argparse
import base64
import concurrent.futures
import contextlib
import functools
import hashlib
import html.parser
import http.server
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from calculator_test import Browser  # noqa: E402

SKIP = 77
UNAVAILABLE = "modern-style-unavailable"

# The nine picture fields of a listing, each replaced by a camera-size photo made from the sample's own.
PICTURES = ["RE_AGENT_PHOTO", "RE_OBJECT_AREA", "RE_OBJECT_TITLEIMAGE", "RE_OBJECT_PLAN", "RE_OBJECT_DOP1",
            "RE_OBJECT_DOP2", "RE_OBJECT_DOP3", "RE_OBJECT_DOP4", "RE_OBJECT_DOP5"]
PHOTO_WIDTH, PHOTO_HEIGHT = 6000, 4000

# Goals for the modern page in Lighthouse's mobile run.
GOALS = {"performance": 98, "accessibility": 100, "best-practices": 100, "seo": 100}
# Bytes of the first view, served as a web host does (text compressed with gzip) and plain.
MAX_TRANSFER = {"gzip": 300_000, "plain": 600_000}
MAX_LCP = 2000  # ms
SERVING = ["gzip", "plain"]
WIDTHS = [320, 390, 768, 1280, 1920]
SITE_ADDRESS = "https://homes.example.com/maple-grove/"
SCREENSHOTS = [(390, 844), (1280, 800)]
# The listing extras the sample is measured with: everything the page can show, as a buyer sees it.
OPEN_HOUSES = [("2026-12-19T13:00", "2026-12-19T16:00"), ("2026-12-20T11:00", "2026-12-20T14:00")]
TOUR_URL = "https://www.youtube.com/embed/dQw4w9WgXcQ"
GEO = (39.7817, -89.6501)
EXTRAS = ["--open-house", "; ".join(f"{a}/{b[11:]}" for a, b in OPEN_HOUSES), "--tour-url", TOUR_URL,
          "--geo", f"{GEO[0]},{GEO[1]}"]

CHROME_FLAGS = ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run"]


def log(text=""):
    print(text, flush=True)


# ---------------------------------------------------------------------------------------------------
# Photos and sites

# Upscaled to 24 megapixels, then grain at two scales, as a camera's sensor and its lens leave it:
# fine noise makes the full-size JPEG as large as a real one (about 8 MB at quality 92), and the
# coarser noise survives the scaling down to web widths, so the small versions do not compress
# better than a real photo's would.
PHOTO_RECIPE = "v1 thumbnail-crop 6000x4000; noise sigma 9 at 1/4 scale, sigma 5 at full; Q92"


def make_photo(source, target, scratch):
    os.makedirs(scratch, exist_ok=True)
    v = functools.partial(os.path.join, scratch)
    steps = [
        ["vips", "thumbnail", source, v("big.v"), str(PHOTO_WIDTH), "--height", str(PHOTO_HEIGHT),
         "--crop", "centre"],
        ["vips", "gaussnoise", v("coarse.v"), str(PHOTO_WIDTH // 4), str(PHOTO_HEIGHT // 4),
         "--sigma", "9", "--mean", "0"],
        ["vips", "resize", v("coarse.v"), v("coarse4.v"), "4", "--kernel", "linear"],
        ["vips", "gaussnoise", v("fine.v"), str(PHOTO_WIDTH), str(PHOTO_HEIGHT), "--sigma", "5", "--mean", "0"],
        ["vips", "add", v("coarse4.v"), v("fine.v"), v("grain.v")],
        ["vips", "add", v("big.v"), v("grain.v"), v("sum.v")],
        ["vips", "cast", v("sum.v"), v("photo.v"), "uchar"],
        ["vips", "jpegsave", v("photo.v"), target + ".part", "--Q", "92"],
    ]
    for step in steps:
        subprocess.run(step, check=True, stdout=subprocess.DEVNULL)
    shutil.rmtree(scratch)
    os.replace(target + ".part", target)


def sample_pictures(sample):
    """The nine picture paths of the sample listing, resolved against the sample's folder."""
    fields = json.loads(subprocess.run([ARGS.tool, "show", sample], check=True, capture_output=True).stdout)
    base = os.path.dirname(os.path.dirname(os.path.abspath(sample)))  # paths count from the examples' parent
    found = {}
    for key in PICTURES:
        path = fields[key]
        for candidate in (path, os.path.join(base, path), os.path.join(os.path.dirname(sample), path)):
            if os.path.isfile(candidate):
                found[key] = os.path.abspath(candidate)
                break
        else:
            raise RuntimeError(f"the sample's {key} ({path}) is missing")
    return found


def make_photos(sample, folder):
    """Nine camera-like photos in folder, made again only when the recipe or a source changed."""
    sources = sample_pictures(sample)
    digest = hashlib.sha256(PHOTO_RECIPE.encode())
    for key in PICTURES:
        with open(sources[key], "rb") as f:
            digest.update(key.encode() + hashlib.sha256(f.read()).digest())
    stamp_path = os.path.join(folder, "stamp")
    targets = {key: os.path.join(folder, key.lower() + ".jpg") for key in PICTURES}
    try:
        with open(stamp_path) as f:
            if f.read() == digest.hexdigest() and all(os.path.isfile(t) for t in targets.values()):
                return targets
    except FileNotFoundError:
        pass
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    # The scratch images (about 700 MB a photo) go to memory where there is a tmpfs.
    shm = "/dev/shm" if os.access("/dev/shm", os.W_OK) else None
    scratch = tempfile.mkdtemp(prefix="domicra-photos-", dir=shm or folder)
    start = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        jobs = [pool.submit(make_photo, sources[key], targets[key], os.path.join(scratch, key)) for key in PICTURES]
        try:
            for job in jobs:
                job.result()
        finally:
            shutil.rmtree(scratch, ignore_errors=True)
    with open(stamp_path, "w") as f:
        f.write(digest.hexdigest())
    sizes = [os.path.getsize(t) for t in targets.values()]
    log(f"made 9 photos of {PHOTO_WIDTH}x{PHOTO_HEIGHT} in {time.monotonic() - start:.1f} s, "
        f"{min(sizes) / 1e6:.1f} to {max(sizes) / 1e6:.1f} MB each")
    return targets


def folder_bytes(folder):
    total = count = 0
    for root, _, files in os.walk(folder):
        for name in files:
            total += os.path.getsize(os.path.join(root, name))
            count += 1
    return total, count


def generate(project, site, style, extra=(), fresh=True):
    if fresh:
        shutil.rmtree(site, ignore_errors=True)
    argv = [ARGS.tool, "generate"] + list(extra)
    if style:
        argv += ["--style", style]
    if ARGS.data_folder:
        argv += ["--data-folder", ARGS.data_folder]
    start = time.monotonic()
    run = subprocess.run(argv + [project, os.path.join(site, "index.html")], capture_output=True, text=True)
    return run, time.monotonic() - start


def style_missing(run):
    """True when the tool refused the modern style as an unknown option or value (not built in yet)."""
    return run.returncode == 2 and "style" in run.stderr


def modern_available(work):
    """Writes a tiny listing in the modern style: False when the tool does not know the style."""
    probe = os.path.join(work, "probe")
    shutil.rmtree(probe, ignore_errors=True)
    os.makedirs(probe)
    probe_project = os.path.join(probe, "probe.qvt")
    subprocess.run([ARGS.tool, "set", probe_project, "RE_OBJECT_NAME=Probe"], check=True)
    run, _ = generate(probe_project, os.path.join(probe, "site"), "modern")
    shutil.rmtree(probe)
    if style_missing(run):
        log(f"this domicra-site has no modern style yet ({run.stderr.strip()})")
        return False
    return True


def write_sites(styles):
    """The sample listing with the camera-size photos, as a site per style in WORK/STYLE/."""
    work = ARGS.work
    photos = make_photos(ARGS.sample, getattr(ARGS, "photos", None) or os.path.join(work, "photos"))
    project = os.path.join(work, "listing.qvt")
    subprocess.run([ARGS.tool, "set", ARGS.sample] + [f"{k}={v}" for k, v in photos.items()]
                   + ["--output", project] + EXTRAS, check=True)
    tour = os.path.join(os.path.dirname(os.path.abspath(ARGS.sample)), "Sample", "_virtual_tour.html")
    failed = False
    for style in styles:
        site = os.path.join(work, style)
        run, seconds = generate(project, site, style if style == "modern" else None)
        if run.returncode != 0:
            log(f"FAILED: generate --style {style}: exit {run.returncode}: {run.stderr.strip()}")
            failed = True
            continue
        if os.path.isfile(tour):
            shutil.copy(tour, site)
        size, files = folder_bytes(site)
        log(f"{style}: wrote {files} files, {size / 1e6:.1f} MB, in {seconds:.1f} s")
        if run.stderr.strip():
            log("    stderr: " + run.stderr.strip().replace("\n", "\n    "))
        if not os.path.isfile(os.path.join(site, "index.html")):
            log(f"FAILED: the {style} style wrote no {style}/index.html")
            failed = True
        elif style == "modern":
            # The same page with a public address, in a copy whose pictures are already made.
            addressed = os.path.join(work, "modern-address")
            shutil.rmtree(addressed, ignore_errors=True)
            shutil.copytree(site, addressed)
            run, seconds = generate(project, addressed, "modern", ["--site-address", SITE_ADDRESS], fresh=False)
            if run.returncode != 0:
                log(f"FAILED: generate --style modern --site-address: exit {run.returncode}: {run.stderr.strip()}")
                failed = True
            else:
                log(f"modern with --site-address {SITE_ADDRESS}: {seconds:.1f} s (pictures already made)")
    return not failed


def prepare():
    os.makedirs(ARGS.work, exist_ok=True)
    marker = os.path.join(ARGS.work, UNAVAILABLE)
    with contextlib.suppress(FileNotFoundError):
        os.remove(marker)
    # Found out before the photos are made, so the skip is quick.
    if not modern_available(ARGS.work):
        with open(marker, "w") as f:
            f.write("no modern style\n")
        log("SKIPPED")
        return SKIP
    return 0 if write_sites(["modern", "classic"]) else 1


def prepared():
    """None when prepare left a site to check, else the exit status to return."""
    if os.path.exists(os.path.join(ARGS.work, UNAVAILABLE)):
        log("SKIPPED: this domicra-site has no modern style yet")
        return SKIP
    if not os.path.isfile(os.path.join(ARGS.work, "modern", "index.html")):
        log(f"FAILED: no modern site in {ARGS.work}; run the prepare step first")
        return 1
    return None


# ---------------------------------------------------------------------------------------------------
# Serving the sites on 127.0.0.1

class QuietHandler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".html": "text/html; charset=utf-8", ".css": "text/css; charset=utf-8",
                      ".js": "text/javascript; charset=utf-8", ".json": "application/json",
                      ".webp": "image/webp", ".avif": "image/avif", ".jpg": "image/jpeg", ".jpeg": "image/jpeg",
                      ".png": "image/png", ".gif": "image/gif", ".svg": "image/svg+xml",
                      ".webmanifest": "application/manifest+json", ".ico": "image/x-icon", ".txt": "text/plain"}

    def log_message(self, *args):
        pass


class GzipHandler(QuietHandler):
    """Text files compressed with gzip when the browser asks for it, as a web host serves them."""
    COMPRESSED = (".html", ".css", ".js", ".json", ".svg", ".ics", ".txt")

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if (not path.endswith(self.COMPRESSED) or "gzip" not in self.headers.get("Accept-Encoding", "")
                or not os.path.isfile(path)):
            return super().send_head()
        import gzip
        import io
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), compresslevel=6)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)


class QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that drops a connection it no longer needs is no fault of the page.
        if not isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            super().handle_error(request, client_address)


@contextlib.contextmanager
def serve(folder, gzip=False):
    """Serves folder on an unused port of 127.0.0.1 (text gzipped when asked); yields the base URL."""
    handler = functools.partial(GzipHandler if gzip else QuietHandler, directory=folder)
    server = QuietServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}/"
    finally:
        server.shutdown()
        server.server_close()


# ---------------------------------------------------------------------------------------------------
# Lighthouse

def node_modules():
    folder = ARGS.node_modules
    if not os.path.isfile(os.path.join(folder, "lighthouse", "cli", "index.js")):
        raise SystemExit(f"FAILED: no Lighthouse in {folder}; run scripts/npm-deps.sh (./test does)")
    return folder


def run_lighthouse(url, report_path):
    """One Lighthouse mobile run in a fresh Chromium profile; returns the JSON report."""
    cli = os.path.join(node_modules(), "lighthouse", "cli", "index.js")
    with tempfile.TemporaryDirectory(prefix="domicra-lh-") as profile:
        flags = " ".join(CHROME_FLAGS + ["--user-data-dir=" + profile])
        env = dict(os.environ, CHROME_PATH=ARGS.chromium, HOME=profile, XDG_CONFIG_HOME=profile)
        argv = ["node", cli, url, "--output=json", "--output-path=" + report_path, "--quiet",
                "--chrome-flags=" + flags, "--only-categories=performance,accessibility,best-practices,seo",
                "--max-wait-for-load=60000"]
        run = subprocess.run(argv, env=env, capture_output=True, text=True, timeout=300)
    if run.returncode != 0 or not os.path.isfile(report_path):
        raise RuntimeError(f"lighthouse failed ({run.returncode}): {run.stderr[-2000:]}")
    with open(report_path) as f:
        report = json.load(f)
    if report.get("runtimeError"):
        raise RuntimeError(f"lighthouse: {report['runtimeError']}")
    return report


def figures(report):
    audits = report["audits"]
    out = {name: round(cat["score"] * 100) if cat["score"] is not None else None
           for name, cat in report["categories"].items()}
    for audit in ("total-byte-weight", "largest-contentful-paint", "first-contentful-paint", "speed-index",
                  "total-blocking-time", "cumulative-layout-shift"):
        out[audit] = audits[audit].get("numericValue")
    return out


def describe_failures(report, limit=5):
    """The audits that cost points in each category, with a few of the elements they name."""
    lines = []
    for name, category in report["categories"].items():
        for ref in category["auditRefs"]:
            audit = report["audits"][ref["id"]]
            if ref["weight"] == 0 and name != "performance":
                continue
            if audit.get("scoreDisplayMode") in ("notApplicable", "manual", "informative") or audit["score"] is None:
                continue
            if audit["score"] >= 1 or (name == "performance" and audit["score"] >= 0.9):
                continue
            shown = f" ({audit['displayValue']})" if audit.get("displayValue") else ""
            lines.append(f"  {name}: {ref['id']} score {audit['score']}{shown}: {audit['title']}")
            items = (audit.get("details") or {}).get("items") or []
            for item in items[:limit]:
                node = item.get("node") or {}
                what = node.get("selector") or item.get("url") or item.get("source") or item.get("description")
                snippet = node.get("snippet", "")
                explanation = node.get("explanation", "").replace("\n", " ")
                lines.append(f"      {what or item} {snippet[:160]} {explanation[:200]}".rstrip())
    return lines


def check_figures(fig, serving="gzip"):
    problems = []
    for name, goal in GOALS.items():
        if fig.get(name) is None or fig[name] < goal:
            problems.append(f"{name} {fig.get(name)} < {goal}")
    limit = MAX_TRANSFER[serving]
    if fig["total-byte-weight"] > limit:
        problems.append(f"first-view transfer ({serving}) {fig['total-byte-weight'] / 1e3:.0f} kB > {limit / 1e3:.0f} kB")
    if fig["largest-contentful-paint"] > MAX_LCP:
        problems.append(f"largest contentful paint {fig['largest-contentful-paint']:.0f} ms > {MAX_LCP} ms")
    return problems


def format_figures(fig):
    return (f"performance {fig['performance']}, accessibility {fig['accessibility']}, "
            f"best practices {fig['best-practices']}, SEO {fig['seo']}; "
            f"transfer {fig['total-byte-weight'] / 1e3:.0f} kB, LCP {fig['largest-contentful-paint']:.0f} ms, "
            f"FCP {fig['first-contentful-paint']:.0f} ms, SI {fig['speed-index']:.0f} ms, "
            f"TBT {fig['total-blocking-time']:.0f} ms, CLS {fig['cumulative-layout-shift']:.3f}")


def lighthouse():
    status = prepared()
    if status is not None:
        return status
    failed = 0
    for serving in SERVING:
        failed += lighthouse_serving(serving)
    if failed:
        return 1
    log("ok: every Lighthouse goal met, served with gzip and plain")
    return 0


def lighthouse_serving(serving):
    """Lighthouse runs on the modern page served one way; 1 when a goal is missed."""
    with serve(ARGS.work, gzip=serving == "gzip") as base:
        runs = []
        # The timing figures move with the load on the machine: while the median of the runs so far
        # misses a timing goal, one more run is made, up to --runs; the median of the runs decides.
        for attempt in range(ARGS.runs):
            report_path = os.path.join(ARGS.work, f"lighthouse-modern-{serving}-{attempt + 1}.json")
            report = run_lighthouse(base + "modern/index.html", report_path)
            fig = figures(report)
            runs.append(fig)
            log(f"{serving} run {attempt + 1}: {format_figures(fig)}")
            median = {key: statistics.median(r[key] for r in runs) for key in runs[0]}
            problems = check_figures(median, serving)
            # Only the timings are worth a second look; the other scores do not move.
            if not problems or not all(p.startswith(("performance", "largest")) for p in problems):
                break
    median = {key: statistics.median(r[key] for r in runs) for key in runs[0]}
    problems = check_figures(median, serving)
    if len(runs) > 1:
        log(f"{serving}: median of {len(runs)} runs: {format_figures(median)}")
    if problems:
        log(f"FAILED ({serving}): " + "; ".join(problems))
        for line in describe_failures(report):
            log(line)
        log(f"reports: {ARGS.work}/lighthouse-modern-{serving}-*.json")
        return 1
    log(f"ok ({serving}): every Lighthouse goal met")
    return 0


# ---------------------------------------------------------------------------------------------------
# Nu HTML checker and JSON-LD

def nu_check(files):
    """Runs the Nu HTML checker once over files; returns {file: [messages]}."""
    jar = os.path.join(node_modules(), "vnu-jar", "build", "dist", "vnu.jar")
    if not os.path.isfile(jar):
        raise SystemExit(f"FAILED: no vnu.jar in {os.path.dirname(jar)}; run scripts/npm-deps.sh (./test does)")
    run = subprocess.run(["java", "-Xss8m", "-jar", jar, "--format", "json", "--exit-zero-always"] + files,
                         capture_output=True, text=True, timeout=120)
    out = json.loads(run.stderr or run.stdout)
    by_file = {f: [] for f in files}
    for message in out["messages"]:
        url = message.get("url", "")
        for f in files:
            if url.endswith(os.path.abspath(f)):
                by_file[f].append(message)
    return by_file


# The schema.org vocabulary's properties of the types a listing page uses, each type with its
# parents, from the vocabulary's current release, less the price-range and opening-hours details a
# listing page has no use for. A type or property outside this table is reported, so a misplaced
# property (an address on the listing instead of on the place) is found.
SCHEMA = {
    "Thing": ((),
        "additionalType alternateName description disambiguatingDescription identifier image mainEntityOfPage "
        "name owner potentialAction sameAs subjectOf url"),
    "CreativeWork": (('Thing',),
        "about abstract accessMode accessModeSufficient accessibilityAPI accessibilityControl "
        "accessibilityFeature accessibilityHazard accessibilitySummary accountablePerson acquireLicensePage "
        "aggregateRating alternativeHeadline archivedAt assesses associatedMedia audience audio author award "
        "awards character citation comment commentCount conditionsOfAccess contentLocation contentRating "
        "contentReferenceTime contributor copyrightHolder copyrightNotice copyrightYear correction "
        "countryOfOrigin creativeWorkStatus creator creditText dateCreated dateModified datePublished "
        "digitalSourceType discussionUrl displayLocation editEIDR editor educationalAlignment "
        "educationalLevel educationalUse encoding encodingFormat encodings exampleOfWork expires fileFormat "
        "funder funding genre hasPart headline inLanguage interactionStatistic interactivityType "
        "interpretedAsClaim isAccessibleForFree isBasedOn isBasedOnUrl isFamilyFriendly isPartOf keywords "
        "learningResourceType license locationCreated mainEntity maintainer material materialExtent mentions "
        "offers pattern position producer provider publication publisher publisherImprint "
        "publishingPrinciples recordedAt releasedEvent review reviews schemaVersion sdDatePublished sdLicense "
        "sdPublisher size sourceOrganization spatial spatialCoverage sponsor teaches temporal "
        "temporalCoverage text thumbnail thumbnailUrl timeRequired translationOfWork translator "
        "typicalAgeRange usageInfo version video wordCount workExample workTranslation"),
    "WebPage": (('CreativeWork',),
        "breadcrumb lastReviewed mainContentOfPage primaryImageOfPage relatedLink reviewedBy significantLink "
        "significantLinks speakable specialty"),
    "RealEstateListing": (('WebPage',),
        "datePosted leaseLength"),
    "Offer": (('Thing',),
        "acceptedPaymentMethod addOn additionalProperty advanceBookingRequirement aggregateRating areaServed "
        "asin availability availabilityEnds availabilityStarts availableAtOrFrom availableDeliveryMethod "
        "businessFunction category checkoutPageURLTemplate deliveryLeadTime eligibleCustomerType "
        "eligibleDuration eligibleQuantity eligibleRegion eligibleTransactionVolume gtin gtin12 gtin13 gtin14 "
        "gtin8 hasAdultConsideration hasDigitalProductPassport hasGS1DigitalLink hasMeasurement "
        "hasMerchantReturnPolicy includesObject ineligibleRegion inventoryLevel isFamilyFriendly "
        "itemCondition itemOffered itemPopularity leaseLength mobileUrl mpn offeredBy price priceCurrency "
        "priceValidUntil review reviews seller serialNumber shippingDetails sku "
        "validForMemberTier validFrom validThrough warranty"),
    "ContactPoint": (('Thing',),
        "areaServed availableLanguage contactOption contactType email faxNumber hoursAvailable "
        "productSupported serviceArea telephone"),
    "PostalAddress": (('ContactPoint',),
        "addressCountry addressLocality addressRegion extendedAddress postOfficeBoxNumber postalCode "
        "streetAddress"),
    "MediaObject": (('CreativeWork',),
        "associatedArticle bitrate contentSize contentUrl duration embedUrl encodesCreativeWork "
        "encodingFormat endTime height ineligibleRegion interpretedAsClaim playerType productionCompany "
        "regionsAllowed requiresSubscription sha256 startTime uploadDate width"),
    "ImageObject": (('MediaObject',),
        "caption embeddedTextCaption exifData representativeOfPage"),
    "QuantitativeValue": (('Thing',),
        "additionalProperty maxValue minValue unitCode unitText value valueReference"),
    "Place": (('Thing',),
        "additionalProperty address aggregateRating amenityFeature branchCode containedIn containedInPlace "
        "containsPlace event events faxNumber geo geoContains geoCoveredBy geoCovers geoCrosses geoDisjoint "
        "geoEquals geoIntersects geoOverlaps geoTouches geoWithin globalLocationNumber hasCertification "
        "hasDriveThroughService hasGS1DigitalLink hasMap isAccessibleForFree isicV4 keywords latitude logo "
        "longitude map maps maximumAttendeeCapacity photo photos publicAccess "
        "review reviews slogan smokingAllowed telephone tourBookingPage"),
    "Organization": (('Thing',),
        "acceptedPaymentMethod actionableFeedbackPolicy address agentInteractionStatistic aggregateRating "
        "alumni areaServed authorizedRepresentative award awards brand companyRegistration contactPoint "
        "contactPoints correctionsPolicy department dissolutionDate diversityPolicy diversityStaffingReport "
        "duns email employee employees ethicsPolicy event events faxNumber founder founders foundingDate "
        "foundingLocation funder funding globalLocationNumber hasCertification hasCredential "
        "hasGS1DigitalLink hasMemberProgram hasMerchantReturnPolicy hasOfferCatalog hasPOS "
        "hasProductReturnPolicy hasShippingService interactionStatistic isicV4 iso6523Code keywords "
        "knowsAbout knowsLanguage legalAddress legalName legalRepresentative leiCode location logo makesOffer "
        "member memberOf members naics nonprofitStatus numberOfEmployees ownershipFundingInfo owns "
        "parentOrganization publishingPrinciples review reviews seeks serviceArea skills slogan sponsor "
        "subOrganization taxID telephone unnamedSourcesPolicy vatID"),
    "LocalBusiness": (('Place', 'Organization'),
        "branchOf currenciesAccepted floorLevel openingHours paymentAccepted priceRange"),
    "RealEstateAgent": (('LocalBusiness',),
        ""),
    "Accommodation": (('Place',),
        "accommodationCategory accommodationFloorPlan amenityFeature bed floorLevel floorSize leaseLength "
        "numberOfBathroomsTotal numberOfBedrooms numberOfFullBathrooms numberOfPartialBathrooms numberOfRooms "
        "occupancy permittedUsage petsAllowed tourBookingPage yearBuilt"),
    "House": (('Accommodation',),
        "numberOfRooms"),
    "SingleFamilyResidence": (('House',),
        "numberOfRooms occupancy"),
    "Apartment": (('Accommodation',),
        "numberOfRooms occupancy"),
    "Event": (('Thing',),
        "about actor aggregateRating attendee attendees audience composer contributor director doorTime "
        "duration endDate eventAttendanceMode eventSchedule eventStatus funder funding inLanguage "
        "isAccessibleForFree keywords location maximumAttendeeCapacity maximumPhysicalAttendeeCapacity "
        "maximumVirtualAttendeeCapacity offers organizer performer performers previousStartDate recordedIn "
        "remainingAttendeeCapacity review sponsor startDate subEvent subEvents superEvent translator "
        "typicalAgeRange workFeatured workPerformed"),
    "GeoCoordinates": (('Thing',),
        "address addressCountry elevation latitude longitude postalCode"),
    "Person": (('Thing',),
        "additionalName address affiliation agentInteractionStatistic alumniOf award awards birthDate "
        "birthPlace brand callSign children colleague colleagues contactPoint contactPoints deathDate "
        "deathPlace duns email familyName faxNumber follows funder funding gender givenName "
        "globalLocationNumber hasCertification hasCredential hasOccupation hasOfferCatalog hasPOS height "
        "homeLocation honorificPrefix honorificSuffix interactionStatistic isicV4 jobTitle knows knowsAbout "
        "knowsLanguage lifeEvent makesOffer memberOf naics nationality netWorth owns parent parents "
        "performerIn pronouns publishingPrinciples relatedTo seeks sibling siblings skills sponsor spouse "
        "taxID telephone vatID weight workLocation worksFor"),
}

# Types whose values are plain data, not nodes with properties of their own.
SCHEMA_DATA_TYPES = {"Text", "Number", "URL", "Date", "DateTime", "Boolean", "Integer"}


def schema_properties(type_name):
    if type_name not in SCHEMA:
        return None
    parents, props = SCHEMA[type_name]
    names = set(props.split())
    for parent in parents:
        names |= schema_properties(parent)
    return names


def is_a(type_name, ancestor):
    if type_name == ancestor:
        return True
    return any(is_a(p, ancestor) for p in SCHEMA.get(type_name, ((), ""))[0])


class HeadParser(html.parser.HTMLParser):
    """The JSON-LD blocks, the meta tags (by name or property) and the link tags (by rel) of a page."""

    def __init__(self):
        super().__init__()
        self.blocks, self.inside, self.meta, self.links = [], False, {}, {}

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "script" and (attrs.get("type") or "").strip().lower() == "application/ld+json":
            self.inside = True
            self.blocks.append("")
        elif tag == "meta" and (attrs.get("property") or attrs.get("name")):
            self.meta.setdefault(attrs.get("property") or attrs.get("name"), attrs.get("content"))
        elif tag == "link" and attrs.get("rel"):
            self.links.setdefault(attrs["rel"].lower(), attrs.get("href"))

    def handle_endtag(self, tag):
        if tag == "script":
            self.inside = False

    def handle_data(self, data):
        if self.inside:
            self.blocks[-1] += data


def number(value):
    if isinstance(value, bool):
        return False
    if isinstance(value, (int, float)):
        return True
    try:
        float(value)
        return isinstance(value, str) and value.strip() == value and "," not in value
    except (TypeError, ValueError):
        return False


def parse_head(page):
    parser = HeadParser()
    with open(page, encoding="utf-8") as f:
        parser.feed(f.read())
    return parser


def check_json_ld(page, address=None):
    """Problems with the page's JSON-LD: it parses, names schema.org as its context, uses known types
    with properties they have, and describes the listing's offer, place, pictures and agent; with a
    site address, the listing's url and pictures are absolute addresses under it."""
    parser = parse_head(page)
    if not parser.blocks:
        return ["no <script type=\"application/ld+json\"> on the page"], []
    problems, nodes = [], []

    def walk(node, path):
        if isinstance(node, list):
            for i, item in enumerate(node):
                walk(item, f"{path}[{i}]")
            return
        if not isinstance(node, dict):
            return
        types = node.get("@type")
        types = types if isinstance(types, list) else [types] if types else []
        allowed = set()
        for t in types:
            props = schema_properties(t)
            if props is None:
                problems.append(f"{path}: type {t!r} is not one this test knows (known: {', '.join(sorted(SCHEMA))})")
            else:
                allowed |= props
        if types:
            nodes.append((path, types, node))
        for key, value in node.items():
            if key.startswith("@"):
                if key not in ("@context", "@type", "@id", "@graph", "@language"):
                    problems.append(f"{path}: unexpected keyword {key}")
            elif not types:
                problems.append(f"{path}: an object with properties but no @type")
            elif allowed and key not in allowed:
                problems.append(f"{path}: {'/'.join(types)} has no property {key!r}")
            walk(value, f"{path}.{key}")

    for i, block in enumerate(parser.blocks):
        try:
            data = json.loads(block)
        except json.JSONDecodeError as error:
            problems.append(f"JSON-LD block {i + 1} does not parse: {error}")
            continue
        top = data if isinstance(data, list) else [data]
        for item in top:
            context = item.get("@context") if isinstance(item, dict) else None
            if context not in ("https://schema.org", "https://schema.org/", "http://schema.org", "http://schema.org/"):
                problems.append(f"block {i + 1}: @context is {context!r}, not schema.org")
        walk(data, f"block{i + 1}")

    def first(type_name):
        return next(((p, n) for p, types, n in nodes if any(is_a(t, type_name) for t in types)), (None, None))

    path, listing = first("RealEstateListing")
    if listing is None:
        problems.append("no RealEstateListing")
    else:
        for key in ("name", "image", "offers") + (("url",) if address else ()):
            if key not in listing:
                problems.append(f"{path}: the listing has no {key}")
        if address:
            if not str(listing.get("url", "")).startswith(address):
                problems.append(f"{path}: url {listing.get('url')!r} is not under the site address {address}")
            images = listing.get("image")
            for image in images if isinstance(images, list) else [images]:
                url = image.get("contentUrl") or image.get("url") if isinstance(image, dict) else image
                if not str(url).startswith(address):
                    problems.append(f"{path}: image {url!r} is not under the site address {address}")
    path, offer = first("Offer")
    if offer is None:
        problems.append("no Offer")
    else:
        if not number(offer.get("price")):
            problems.append(f"{path}: price {offer.get('price')!r} is not a plain number")
        currency = offer.get("priceCurrency")
        if not (isinstance(currency, str) and len(currency) == 3 and currency.isupper()):
            problems.append(f"{path}: priceCurrency {currency!r} is not an ISO 4217 code")
    path, address = first("PostalAddress")
    if address is None:
        problems.append("no PostalAddress")
    elif not address.get("streetAddress"):
        problems.append(f"{path}: the address has no streetAddress")
    for path, types, node in nodes:
        if "QuantitativeValue" in types and not number(node.get("value")):
            problems.append(f"{path}: QuantitativeValue value {node.get('value')!r} is not a number")
        if "yearBuilt" in node and not number(node["yearBuilt"]):
            problems.append(f"{path}: yearBuilt {node['yearBuilt']!r} is not a number")
        if "numberOfRooms" in node and not (number(node["numberOfRooms"]) or isinstance(node["numberOfRooms"], dict)):
            problems.append(f"{path}: numberOfRooms {node['numberOfRooms']!r} is not a number")
    floor = next((n.get("floorSize") for _, _, n in nodes if "floorSize" in n), None)
    if floor is None:
        problems.append("no floorSize (the sample has a numeric floor area)")
    elif not (isinstance(floor, dict) and floor.get("unitCode") in ("FTK", "MTK", "YDK")):
        problems.append(f"floorSize {floor!r} is not a QuantitativeValue with unitCode FTK, MTK or YDK")
    if not any(n.get("yearBuilt") is not None for _, _, n in nodes):
        problems.append("no yearBuilt (the sample's 1998 is numeric)")
    if first("RealEstateAgent")[1] is None:
        problems.append("no RealEstateAgent (the sample is not unbranded)")
    images = [n for _, types, n in nodes if "ImageObject" in types]
    image_urls = [i for _, _, n in nodes for i in (n.get("image") if isinstance(n.get("image"), list) else [n.get("image")])
                  if isinstance(i, str)]
    if not images and not image_urls:
        problems.append("no images")
    summary = [f"{path}: {'/'.join(types)}" for path, types, _ in nodes]
    return problems, summary


def listing_number(text):
    """The number in a listing's field ("489,000" 489000.0, "2,830" 2830.0), or None."""
    digits = "".join(c for c in text or "" if c.isdigit() or c == ".")
    try:
        return float(digits)
    except ValueError:
        return None


def check_facts(page, fields):
    """Problems where the JSON-LD's numbers disagree with the listing's fields."""
    parser = parse_head(page)
    found = {}

    def walk(node):
        if isinstance(node, list):
            for item in node:
                walk(item)
        elif isinstance(node, dict):
            for key, value in node.items():
                found.setdefault(key, value)
                walk(value)

    for block in parser.blocks:
        with contextlib.suppress(json.JSONDecodeError):
            walk(json.loads(block))
    as_number = lambda v: float(v) if number(v) else None  # noqa: E731
    floor = found.get("floorSize")
    bathrooms = listing_number(fields.get("RE_OBJECT_BATHROOMS"))
    expected = [
        ("price", as_number(found.get("price")), listing_number(fields.get("RE_OBJECT_PRICE"))),
        ("floorSize", as_number(floor.get("value")) if isinstance(floor, dict) else None,
         listing_number(fields.get("RE_OBJECT_SQFT"))),
        ("yearBuilt", as_number(found.get("yearBuilt")), listing_number(fields.get("RE_OBJECT_YEAR_BUILD"))),
    ]
    if "numberOfBedrooms" in found:
        expected.append(("numberOfBedrooms", as_number(found["numberOfBedrooms"]),
                         listing_number(fields.get("RE_OBJECT_BEDROOMS"))))
    if "numberOfBathroomsTotal" in found and bathrooms is not None:
        # An integer: every bathroom counts, a half bath too (2.5 is 3 rooms).
        expected.append(("numberOfBathroomsTotal", as_number(found["numberOfBathroomsTotal"]),
                         float(-(-bathrooms // 1))))
    problems = []
    for name, seen, wanted in expected:
        if wanted is not None and seen != wanted:
            problems.append(f"{name} is {seen!r}, the listing says {wanted:g}")
    return problems


def check_sharing(page, address=None):
    """Problems with the page's sharing tags: Open Graph and Twitter card title and description;
    with a site address, a canonical link and absolute og:url and og:image under it; without one,
    no picture at all (sites fetch a shared link's picture by its full address only)."""
    parser = parse_head(page)
    problems = []
    for key in ("og:title", "og:description", "twitter:card") + (("og:image",) if address else ()):
        if not parser.meta.get(key):
            problems.append(f"no <meta> {key}")
    if not address:
        for key in ("og:image", "twitter:image"):
            if parser.meta.get(key):
                problems.append(f"{key} {parser.meta[key]!r} without a site address")
    if address:
        for what, value in (("canonical link", parser.links.get("canonical")), ("og:url", parser.meta.get("og:url")),
                            ("og:image", parser.meta.get("og:image")), ("twitter:image", parser.meta.get("twitter:image"))):
            if not (value or "").startswith(address):
                problems.append(f"{what} {value!r} is not an absolute address under {address}")
    elif parser.links.get("canonical"):
        problems.append(f"a canonical link {parser.links['canonical']!r} without a site address")
    return problems


def html_check():
    status = prepared()
    if status is not None:
        return status
    modern = os.path.join(ARGS.work, "modern", "index.html")
    addressed = os.path.join(ARGS.work, "modern-address", "index.html")
    classic = os.path.join(ARGS.work, "classic", "index.html")
    files = [f for f in (modern, addressed, classic) if os.path.isfile(f)]
    results = nu_check(files)
    failures = 0
    for f in files:
        errors = [m for m in results[f] if m.get("type") in ("error", "non-document-error")]
        warnings = [m for m in results[f] if m.get("type") == "info" and m.get("subType") == "warning"]
        name = os.path.relpath(f, ARGS.work)
        log(f"Nu HTML checker, {name}: {len(errors)} errors, {len(warnings)} warnings")
        if f != classic:
            for m in errors + warnings:
                log(f"    {m.get('type')}{'/' + m['subType'] if m.get('subType') else ''} line {m.get('lastLine')}: "
                    f"{m.get('message')} [{(m.get('extract') or '').strip()[:120]}]")
            failures += bool(errors)
    for page, address in ((modern, None), (addressed, SITE_ADDRESS)):
        if not os.path.isfile(page):
            log(f"FAILED: no {page}")
            failures += 1
            continue
        name = os.path.relpath(page, ARGS.work)
        problems, summary = check_json_ld(page, address)
        log(f"JSON-LD of {name}: {'; '.join(summary) or 'none'}")
        for p in problems:
            log("    " + p)
        log(f"{'ok' if not problems else 'FAILED'}: JSON-LD of {name} ({len(problems)} problems)")
        failures += bool(problems)
        fields = json.loads(subprocess.run([ARGS.tool, "show", os.path.join(ARGS.work, "listing.qvt")],
                                           check=True, capture_output=True).stdout)
        problems = check_facts(page, fields)
        for p in problems:
            log("    " + p)
        log(f"{'ok' if not problems else 'FAILED'}: JSON-LD numbers of {name} against the listing")
        failures += bool(problems)
        problems = check_sharing(page, address)
        for p in problems:
            log("    " + p)
        log(f"{'ok' if not problems else 'FAILED'}: sharing tags of {name} ({len(problems)} problems)")
        failures += bool(problems)
    if failures:
        log("FAILED")
        return 1
    log("ok: no HTML errors, JSON-LD valid")
    return 0


# ---------------------------------------------------------------------------------------------------
# Layout in Chromium

# Scrolls through the page so lazy pictures load, then back to the top.
SCROLL_THROUGH = """(async () => {
  const inView = i => {
    const r = i.getBoundingClientRect();
    return r.width > 0 && r.height > 0 && r.bottom > 0 && r.top < innerHeight && r.right > 0 && r.left < innerWidth;
  };
  const frame = () => new Promise(r => requestAnimationFrame(() => setTimeout(r, 20)));
  const settled = i => new Promise(r => {
    if (i.complete && i.naturalWidth) return r();
    i.addEventListener('load', r, {once: true});
    i.addEventListener('error', r, {once: true});
    setTimeout(r, 3000);
  });
  // Instant jumps, whatever the page's scroll-behavior. Each screenful waits for its pictures (those off to the side of a strip or in a closed enlarged
  // view are not in view and never load).
  for (let y = 0; y < document.documentElement.scrollHeight; y += Math.max(200, innerHeight)) {
    scrollTo({top: y, behavior: 'instant'});
    await frame();
    await Promise.all([...document.images].filter(inView).map(settled));
  }
  scrollTo({top: 0, behavior: 'instant'});
  await frame();
  await document.fonts.ready;
  return true;
})()"""

# The page's width against the viewport's, and the visible elements that reach past the right edge
# outside a scrolling container of their own (a photo strip that scrolls sideways is fine).
MEASURE = """(vw => {
  const offenders = [];
  const clips = el => {
    for (let a = el.parentElement; a && a !== document.body && a !== document.documentElement; a = a.parentElement) {
      const s = getComputedStyle(a);
      if (s.overflowX !== 'visible') return true;
    }
    return false;
  };
  for (const el of document.body.querySelectorAll('*')) {
    const r = el.getBoundingClientRect();
    if (r.width <= 1 || r.height <= 1 || r.right <= vw + 1) continue;
    const s = getComputedStyle(el);
    if (s.visibility === 'hidden' || s.display === 'none' || s.position === 'fixed') continue;
    if (clips(el)) continue;
    const name = el.tagName.toLowerCase() + (el.id ? '#' + el.id : '') +
        (el.classList.length ? '.' + [...el.classList].join('.') : '');
    offenders.push(name + ' right=' + Math.round(r.right));
    if (offenders.length >= 8) break;
  }
  // A picture whose box has no ratio before it loads moves everything below it when it arrives.
  const unreserved = [];
  for (const img of document.images) {
    const s = getComputedStyle(img);
    if (s.display === 'none' || !img.hasAttribute('width') || !img.hasAttribute('height')) continue;
    if (s.aspectRatio === 'auto') unreserved.push(img.getAttribute('src'));
  }
  const viewport = document.querySelector('meta[name="viewport"]');
  return JSON.stringify({innerWidth, scrollWidth: document.documentElement.scrollWidth,
                         viewport: viewport ? viewport.content : null, offenders, unreserved});
})(%d)"""


def evaluate_async(browser, expression):
    result = browser.call("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                               "returnByValue": True}, session=True)
    if "exceptionDetails" in result:
        raise RuntimeError(f"page script failed: {result['exceptionDetails']}")
    return result["result"].get("value")


def set_viewport(browser, width, height):
    browser.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height, "deviceScaleFactor": 1,
                                                        "mobile": width < 768}, session=True)


def screenshot(browser, path, full_page=False):
    params = {"format": "png"}
    if full_page:
        size = json.loads(browser.evaluate("JSON.stringify([document.documentElement.scrollWidth,"
                                           " document.documentElement.scrollHeight])"))
        params.update(captureBeyondViewport=True, clip={"x": 0, "y": 0, "width": size[0], "height": size[1],
                                                        "scale": 1})
    data = browser.call("Page.captureScreenshot", params, session=True)["data"]
    with open(path + ".part", "wb") as f:
        f.write(base64.b64decode(data))
    os.replace(path + ".part", path)


def check_widths(browser, url):
    """Loads url at each width; prints and returns the problems per width."""
    found = {}
    for width in WIDTHS:
        height = 844 if width < 768 else 800 if width < 1920 else 1080
        set_viewport(browser, width, height)
        browser.open(url, [])
        evaluate_async(browser, SCROLL_THROUGH)
        m = json.loads(browser.evaluate(MEASURE % width))
        problems = []
        if m["viewport"] is None and width < 768:
            problems.append("no <meta name=\"viewport\">: a phone shows the page zoomed out")
        elif m["innerWidth"] != width:
            # A phone widens the layout viewport to content that does not fit, and zooms out.
            problems.append(f"the content is {m['innerWidth']} px wide: the phone zooms out to "
                            f"{m['innerWidth']} px and the page scrolls sideways")
        if m["scrollWidth"] > m["innerWidth"]:
            problems.append(f"the page is {m['scrollWidth']} px wide: it scrolls sideways")
        if m["offenders"]:
            problems.append("elements past the right edge: " + ", ".join(m["offenders"]))
        if m["unreserved"]:
            problems.append("pictures with no room kept before they load (the layout shifts): "
                            + ", ".join(m["unreserved"][:8]))
        log(f"{'ok' if not problems else 'FAILED'}: width {width}: page {m['scrollWidth']} px "
            f"in a {m['innerWidth']} px viewport")
        for p in problems:
            log("    " + p)
        found[width] = problems
    return found


def layout():
    status = prepared()
    if status is not None:
        return status
    shots = ARGS.screenshots or os.path.join(ARGS.work, "screenshots")
    os.makedirs(shots, exist_ok=True)
    with serve(ARGS.work) as base, tempfile.TemporaryDirectory(prefix="domicra-layout-") as profile:
        browser = Browser(ARGS.chromium, profile)
        try:
            url = base + "modern/index.html"
            found = check_widths(browser, url)
            for width, height in SCREENSHOTS:
                set_viewport(browser, width, height)
                browser.open(url, [])
                evaluate_async(browser, SCROLL_THROUGH)
                path = os.path.join(shots, f"modern-{width}x{height}.png")
                screenshot(browser, path)
                screenshot(browser, os.path.join(shots, f"modern-{width}-full.png"), full_page=True)
                log(f"screenshot {path}")
        finally:
            browser.close()
    failures = sum(bool(p) for p in found.values())
    log(f"{len(found) - failures} passed, {failures} failed")
    return 1 if failures else 0


# ---------------------------------------------------------------------------------------------------
# The listing extras in the browser

# Reads one calendar file with the icalendar library (Debian's python3-icalendar, for /usr/bin/python3).
ICS_READER = r"""
import json, sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], "rb").read())
events = [c for c in cal.walk() if c.name == "VEVENT"]
print(json.dumps({"version": str(cal.get("version")), "prodid": str(cal.get("prodid")),
                  "events": [{"start": e.decoded("dtstart").isoformat(), "end": e.decoded("dtend").isoformat(),
                              "summary": str(e.get("summary")), "location": str(e.get("location", "")),
                              "uid": str(e.get("uid")), "url": str(e.get("url", ""))} for e in events]}))
"""

NETWORK_LOG = """(function () {
  return JSON.stringify(performance.getEntriesByType("resource").map(function (e) { return e.name; }));
})()"""

BAR_MEASURE = """(function () {
  var bar = document.querySelector(".callbar");
  window.scrollTo({top: document.documentElement.scrollHeight, behavior: "instant"});
  var style = bar ? getComputedStyle(bar) : null;
  var last = document.querySelector("footer");
  return JSON.stringify({shown: !!bar && style.display !== "none", position: style && style.position,
    barTop: bar ? bar.getBoundingClientRect().top : null, lastBottom: last.getBoundingClientRect().bottom,
    links: bar ? Array.prototype.map.call(bar.querySelectorAll("a"), function (a) { return a.getAttribute("href"); }) : [],
    innerHeight: innerHeight});
})()"""


def other_hosts(browser):
    """Addresses the page asked for from anywhere but 127.0.0.1, as the browser's network saw them."""
    urls = [e["params"]["request"]["url"] for e in browser.events if e.get("method") == "Network.requestWillBeSent"]
    return [u for u in urls if not u.startswith(("http://127.0.0.1", "data:", "about:"))]


def drain(browser, seconds=1.0):
    """Lets events arrive for a while (they are kept in browser.events)."""
    deadline = time.monotonic() + seconds
    with contextlib.suppress(TimeoutError):
        while True:
            message = browser.receive(deadline)
            if "method" in message:
                browser.events.append(message)


def run_axe(browser, dark):
    axe = os.path.join(node_modules(), "axe-core", "axe.min.js")
    with open(axe) as f:
        browser.evaluate(f.read())
    browser.call("Emulation.setEmulatedMedia", {"features": [
        {"name": "prefers-color-scheme", "value": "dark" if dark else "light"}]}, session=True)
    result = evaluate_async(browser, "axe.run(document, {resultTypes: ['violations']})"
                                     ".then(function (r) { return JSON.stringify(r.violations.map(function (v) {"
                                     " return v.id + ': ' + v.nodes.map(function (n) { return n.target.join(' '); })"
                                     ".slice(0, 4).join(', '); })); })")
    return json.loads(result)


def pdf_pages(browser, paper, path):
    width, height = {"A4": (8.27, 11.69), "Letter": (8.5, 11.0)}[paper]
    data = browser.call("Page.printToPDF", {"paperWidth": width, "paperHeight": height, "printBackground": False,
                                            "preferCSSPageSize": True}, session=True)["data"]
    with open(path, "wb") as f:
        f.write(base64.b64decode(data))
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    pages = int([line.split()[-1] for line in info.splitlines() if line.startswith("Pages:")][0])
    first = subprocess.run(["pdftotext", "-f", "1", "-l", "1", path, "-"], capture_output=True, text=True,
                           check=True).stdout
    return pages, first


def extras():
    status = prepared()
    if status is not None:
        return status
    problems = []

    def check(ok, what):
        log(f"{'ok' if ok else 'FAILED'}: {what}")
        if not ok:
            problems.append(what)

    site = os.path.join(ARGS.work, "modern-address")
    page_path = os.path.join(site, "index.html")
    with open(page_path, encoding="utf-8") as f:
        page = f.read()

    # Calendar files, read by a calendar library.
    for n, (start, end) in enumerate(OPEN_HOUSES, 1):
        ics = os.path.join(site, f"open-house-{n}.ics")
        run = subprocess.run(["/usr/bin/python3", "-c", ICS_READER, ics], capture_output=True, text=True)
        if run.returncode != 0:
            check(False, f"icalendar reads open-house-{n}.ics: {run.stderr.strip()[-300:]}")
            continue
        cal = json.loads(run.stdout)
        ev = cal["events"]
        check(cal["version"] == "2.0" and len(ev) == 1 and ev[0]["start"] == start + ":00" and
              ev[0]["end"] == end + ":00" and ev[0]["summary"].startswith("Open house") and
              ev[0]["url"] == SITE_ADDRESS,
              f"open-house-{n}.ics is one event {start} to {end} with the page's address: {ev}")
        check(f'href="open-house-{n}.ics"' in page, f"the page links open-house-{n}.ics")

    # Events and the map point in the JSON-LD.
    place = json.loads(parse_head(page_path).blocks[0])["mainEntity"]
    events = place.get("event", [])
    check([(e["startDate"], e["endDate"]) for e in events] == OPEN_HOUSES and
          all(e["@type"] == "Event" and e["location"]["@type"] == "Place" for e in events),
          f"the JSON-LD names the open houses as events: {events}")
    geo = place.get("geo", {})
    check(geo.get("@type") == "GeoCoordinates" and (geo.get("latitude"), geo.get("longitude")) == GEO,
          f"the JSON-LD places the listing at {GEO}: {geo}")

    shots = ARGS.screenshots or os.path.join(ARGS.work, "screenshots")
    os.makedirs(shots, exist_ok=True)
    with serve(ARGS.work) as base, tempfile.TemporaryDirectory(prefix="domicra-extras-") as profile:
        browser = Browser(ARGS.chromium, profile)
        try:
            browser.call("Network.enable", session=True)
            # Nothing leaves this machine: requests elsewhere are refused, yet counted.
            browser.call("Network.setBlockedURLs", {"urls": ["*openstreetmap*", "*youtube*", "*facebook*", "*wa.me*",
                                                             "*x.com*"]}, session=True)
            url = base + "modern-address/index.html"
            set_viewport(browser, 390, 844)
            browser.open(url, [])
            evaluate_async(browser, SCROLL_THROUGH)
            drain(browser)
            check(other_hosts(browser) == [], f"no request beyond the site before a click: {other_hosts(browser)}")
            state = json.loads(browser.evaluate("""JSON.stringify({
              copy: !document.getElementById('share-copy').hidden,
              native: !!navigator.share,
              links: Array.prototype.map.call(document.querySelectorAll('#share-links a'), function (a) { return a.href; }),
              linksShown: !document.getElementById('share-more').hidden,
              frames: document.querySelectorAll('iframe').length})"""))
            check(state["frames"] == 0, "no tour frame before the poster is clicked")
            check(state["native"] or (state["copy"] and state["linksShown"]),
                  f"sharing offers the system's sheet or copy-link and links: {state}")
            check(all("homes.example.com" in href for href in state["links"]) and len(state["links"]) == 4,
                  f"the share links carry the page's address: {state['links']}")
            browser.evaluate("document.getElementById('share-copy').click()")
            drain(browser, 0.5)
            copied = browser.evaluate("document.getElementById('share-status').textContent")
            check(bool(copied), f"copy-link says what it did: {copied!r}")
            check(other_hosts(browser) == [], "sharing asks nothing of anyone")

            # The contact bar on a phone: fixed at the bottom, below the last of the page.
            bar = json.loads(browser.evaluate(BAR_MEASURE))
            check(bar["shown"] and bar["position"] == "fixed" and bar["lastBottom"] <= bar["barTop"] + 0.5 and
                  [h.split(":")[0] for h in bar["links"]] == ["tel", "sms", "mailto"],
                  f"on a phone the contact bar (call, text, e-mail) covers nothing: {bar}")
            screenshot(browser, os.path.join(shots, "modern-extras-390x844.png"))

            # The tour: one click makes its frame, which is the first request to the tour's site.
            browser.evaluate("document.getElementById('tour').scrollIntoView(); "
                             "document.getElementById('tour-poster').click()")
            drain(browser)
            frames = browser.evaluate("document.querySelector('#tour iframe') ? "
                                      "document.querySelector('#tour iframe').src : ''")
            check("youtube" in frames and any("youtube" in u for u in other_hosts(browser)),
                  f"the poster click makes the tour's frame ({frames}) and its request")

            # The viewer: buttons name their pictures; + zooms.
            labels = json.loads(browser.evaluate("JSON.stringify(Array.prototype.map.call("
                                                 "document.querySelectorAll('.thumb'), function (b) {"
                                                 " return b.getAttribute('aria-label'); }))"))
            check(len(labels) == len(set(labels)) and all(l and l.startswith("Enlarge") for l in labels),
                  f"every enlarge button names its picture: {labels}")
            zoom = browser.evaluate("""(function () {
              document.querySelector('#area .thumb').click();
              document.querySelector('#viewer [data-zoom="1"]').click();
              document.querySelector('#viewer [data-zoom="1"]').click();
              var t = document.querySelector('#viewer-figure img').style.transform;
              document.querySelector('#viewer [data-zoom="-1"]').click();
              document.querySelector('#viewer [data-zoom="-1"]').click();
              var back = document.querySelector('#viewer-figure img').style.transform;
              document.getElementById('viewer-close').click();
              return t + '|' + back;
            })()""")
            check(zoom.startswith("translate(0px, 0px) scale(2.25)") and zoom.endswith("|"),
                  f"+ and - zoom the enlarged plan: {zoom!r}")

            # The map: a link to OpenStreetMap at the coordinates; its click is the first request there.
            href = browser.evaluate("document.getElementById('map-link').href")
            check(href.startswith("https://www.openstreetmap.org/?mlat=39.7817&mlon=-89.6501"),
                  f"the map link opens OpenStreetMap at the coordinates: {href}")
            check(not any("openstreetmap" in u for u in other_hosts(browser)), "no map request before the click")
            browser.evaluate("document.getElementById('map-link').click()")
            drain(browser)
            check(any("openstreetmap" in u for u in other_hosts(browser)), "the map click asks OpenStreetMap")

            # axe-core in light and dark, at a phone's width and a desktop's.
            for width, height in ((390, 844), (1280, 800)):
                set_viewport(browser, width, height)
                for dark in (False, True):
                    browser.open(url, [])
                    browser.call("Emulation.setEmulatedMedia", {"features": [
                        {"name": "prefers-color-scheme", "value": "dark" if dark else "light"}]}, session=True)
                    screenshot(browser, os.path.join(shots, f"modern-{'dark' if dark else 'light'}-{width}x{height}.png"))
                    violations = run_axe(browser, dark)
                    check(violations == [], f"axe-core at {width} px, {'dark' if dark else 'light'}: {violations}")
                    if width == 1280:
                        bar = json.loads(browser.evaluate(BAR_MEASURE))
                        if not dark:
                            check(not bar["shown"], "no contact bar on a desktop")
            browser.call("Emulation.setEmulatedMedia", {"features": []}, session=True)

            # Print: at most two pages on A4 and Letter, the listing's name on the first.
            set_viewport(browser, 1280, 800)
            browser.open(url, [])
            evaluate_async(browser, SCROLL_THROUGH)
            name = browser.evaluate("document.querySelector('h1').textContent")
            for paper in ("A4", "Letter"):
                pdf = os.path.join(shots, f"modern-print-{paper}.pdf")
                pages, first = pdf_pages(browser, paper, pdf)
                whole = " ".join(subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True).stdout.split())
                check(1 <= pages <= 2 and " ".join(name.split()) in " ".join(first.split()) and
                      "Scan for the web page" in whole,
                      f"printed on {paper}: {pages} pages, the name and the QR code's line on them ({pdf})")
            browser.call("Emulation.setEmulatedMedia", {"media": "print"}, session=True)
            faint = browser.evaluate("Array.prototype.filter.call(document.querySelectorAll('main a, footer a'),"
                                     " function (a) { var c = getComputedStyle(a).color;"
                                     " return a.offsetParent && c !== 'rgb(0, 0, 0)'; }).length")
            check(faint == 0, f"no faint links in print ({faint})")
            browser.call("Emulation.setEmulatedMedia", {"media": ""}, session=True)
        finally:
            browser.close()

    # A Spanish page: its own texts and lang, the listing's as they are.
    spanish = os.path.join(ARGS.work, "modern-es")
    shutil.rmtree(spanish, ignore_errors=True)
    shutil.copytree(os.path.join(ARGS.work, "modern"), spanish)
    run, _ = generate(os.path.join(ARGS.work, "listing.qvt"), spanish, "modern",
                      ["--language", "es", "--site-address", SITE_ADDRESS], fresh=False)
    with open(os.path.join(spanish, "index.html"), encoding="utf-8") as f:
        es = f.read()
    check(run.returncode == 0 and '<html lang="es">' in es and "Calculadora de hipoteca" in es and
          "A\u00f1adir al calendario" in es, "a Spanish page in Spanish")
    with serve(ARGS.work) as base, tempfile.TemporaryDirectory(prefix="domicra-es-") as profile:
        browser = Browser(ARGS.chromium, profile)
        try:
            set_viewport(browser, 390, 844)
            browser.open(base + "modern-es/index.html", [])
            evaluate_async(browser, SCROLL_THROUGH)
            result = browser.evaluate("document.getElementById('result').textContent")
            check(result.startswith("Cuota mensual:"), f"the Spanish calculator speaks Spanish: {result!r}")
            browser.evaluate("window.scrollTo({top: 0, behavior: 'instant'})")
            screenshot(browser, os.path.join(shots, "modern-es-390x844.png"))
            check(run_axe(browser, False) == [], "axe-core on the Spanish page")
        finally:
            browser.close()
    log(f"{'FAILED: ' + str(len(problems)) + ' checks' if problems else 'ok: every extras check passed'}")
    return 1 if problems else 0


# ---------------------------------------------------------------------------------------------------
# The checks themselves, on small pages with known faults (runs without the modern style too)

PAGE = """<!doctype html>
<html lang="en"><head><meta charset="utf-8">{viewport}
<title>Craftsman home – 1428 Maple Grove Lane – $489,000</title>
<meta name="description" content="A bright craftsman home with four bedrooms and a fenced garden.">
<link rel="icon" href="data:,">
<style>body{{margin:0;font:16px/1.5 sans-serif{body}}} img{{max-width:100%;height:auto;display:block}}
.strip{{display:flex;overflow-x:auto}} .strip img{{width:300px;max-width:none}}</style>
<script type="application/ld+json">{json_ld}</script>
</head><body><main><h1>Craftsman home</h1>
<img src="photo.jpg" width="1200" height="800" alt="The house from the street">
<div class="strip"><img src="photo.jpg" width="300" height="200" alt="Kitchen" loading="lazy"><img src="photo.jpg"
 width="300" height="200" alt="Garden" loading="lazy"><img src="photo.jpg" width="300" height="200" alt="Bath" loading="lazy"></div>
{extra}<p>Four bedrooms, a fenced garden, oak floors.</p></main></body></html>
"""
VIEWPORT = '<meta name="viewport" content="width=device-width, initial-scale=1">'
LISTING = {"@context": "https://schema.org", "@type": "RealEstateListing", "name": "Craftsman home",
           "url": "https://homes.example.com/maple-grove/", "image": ["photo.jpg"],
           "offers": {"@type": "Offer", "price": 489000, "priceCurrency": "USD",
                      "offeredBy": {"@type": "RealEstateAgent", "name": "Laura Bennett"},
                      "itemOffered": {"@type": "SingleFamilyResidence", "numberOfRooms": 4, "yearBuilt": 1998,
                                      "floorSize": {"@type": "QuantitativeValue", "value": 2830, "unitCode": "FTK"},
                                      "address": {"@type": "PostalAddress", "streetAddress": "1428 Maple Grove Lane",
                                                  "addressLocality": "Cedar Hollow"}}}}


def page(viewport=VIEWPORT, body="", extra="", json_ld=None):
    text = json.dumps(LISTING if json_ld is None else json_ld) if not isinstance(json_ld, str) else json_ld
    return PAGE.format(viewport=viewport, body=body, extra=extra, json_ld=text)


def changed(edit):
    listing = json.loads(json.dumps(LISTING))
    edit(listing)
    return listing


# name, JSON-LD (a dict or raw text), a piece of the problem expected (None: no problem)
JSON_LD_CASES = [
    ("valid listing", LISTING, None),
    ("trailing comma", json.dumps(LISTING)[:-1] + ",}", "does not parse"),
    ("other context", changed(lambda d: d.update({"@context": "https://example.com/vocab"})), "not schema.org"),
    ("address on the listing", changed(lambda d: d.update(address={"@type": "PostalAddress"})),
     "RealEstateListing has no property 'address'"),
    ("rooms on the offer", changed(lambda d: d["offers"].update(numberOfRooms=4)), "Offer has no property"),
    ("price with a comma", changed(lambda d: d["offers"].update(price="489,000")), "not a plain number"),
    ("currency sign", changed(lambda d: d["offers"].update(priceCurrency="$")), "ISO 4217"),
    ("unknown type", changed(lambda d: d["offers"]["offeredBy"].update({"@type": "Realtor"})), "'Realtor' is not one"),
    ("floor size as text", changed(lambda d: d["offers"]["itemOffered"].update(floorSize="2,830 sq ft")),
     "floorSize"),
    ("year as text", changed(lambda d: d["offers"]["itemOffered"].update(yearBuilt="built 1998")), "yearBuilt"),
    ("no agent", changed(lambda d: d["offers"].pop("offeredBy")), "no RealEstateAgent"),
    ("object without type", changed(lambda d: d["offers"].update(seller={"name": "Laura"})), "no @type"),
]

# name, page, the widths at which it must be found to scroll sideways
LAYOUT_CASES = [
    ("fits, with a sideways photo strip", page(), set()),
    ("600 px wide box", page(extra='<div style="width:600px;height:20px;background:#ccc"></div>'), {320, 390}),
    ("no viewport", page(viewport=""), {320, 390}),
    ("cut off by overflow-x: hidden", page(body=";overflow-x:hidden",
                                          extra='<p style="width:1000px;margin:0">A long line of text.</p>'),
     {320, 390, 768}),
    ("wide table", page(extra="<table><tr>" + "<td>1,234,567</td>" * 12 + "</tr></table>"), {320, 390, 768}),
    ("a style sheet that drops the picture's ratio",
     page(extra='<img src="photo.jpg" width="1200" height="800" alt="x" style="aspect-ratio:auto">'),
     {320, 390, 768, 1280, 1920}),
]


# name, extra head tags, site address, a piece of the problem expected (None: no problem)
ADDRESS = "https://homes.example.com/x/"
SHARING_CASES = [
    ("all tags", '<meta property="og:title" content="T"><meta property="og:description" content="D">'
                 '<meta property="og:image" content="https://homes.example.com/x/images/a.jpg">'
                 '<meta name="twitter:image" content="https://homes.example.com/x/images/a.jpg">'
                 f'<meta name="twitter:card" content="summary"><meta property="og:url" content="{ADDRESS}">'
                 f'<link rel="canonical" href="{ADDRESS}">', ADDRESS, None),
    ("no address, no image", '<meta property="og:title" content="T"><meta property="og:description" content="D">'
                             '<meta name="twitter:card" content="summary">', None, None),
    ("an image without an address", '<meta property="og:title" content="T"><meta property="og:description" '
                                    'content="D"><meta property="og:image" content="images/a.jpg">'
                                    '<meta name="twitter:card" content="summary">', None, "without a site address"),
    ("no image with an address", '<meta property="og:title" content="T"><meta property="og:description" content="D">'
                                 f'<meta name="twitter:card" content="summary"><meta property="og:url" content="{ADDRESS}">'
                                 f'<link rel="canonical" href="{ADDRESS}">', ADDRESS, "og:image"),
    ("relative with an address", '<meta property="og:title" content="T"><meta property="og:description" content="D">'
                                 '<meta property="og:image" content="images/a.jpg"><meta name="twitter:card" '
                                 f'content="summary"><meta property="og:url" content="{ADDRESS}">'
                                 f'<link rel="canonical" href="{ADDRESS}">', ADDRESS, "og:image 'images/a.jpg'"),
    ("canonical without an address", '<meta property="og:title" content="T"><meta property="og:description" '
                                     'content="D"><meta property="og:image" content="a.jpg"><meta name="twitter:card"'
                                     ' content="s"><link rel="canonical" href="https://elsewhere.example.com/">', None,
     "canonical link"),
]
FACTS = {"RE_OBJECT_PRICE": "$489,000", "RE_OBJECT_SQFT": "2,830", "RE_OBJECT_YEAR_BUILD": "1998",
         "RE_OBJECT_BEDROOMS": "4", "RE_OBJECT_BATHROOMS": "2.5"}
FACT_CASES = [
    ("agrees", LISTING, None),
    ("price off", changed(lambda d: d["offers"].update(price=48900)), "price is 48900.0"),
    ("half bath dropped", changed(lambda d: d["offers"]["itemOffered"].update(numberOfBathroomsTotal=2)),
     "numberOfBathroomsTotal is 2.0, the listing says 3"),
    ("half bath counted", changed(lambda d: d["offers"]["itemOffered"].update(numberOfBathroomsTotal=3)), None),
]


def selftest():
    failures = total = 0

    def verdict(ok, what):
        nonlocal failures, total
        total += 1
        failures += not ok
        log(f"{'ok' if ok else 'FAILED'}: {what}")

    with tempfile.TemporaryDirectory(prefix="domicra-selftest-") as folder:
        photo = os.path.join(folder, "photo.jpg")
        subprocess.run(["vips", "thumbnail", os.path.join(os.path.dirname(ARGS.sample), "Sample", "title.jpg"),
                        photo, "1200"], check=True)
        for name, json_ld, expected in JSON_LD_CASES:
            path = os.path.join(folder, "ld.html")
            with open(path, "w", encoding="utf-8") as f:
                f.write(page(json_ld=json_ld))
            problems, _ = check_json_ld(path)
            if expected is None:
                verdict(not problems, f"JSON-LD {name}: {problems or 'no problems'}")
            else:
                verdict(any(expected in p for p in problems), f"JSON-LD {name}: {problems}")

        for name, tags, address, expected in SHARING_CASES:
            path = os.path.join(folder, "share.html")
            with open(path, "w", encoding="utf-8") as f:
                f.write(page().replace("</head>", tags + "</head>"))
            problems = check_sharing(path, address)
            ok = not problems if expected is None else any(expected in p for p in problems)
            verdict(ok, f"sharing tags, {name}: {problems or 'no problems'}")
        for name, json_ld, expected in FACT_CASES:
            path = os.path.join(folder, "facts.html")
            with open(path, "w", encoding="utf-8") as f:
                f.write(page(json_ld=json_ld))
            problems = check_facts(path, FACTS)
            ok = not problems if expected is None else any(expected in p for p in problems)
            verdict(ok, f"JSON-LD numbers, {name}: {problems or 'no problems'}")

        good, bad = os.path.join(folder, "good.html"), os.path.join(folder, "bad.html")
        with open(good, "w", encoding="utf-8") as f:
            f.write(page())
        with open(bad, "w", encoding="utf-8") as f:
            # No alt text, a duplicate id, a block inside a paragraph, an unknown attribute.
            f.write(page(extra='<p id="a"><img src="photo.jpg" width="10" height="10"><div id="a">x</div></p>'
                               '<span colour="red">y</span>'))
        results = nu_check([good, bad])
        good_errors = [m["message"] for m in results[good] if m.get("type") == "error"]
        bad_errors = [m["message"] for m in results[bad] if m.get("type") == "error"]
        verdict(not good_errors, f"Nu checker, good page: {good_errors or 'no errors'}")
        wanted = ["alt", "Duplicate ID", "colour"]
        verdict(all(any(w in e for e in bad_errors) for w in wanted),
                f"Nu checker, faulty page: {len(bad_errors)} errors, naming {', '.join(wanted)}")

        for i, (_, html_text, _) in enumerate(LAYOUT_CASES):
            with open(os.path.join(folder, f"layout{i}.html"), "w", encoding="utf-8") as f:
                f.write(html_text)
        with serve(folder) as base:
            with tempfile.TemporaryDirectory(prefix="domicra-layout-") as profile:
                browser = Browser(ARGS.chromium, profile)
                try:
                    for i, (name, _, expected) in enumerate(LAYOUT_CASES):
                        log(f"-- {name}")
                        found = check_widths(browser, base + f"layout{i}.html")
                        failing = {w for w, p in found.items() if p}
                        verdict(failing == expected, f"layout {name}: fails at {sorted(failing)}, "
                                                     f"expected {sorted(expected)}")
                finally:
                    browser.close()

            # One Lighthouse run on a faulty page: its audits must name the faults.
            with open(os.path.join(folder, "lh.html"), "w", encoding="utf-8") as f:
                f.write(page(viewport="", extra='<img src="photo.jpg" width="1200" height="800">')
                        .replace('<html lang="en">', "<html>"))
            report = run_lighthouse(base + "lh.html", os.path.join(folder, "lh.json"))
            fig = figures(report)
            log(format_figures(fig))
            for line in describe_failures(report):
                log(line)
            audits = report["audits"]
            for audit in ("image-alt", "html-has-lang", "viewport"):
                verdict(audits[audit]["score"] == 0, f"Lighthouse flags {audit}")
            verdict(audits["document-title"]["score"] == 1 and audits["meta-description"]["score"] == 1,
                    "Lighthouse passes the title and description")
            verdict(check_figures(fig) != [], "the faulty page misses a Lighthouse goal")
    log(f"{total - failures} passed, {failures} failed")
    return 1 if failures else 0


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["prepare", "lighthouse", "html", "layout", "extras", "selftest"])
    parser.add_argument("--tool", required=True, help="the built domicra-site")
    parser.add_argument("--work", required=True, help="folder for the photos, the sites and the reports")
    parser.add_argument("--sample", default=os.path.join(HERE, "..", "..", "examples", "Sample.qvt"))
    parser.add_argument("--data-folder", default=os.path.join(HERE, "..", "..", "data"))
    parser.add_argument("--chromium", default=shutil.which("chromium") or "/usr/bin/chromium")
    parser.add_argument("--node-modules", default=os.path.join(HERE, "node_modules"))
    parser.add_argument("--screenshots", help="folder for the screenshots (default WORK/screenshots)")
    parser.add_argument("--runs", type=int, default=5, help="Lighthouse runs at most, while their median misses a timing goal")
    ARGS = parser.parse_args()
    ARGS.tool = os.path.abspath(ARGS.tool)
    ARGS.work = os.path.abspath(ARGS.work)
    ARGS.sample = os.path.abspath(ARGS.sample)
    ARGS.data_folder = os.path.abspath(ARGS.data_folder) if ARGS.data_folder else None
    ARGS.node_modules = os.path.abspath(ARGS.node_modules)
    if not os.path.exists(ARGS.chromium):
        log(f"FAILED: no Chromium at {ARGS.chromium}; ./test installs Debian's chromium")
        return 1
    return {"prepare": prepare, "lighthouse": lighthouse, "html": html_check, "layout": layout,
            "extras": extras, "selftest": selftest}[ARGS.command]()


ARGS = None

if __name__ == "__main__":
    sys.exit(main())
