// The modern page's style sheet and script: small, no fonts to fetch, no frameworks.
#include "site/modern/modern_page.h"

namespace domicra::site::modern {

namespace {

// The page sets --accent (the listing's page colour), --text and --link (both dark enough on it).
constexpr char kStyleSheet[] = R"css(*,*::before,*::after{box-sizing:border-box}
html{-webkit-text-size-adjust:100%;scroll-behavior:smooth}
html{--bg:#fff;--line:#ccc;--muted:#555;--on-link:#fff}
body{margin:0;font:1rem/1.55 system-ui,-apple-system,"Segoe UI",Roboto,"Helvetica Neue",Arial,sans-serif;color:var(--text);background:var(--bg);overflow-wrap:anywhere}
img{max-width:100%;height:auto;display:block}
[hidden]{display:none!important}
a{color:var(--link)}
.skip{position:absolute;left:-9999px;top:0;z-index:3;background:var(--bg);padding:12px}
.skip:focus{left:8px}
.hero{background:var(--accent);max-width:1200px;margin:0 auto}
.hero-img{width:100%;max-height:72vh;object-fit:cover}
.intro{padding:16px 20px}
h1{font-size:clamp(1.6rem,5vw,2.5rem);line-height:1.2;margin:0 0 .3em}
.price{font-size:1.6rem;font-weight:700;margin:.2em 0}
.address,.type{margin:.2em 0}
nav{position:sticky;top:0;z-index:2;background:var(--bg);border-bottom:1px solid var(--line)}
nav ul{display:flex;gap:4px;overflow-x:auto;list-style:none;margin:0 auto;padding:0 8px;max-width:1200px}
nav a{display:flex;align-items:center;min-height:48px;padding:0 12px;white-space:nowrap;font-weight:600;text-decoration:none}
nav a:hover,nav a:focus{text-decoration:underline}
main{max-width:1200px;margin:0 auto;padding:0 16px}
section{padding:24px 0;border-bottom:1px solid var(--line);scroll-margin-top:56px}
h2{font-size:1.5rem;margin:0 0 .6em}
h3{font-size:1.2rem;margin:1em 0 .3em}
.gallery{list-style:none;margin:0;padding:0;display:grid;gap:16px;grid-template-columns:repeat(auto-fill,minmax(min(100%,260px),1fr))}
.gallery figure{margin:0}
.thumb{display:block;width:100%;padding:0;border:0;background:none;cursor:zoom-in;border-radius:6px;overflow:hidden}
.thumb img{width:100%;object-fit:cover}
.gallery .thumb img{aspect-ratio:3/2}
.hero-open{border-radius:0}
figcaption{padding:6px 2px}
figcaption strong{display:block}
.ml{white-space:pre-line}
.facts{display:grid;grid-template-columns:repeat(auto-fill,minmax(min(100%,220px),1fr));gap:8px 24px;margin:0}
.facts div{border-left:4px solid var(--link);padding:4px 10px;background:var(--accent)}
dt{font-size:.9rem;font-weight:600}
dd{margin:0;font-size:1.1rem}
.calc{display:grid;gap:12px;max-width:540px}
.row{display:grid;gap:4px}
label{font-weight:600}
input{font:inherit;color:inherit;background:var(--bg);padding:10px;min-height:48px;border:1px solid #767676;border-radius:4px;width:100%}
small{color:var(--muted)}
output{display:block;padding:14px;background:var(--accent);border-radius:6px;font-size:1.15rem;min-height:48px}
.note{font-size:.9rem}
.agent{display:flex;flex-wrap:wrap;gap:16px;align-items:flex-start}
.agent-photo{width:160px;border-radius:6px}
.agent-name{font-size:1.2rem;font-weight:700;margin:0}
.contact{list-style:none;padding:0;margin:8px 0}
.contact li{min-height:48px;display:flex;align-items:center}
.contact a{display:inline-flex;align-items:center;min-height:48px}
.button{display:inline-flex;align-items:center;min-height:48px;padding:0 18px;background:var(--link);color:var(--on-link);border:0;border-radius:6px;text-decoration:none;font:inherit;font-weight:600;cursor:pointer}
.actions,.share-links,.open-houses{list-style:none;margin:8px 0;padding:0;display:flex;flex-wrap:wrap;gap:8px}
.chip{display:inline-flex;align-items:center;min-height:44px;padding:0 14px;border:1px solid var(--link);border-radius:22px;color:var(--link);background:var(--bg);font:inherit;font-weight:600;text-decoration:none;cursor:pointer}
summary.chip{list-style:none}summary.chip::-webkit-details-marker{display:none}
.share-box{margin-top:8px}
.share-status{margin:4px 0}
.open-houses{flex-direction:column}
.open-houses li{display:flex;flex-wrap:wrap;align-items:center;gap:8px 16px;font-weight:600}
.tour-frame{position:relative;aspect-ratio:16/9;max-width:800px;background:#1d2530;border-radius:6px;overflow:hidden}
.tour-frame iframe{position:absolute;inset:0;width:100%;height:100%;border:0}
.poster{position:absolute;inset:0;display:flex;flex-direction:column;align-items:center;justify-content:center;gap:8px;color:#fff;font-weight:600;text-decoration:none;padding:16px;text-align:center}
.play{font-size:3rem;line-height:1}
.callbar,.print-qr{display:none}
footer{max-width:1200px;margin:0 auto;padding:16px;font-size:.9rem}
:focus-visible{outline:3px solid #1a5fb4;outline-offset:2px}
dialog{width:100%;max-width:100%;height:100%;max-height:100%;margin:0;padding:0;border:0;background:#111;color:#fff}
dialog[open]{display:flex;flex-direction:column}
dialog::backdrop{background:rgba(0,0,0,.85)}
.viewer-bar{display:flex;align-items:center;gap:8px;padding:4px}
.viewer-bar button{min-width:48px;min-height:48px;font-size:1.6rem;background:#333;color:#fff;border:0;border-radius:6px;cursor:pointer}
#viewer-count{flex:1;text-align:center}
#viewer-figure{flex:1;margin:0;display:flex;flex-direction:column;align-items:center;justify-content:center;min-height:0;touch-action:pan-y;overflow:hidden}
#viewer-figure img{max-height:calc(100vh - 130px);width:auto;object-fit:contain;transform-origin:center;transition:transform .1s}
#viewer-figure.zoomed{touch-action:none;cursor:grab}
#viewer-figure figcaption{padding:8px;text-align:center}
@media (min-width:900px){.hero{display:grid;grid-template-columns:minmax(0,2fr) minmax(0,1fr);align-items:center}
.hero-img{max-height:70vh}.intro{padding:24px 32px}main{padding:0 32px}}
@media (max-width:599px){.gallery{grid-template-columns:repeat(2,minmax(0,1fr));gap:12px}
.has-callbar{padding-bottom:64px}
.has-callbar .callbar{display:flex;position:fixed;left:0;right:0;bottom:0;z-index:3;background:var(--bg);border-top:1px solid var(--line);padding:6px 8px calc(6px + env(safe-area-inset-bottom));gap:8px}
.callbar a{flex:1;display:flex;align-items:center;justify-content:center;min-height:48px;border-radius:6px;background:var(--link);color:var(--on-link);font-weight:600;text-decoration:none}}
@media (prefers-reduced-motion:reduce){html{scroll-behavior:auto}#viewer-figure img{transition:none}}
@media (prefers-color-scheme:dark){html:root{--bg:#121417;--text:#e9ecef;--link:#9cc8ff;--accent:#1d2630;--line:#3a4048;--muted:#b9c0c8;--on-link:#0c1014}
input{border-color:#8a929b}}
@media print{@page{margin:14mm}
html:root{--bg:#fff;--text:#000;--link:#000;--accent:#fff}
nav,.skip,dialog,#calculator,.share,.actions,#tour,.callbar,#photos,#area,.agent-photo,.open-houses a{display:none!important}
body{color:#000;background:#fff;font-size:11pt;padding:0!important}
.hero{display:grid;grid-template-columns:1fr 1fr;gap:12px;align-items:start;background:none}.hero-open{display:block;cursor:auto}.hero-img{max-height:7cm}
.intro{padding:0}h1{font-size:18pt}h2{font-size:13pt;margin:0 0 .3em;break-after:avoid}.price{font-size:15pt}
main{padding:0}section{padding:6px 0;border:0}
.facts{grid-template-columns:repeat(4,1fr);gap:2px 12px}.facts div{break-inside:avoid}.facts div{background:none;border-left:2px solid #000;padding:0 6px}
dd{font-size:11pt}a{color:#000;text-decoration:none}.contact li,.contact a{min-height:0}
.print-qr{display:flex;align-items:center;gap:12px;break-inside:avoid}.qr{width:3cm;height:3cm}
footer{padding:8px 0}}
)css";

// The calculator follows the classic page's rule: the price kept to its whole units; a down
// payment above 100 is an amount; payment = loan / ((1 - (1 + r/12)^-n) / (r/12)), cut to whole
// units, n months; at 0 % the loan is shared evenly over the months. The price box is read as the
// page reads the listing's price: with the marks of its currency (the form's data-decimal,
// data-grouping, data-minor and data-lakh), a text that reads two ways or holds a second number
// or a multiplier ("1.5M") being no price.
constexpr char kScript[] = R"js("use strict";
(function () {
  // Each part sets itself up in a task of its own, so none keeps the page busy for long.
  var later = function (f) { setTimeout(f, 0); };
  later(function () {
  var form = document.getElementById("calc");
  if (form) {
    var out = document.getElementById("result");
    var cur = form.getAttribute("data-currency") || "$";
    var code = form.getAttribute("data-code") || "";
    var marks = {
      decimal: form.getAttribute("data-decimal") || ".",
      grouping: form.getAttribute("data-grouping") || ",",
      minor: Number(form.getAttribute("data-minor") || "2"),
      lakh: form.hasAttribute("data-lakh")
    };
    // The messages in the page's language, English where the page gives none.
    var say = function (name, english) { return form.getAttribute("data-t-" + name) || english; };
    var lang = document.documentElement.lang || "en";
    var fmt = null;
    try {
      if (code && window.Intl) {
        fmt = new Intl.NumberFormat(lang === "en" ? "en-US" : lang, { style: "currency", currency: code,
          minimumFractionDigits: 0, maximumFractionDigits: 0 });
      }
    } catch (e) { fmt = null; }
    var money = function (n) { return fmt ? fmt.format(Math.round(n)) : cur + Math.round(n).toLocaleString("en-US"); };
    var priceOf = function (text) {
      var t = text.slice(0, 256).replace(/\u2019/g, "'").replace(/[\u00a0\u202f]/g, " ");
      var m = /\d+(?:[.,' ]\d+)*/.exec(t);
      if (!m) return NaN;
      var after = t.slice(m.index + m[0].length);
      if (/[-\u2013\u2014]/.test(t.slice(0, m.index)) || /\d/.test(after) ||
          /^ ?(k|m|mm|mn|mil|mill|millions?|mio|bn|b|billion|tsd|thousand|lakhs?|lac|crores?|cr)(?![a-z])/i.test(after)) {
        return NaN;
      }
      var groups = m[0].split(/[.,' ]/), seps = m[0].replace(/\d/g, "");
      var grouped = function (count) {
        if (count <= 1) return true;
        var g = seps.charAt(0), k;
        if (marks.grouping.indexOf(g) < 0 || groups[0].length > 3) return false;
        for (k = 0; k + 1 < count; k++) if (seps.charAt(k) !== g) return false;
        for (k = 1; k < count; k++) {
          var n = groups[k].length;
          if (n !== 3 && !(marks.lakh && k + 1 < count && n === 2)) return false;
        }
        return true;
      };
      var whole = groups.length, fraction = "";
      if (groups.length > 1) {
        var last = seps.charAt(seps.length - 1), f = groups[groups.length - 1].length;
        var asDecimal = marks.decimal.indexOf(last) >= 0 && last !== " " && last !== "'" && f >= 1 &&
          f <= marks.minor && (groups.length === 2 || (seps.charAt(0) !== last && grouped(groups.length - 1)));
        if (asDecimal === grouped(groups.length)) return NaN;
        if (asDecimal) { whole = groups.length - 1; fraction = groups[whole]; }
      }
      var digits = groups.slice(0, whole).join("");
      if (digits.replace(/^0+/, "").length > 15) return NaN;
      return Math.trunc(parseFloat(digits + (fraction ? "." + fraction : "")));
    };
    var num = function (name) {
      var t = form.elements[name].value;
      t = t.replace(/[^0-9.]/g, "");
      return t === "" || t === "." ? NaN : parseFloat(t);
    };
    var calc = function () {
      var pr = priceOf(form.elements.price.value), rate = num("rate"), down = num("down"), years = num("years");
      if (isNaN(pr) || isNaN(rate) || isNaN(down) || isNaN(years)) {
        out.textContent = say("enter", "Enter the price, the interest rate, the down payment and the term.");
        return;
      }
      if (rate > 100) { out.textContent = say("rate", "The interest rate must be at most 100 %."); return; }
      if (years > 30 || years < 1) { out.textContent = say("term", "The term must be 1 to 30 years."); return; }
      var amount;
      if (down > 100) {
        amount = down;
        down = pr > 0 ? Math.round(down / pr * 100 * 100) / 100 : 0;
      } else {
        amount = Math.round(down * pr / 100);
      }
      if (down > 100) { out.textContent = say("down", "The down payment is more than the price."); return; }
      var loan = pr - down / 100 * pr, n = years * 12, r = rate / 100 / 12;
      var pay = r === 0 ? Math.trunc(loan / n) : Math.trunc(loan / ((1 - 1 / Math.pow(1 + r, n)) / r));
      var parts = [money(pay), money(amount), money(loan)], k = 0;
      out.textContent = say("monthly", "Monthly payment: {} (down payment {}, loan {})")
        .replace(/\{\}/g, function () { return parts[k++]; });
    };
    form.addEventListener("input", calc);
    form.addEventListener("submit", function (e) { e.preventDefault(); calc(); });
    calc();
  }
  });

  later(function () {
  // Sharing: the system's share sheet where the browser has one, else copying the address and the
  // plain links, filled with this page's address when the run knew none.
  var share = document.getElementById("share");
  if (share) {
    var pageUrl = share.getAttribute("data-url") || location.href.split("#")[0];
    var text = share.getAttribute("data-text") || document.title;
    var status = document.getElementById("share-status");
    var links = document.getElementById("share-links");
    var native = document.getElementById("share-native"), copy = document.getElementById("share-copy");
    Array.prototype.forEach.call(links.querySelectorAll("a[data-share]"), function (a) {
      a.href = a.getAttribute("data-share").replace("{u}", encodeURIComponent(pageUrl))
        .replace("{t}", encodeURIComponent(text));
    });
    if (navigator.share) {
      native.hidden = false;
      document.getElementById("share-more").hidden = true;
      native.addEventListener("click", function () {
        navigator.share({ title: document.title, text: text, url: pageUrl }).catch(function () {});
      });
    } else {
      document.getElementById("share-more").hidden = false;
      copy.hidden = false;
      copy.addEventListener("click", function () {
        var done = function () { status.textContent = share.getAttribute("data-copied"); };
        if (navigator.clipboard && navigator.clipboard.writeText) {
          navigator.clipboard.writeText(pageUrl).then(done, function () { status.textContent = pageUrl; });
        } else {
          status.textContent = pageUrl;
        }
      });
    }
  }

  // The tour: its frame is made on the first click, so nothing of it loads before.
  var poster = document.getElementById("tour-poster");
  if (poster) {
    poster.addEventListener("click", function (e) {
      e.preventDefault();
      var frame = document.createElement("iframe");
      frame.src = poster.getAttribute("data-embed");
      frame.title = poster.getAttribute("data-title");
      frame.allow = "fullscreen; autoplay; xr-spatial-tracking; gyroscope; accelerometer";
      frame.allowFullscreen = true;
      frame.referrerPolicy = "strict-origin-when-cross-origin";
      poster.parentNode.replaceChild(frame, poster);
      frame.focus();
    });
  }

  });

  later(function () {
  // The enlarged view: every photo button opens it; arrow keys, the buttons and a swipe move on;
  // + and - (buttons and keys) and a pinch zoom, a drag moves a zoomed picture.
  var dialog = document.getElementById("viewer");
  var thumbs = Array.prototype.slice.call(document.querySelectorAll(".thumb"));
  if (!dialog || !dialog.showModal || !thumbs.length) return;
  var fig = document.getElementById("viewer-figure"), count = document.getElementById("viewer-count");
  var at = 0, opener = null, startX = null, scale = 1, panX = 0, panY = 0;
  var pointers = {}, pinch = null, drag = null;
  var apply = function () {
    var img = fig.querySelector("img");
    if (!img) return;
    if (scale <= 1) { scale = 1; panX = 0; panY = 0; }
    img.style.transform = scale === 1 ? "" : "translate(" + panX + "px," + panY + "px) scale(" + scale + ")";
    fig.classList.toggle("zoomed", scale > 1);
  };
  var zoom = function (factor) { scale = Math.min(6, Math.max(1, scale * factor)); apply(); };
  var show = function (i) {
    scale = 1;
    at = (i + thumbs.length) % thumbs.length;
    var t = thumbs[at], img = document.createElement("img"), cap = document.createElement("figcaption");
    img.sizes = "100vw";
    img.srcset = t.getAttribute("data-srcset");
    img.alt = t.getAttribute("data-alt");
    cap.textContent = img.alt;
    fig.replaceChildren(img, cap);
    count.textContent = (at + 1) + " / " + thumbs.length;
  };
  thumbs.forEach(function (t, i) {
    t.addEventListener("click", function () { opener = t; show(i); dialog.showModal(); });
  });
  dialog.addEventListener("click", function (e) {
    var go = e.target.closest("[data-go]"), z = e.target.closest("[data-zoom]");
    if (go) show(at + Number(go.getAttribute("data-go")));
    if (z) zoom(Number(z.getAttribute("data-zoom")) > 0 ? 1.5 : 1 / 1.5);
  });
  document.getElementById("viewer-close").addEventListener("click", function () { dialog.close(); });
  dialog.addEventListener("close", function () { if (opener) opener.focus(); });
  dialog.addEventListener("keydown", function (e) {
    if (e.key === "ArrowRight") { show(at + 1); e.preventDefault(); }
    else if (e.key === "ArrowLeft") { show(at - 1); e.preventDefault(); }
    else if (e.key === "+" || e.key === "=") { zoom(1.5); e.preventDefault(); }
    else if (e.key === "-") { zoom(1 / 1.5); e.preventDefault(); }
  });
  var spread = function () {
    var p = Object.keys(pointers).map(function (k) { return pointers[k]; });
    return Math.hypot(p[0].x - p[1].x, p[0].y - p[1].y);
  };
  fig.addEventListener("pointerdown", function (e) {
    pointers[e.pointerId] = { x: e.clientX, y: e.clientY };
    var n = Object.keys(pointers).length;
    if (n === 2) { pinch = { d: spread(), s: scale }; startX = null; drag = null; }
    else if (n === 1) { startX = scale === 1 ? e.clientX : null; drag = scale > 1 ? { x: e.clientX - panX, y: e.clientY - panY } : null; }
  });
  fig.addEventListener("pointermove", function (e) {
    if (!pointers[e.pointerId]) return;
    pointers[e.pointerId] = { x: e.clientX, y: e.clientY };
    if (pinch && Object.keys(pointers).length === 2) {
      scale = Math.min(6, Math.max(1, pinch.s * spread() / Math.max(1, pinch.d)));
      apply();
    } else if (drag) {
      panX = e.clientX - drag.x; panY = e.clientY - drag.y;
      apply();
    }
  });
  var lift = function (e) {
    delete pointers[e.pointerId];
    if (Object.keys(pointers).length < 2) pinch = null;
    drag = null;
    if (startX === null) return;
    var dx = e.clientX - startX;
    startX = null;
    if (Math.abs(dx) > 40) show(at + (dx < 0 ? 1 : -1));
  };
  fig.addEventListener("pointerup", lift);
  fig.addEventListener("pointercancel", lift);
  });
})();
)js";

}  // namespace

// Returns the constant style sheet as a view of static storage, so callers may keep it for the
// program's lifetime. A dark colour scheme and print each replace the colour variables on
// html:root. Print hides the navigation, viewer, calculator, sharing, tour and photos, and shows
// .print-qr. Below 600px wide, the fixed call bar appears only inside an element with class
// has-callbar. Touch targets are kept 44 to 48px high.
std::string_view StyleSheetText() { return kStyleSheet; }
// Each part of the script is deferred with setTimeout, finds its elements by id and does nothing
// when they are absent. Calculator example: price 300000, rate 6, down 20 and 30 years give an
// amount of 60000 and a loan of 240000. With r = 0.005 and n = 360, the payment truncates to 1438.
// A down payment of 50000 is read as an amount, 16.67 %. With "." as the decimal mark and "," for
// grouping, "350,000" reads 350000, while "1,5" reads neither way and is no price. The viewer
// wraps around the photos and keeps zoom within 1 to 6.
std::string_view ScriptText() { return kScript; }

}  // namespace domicra::site::modern
