#!/usr/bin/env python3
"""The modern page's calculator and enlarged view in headless Chromium.

Writes a modern site per case with domicra-site (pictures made with vips), loads it in Chromium
over the DevTools protocol and reads the calculator's result as the visitor types, then walks the
enlarged view with the keyboard.

Usage: modern_page_test.py DOMICRA_SITE [CHROMIUM]
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "browser"))
from calculator_test import Browser  # noqa: E402  (the DevTools pipe driver of the classic test)


def make_site(tool, folder, name, fields):
    pics = os.path.join(folder, "pics")
    if not os.path.isdir(pics):
        os.makedirs(pics)
        for picture, size in (("agent.jpg", "200 260"), ("house.jpg", "1200 800"), ("kitchen.jpg", "900 600"),
                              ("bath.jpg", "600 900")):
            subprocess.run(["vips", "black", os.path.join(pics, picture)] + size.split() + ["--bands", "3"],
                           check=True)
    project = os.path.join(folder, name + ".qvt")
    sets = [f"{k}={v}" for k, v in fields.items()]
    subprocess.run([tool, "set", project, "RE_AGENT_PHOTO=pics/agent.jpg", "RE_OBJECT_TITLEIMAGE=pics/house.jpg",
                    "RE_OBJECT_DOP1=pics/kitchen.jpg", "RE_OBJECT_DOP3=pics/bath.jpg", "RE_OBJECT_NAME=Oak House",
                    "DOMICRA_SITE_STYLE=modern"] + sets, check=True, cwd=folder, stdout=subprocess.DEVNULL)
    main_page = os.path.join(folder, name, "index.html")
    run = subprocess.run([tool, "generate", project, main_page], cwd=folder, capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError(f"generate failed: {run.stderr}")
    return "file://" + main_page


RESULT = "document.getElementById('result').textContent"

# The classic calculator's figures: the same formula, with 0 % as an even share of the loan.
CASES = [
    ("plain", {"RE_OBJECT_PRICE": "450000", "RE_OBJECT_INTERESTRATE": "6", "RE_OBJECT_DOWNPAYMENT": "20"},
     "Monthly payment: $2,158 (down payment $90,000, loan $360,000)"),
    ("formatted price", {"RE_OBJECT_PRICE": "$450,000.00", "RE_OBJECT_INTERESTRATE": "6%",
                         "RE_OBJECT_DOWNPAYMENT": "20%"},
     "Monthly payment: $2,158 (down payment $90,000, loan $360,000)"),
    ("down payment as an amount", {"RE_OBJECT_PRICE": "250000", "RE_OBJECT_INTERESTRATE": "6",
                                   "RE_OBJECT_DOWNPAYMENT": "50000"},
     "Monthly payment: $1,199 (down payment $50,000, loan $200,000)"),
    ("no interest", {"RE_OBJECT_PRICE": "450000", "RE_OBJECT_INTERESTRATE": "0", "RE_OBJECT_DOWNPAYMENT": "20"},
     "Monthly payment: $1,000 (down payment $90,000, loan $360,000)"),
    ("empty rate", {"RE_OBJECT_PRICE": "450000", "RE_OBJECT_INTERESTRATE": "", "RE_OBJECT_DOWNPAYMENT": "20"},
     "Enter the price, the interest rate, the down payment and the term."),
    # The price read with the marks of the listing's currency: full stops group a euro price's digits.
    ("euro price grouped with full stops", {"RE_OBJECT_PRICE": "\u20ac450.000", "DOMICRA_CURRENCY": "EUR",
                                            "RE_OBJECT_INTERESTRATE": "6", "RE_OBJECT_DOWNPAYMENT": "20"},
     "Monthly payment: \u20ac2,158 (down payment \u20ac90,000, loan \u20ac360,000)"),
    ("price that reads two ways", {"RE_OBJECT_PRICE": "$450.000", "DOMICRA_CURRENCY": "USD",
                                   "RE_OBJECT_INTERESTRATE": "6", "RE_OBJECT_DOWNPAYMENT": "20"},
     "Enter the price, the interest rate, the down payment and the term."),
]

# Prices typed into the box of a listing in Brazilian reais, and what the calculator makes of them.
TYPED_PRICES = [
    ("1.200.000", "Monthly payment: R$5,755 (down payment R$240,000, loan R$960,000)"),
    ("R$ 1.200.000,00", "Monthly payment: R$5,755 (down payment R$240,000, loan R$960,000)"),
    ("1,200,000", "Enter the price, the interest rate, the down payment and the term."),
    ("1.2M", "Enter the price, the interest rate, the down payment and the term."),
    ("1.200.000 - 1.300.000", "Enter the price, the interest rate, the down payment and the term."),
]

TYPE = ("(function(id, v){var e=document.getElementById(id); e.value=v;"
        " e.dispatchEvent(new Event('input', {bubbles: true})); return %s;})" % RESULT)

KEY = ("(function(k){document.getElementById('viewer').dispatchEvent("
       "new KeyboardEvent('keydown', {key: k, bubbles: true}));"
       " return document.getElementById('viewer-count').textContent;})")


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    tool = os.path.abspath(sys.argv[1])
    chromium = sys.argv[2] if len(sys.argv) > 2 else shutil.which("chromium") or "/usr/bin/chromium"
    if not os.path.exists(chromium) or not shutil.which("vips"):
        print("needs Chromium and the vips tool (Debian's chromium and libvips-tools)")
        return 1
    failures = 0

    def check(name, got, expected):
        nonlocal failures
        ok = got == expected
        print(f"{'ok' if ok else 'FAILED'}: {name}" + ("" if ok else f"\n    got {got!r}\n    expected {expected!r}"))
        failures += not ok

    with tempfile.TemporaryDirectory(prefix="domicra-modern-") as folder:
        browser = Browser(chromium, os.path.join(folder, "profile"))
        try:
            for name, fields, expected in CASES:
                url = make_site(tool, folder, name.replace(" ", "_"), fields)
                dialogs = browser.open(url, [])
                check(f"{name}: no alerts", dialogs, [])
                check(name, browser.evaluate(RESULT), expected)

            url = make_site(tool, folder, "reais", {"RE_OBJECT_PRICE": "R$ 1.000.000", "DOMICRA_CURRENCY": "BRL",
                                                    "RE_OBJECT_INTERESTRATE": "6", "RE_OBJECT_DOWNPAYMENT": "20"})
            browser.open(url, [])
            for typed, expected in TYPED_PRICES:
                check(f"typing the price {typed}", browser.evaluate(TYPE + "('price', %s)" % json.dumps(typed)),
                      expected)

            url = make_site(tool, folder, "typing", CASES[0][1])
            browser.open(url, [])
            check("typing a rate", browser.evaluate(TYPE + "('rate', '7')"),
                  "Monthly payment: $2,395 (down payment $90,000, loan $360,000)")
            check("a term of 40", browser.evaluate(TYPE + "('years', '40')"), "The term must be 1 to 30 years.")
            check("a rate above 100", browser.evaluate(TYPE + "('years', '30'), " + TYPE + "('rate', '101')"),
                  "The interest rate must be at most 100 %.")
            check("result is announced", browser.evaluate("document.getElementById('result').getAttribute('aria-live')"),
                  "polite")

            # The enlarged view: the title photo and the two additional photos, in order, with the keys.
            opened = browser.evaluate("document.querySelector('.hero-open').click();"
                                      " [document.getElementById('viewer').open,"
                                      " document.getElementById('viewer-count').textContent,"
                                      " document.querySelector('#viewer-figure img').alt]")
            check("the title photo opens the view", opened, [True, "1 / 3", "Photo 1 of Oak House"])
            check("arrow right", browser.evaluate(KEY + "('ArrowRight')"), "2 / 3")
            check("arrow right again", browser.evaluate(KEY + "('ArrowRight')"), "3 / 3")
            check("arrow right wraps", browser.evaluate(KEY + "('ArrowRight')"), "1 / 3")
            check("arrow left wraps back", browser.evaluate(KEY + "('ArrowLeft')"), "3 / 3")
            check("close", browser.evaluate("document.getElementById('viewer-close').click();"
                                            " document.getElementById('viewer').open"), False)
            # The close event comes as a task of its own, after the click: wait for it a little.
            focused = False
            for _ in range(40):
                focused = browser.evaluate("document.activeElement.classList.contains('hero-open')")
                if focused:
                    break
                time.sleep(0.05)
            check("the focus returns to the photo", focused, True)
            errors = [e for e in browser.events if e.get("method") == "Runtime.exceptionThrown"]
            check("no script errors", [json.dumps(e["params"])[:200] for e in errors], [])
        finally:
            browser.close()
    print(f"{failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
