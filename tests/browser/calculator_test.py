#!/usr/bin/env python3
"""The generated mortgage calculator in headless Chromium.

Writes a site per case with domicra-site, loads its _calculator.html in Chromium driven over the
DevTools protocol (on a pipe, so nothing listens on the network), answers the page's alerts and
confirmations and reads the form and the result fields back.

Usage: calculator_test.py DOMICRA_SITE [CHROMIUM]
"""
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

TIMEOUT = 30.0


class Browser:
    """One headless Chromium with one page, spoken to over --remote-debugging-pipe."""

    def __init__(self, chromium, profile):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def child_fds():
            # Copies first, so neither end is overwritten before it is moved to 3 or 4.
            read_end, write_end = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(read_end, 3)
            os.dup2(write_end, 4)

        args = [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run", "--no-default-browser-check",
                "--user-data-dir=" + profile, "--remote-debugging-pipe", "about:blank"]
        self.proc = subprocess.Popen(args, preexec_fn=child_fds, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.call("Page.enable", session=True)
        self.call("Runtime.enable", session=True)

    def close(self):
        try:
            self.send("Browser.close", {})
            self.proc.wait(timeout=10)
        except Exception:
            self.proc.kill()
            self.proc.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)

    def send(self, method, params, session=False):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        return self.next_id

    def receive(self, deadline):
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("Chromium did not answer in time")
            ready, _, _ = select.select([self.from_browser], [], [], left)
            if ready:
                chunk = os.read(self.from_browser, 65536)
                if not chunk:
                    raise RuntimeError("Chromium closed the pipe")
                self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=False):
        wanted = self.send(method, params or {}, session)
        deadline = time.monotonic() + TIMEOUT
        while True:
            message = self.receive(deadline)
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def open(self, url, answers):
        """Loads the page; answers each dialog in turn from answers (True accepts). Returns the
        dialogs as (type, message) pairs."""
        self.events.clear()
        self.call("Page.navigate", {"url": url}, session=True)
        dialogs = []
        deadline = time.monotonic() + TIMEOUT
        while True:
            event = self.wait_any(["Page.javascriptDialogOpening", "Page.loadEventFired"], deadline)
            if event["method"] == "Page.loadEventFired":
                return dialogs
            params = event["params"]
            dialogs.append((params["type"], params["message"]))
            accept = answers.pop(0) if answers else True
            self.call("Page.handleJavaScriptDialog", {"accept": accept}, session=True)

    def wait_any(self, methods, deadline):
        while True:
            for i, event in enumerate(self.events):
                if event["method"] in methods:
                    return self.events.pop(i)
            message = self.receive(deadline)
            if "method" in message:
                self.events.append(message)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True}, session=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")


def make_site(tool, folder, name, fields):
    pics = os.path.join(folder, "pics")
    os.makedirs(pics, exist_ok=True)
    for picture in ("agent.jpg", "house.jpg"):
        with open(os.path.join(pics, picture), "wb") as f:
            # A JPEG's first bytes: the generator takes only files that begin like a picture.
            f.write(b"\xff\xd8\xff\xe0picture")
    project = os.path.join(folder, name + ".qvt")
    sets = [f"{k}={v}" for k, v in fields.items()]
    subprocess.run([tool, "set", project, "RE_AGENT_PHOTO=pics/agent.jpg", "RE_OBJECT_TITLEIMAGE=pics/house.jpg"]
                   + sets, check=True, cwd=folder)
    main_page = os.path.join(folder, name, "index.html")
    run = subprocess.run([tool, "generate", project, main_page], cwd=folder, capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError(f"generate failed: {run.stderr}")
    return "file://" + os.path.join(folder, name, "_calculator.html")


FORM = ("JSON.stringify({Pr: document.forms.FMC.Pr.value, xR: document.forms.FMC.xR.value,"
        " xD: document.forms.FMC.xD.value, dAmount: document.getElementById('dAmount').textContent,"
        " monthlyPmt: document.getElementById('monthlyPmt').innerHTML})")

CASES = [
    # name, fields, answers to dialogs, expected dialogs, expected form and results
    ("plain", {"RE_OBJECT_PRICE": "450000", "RE_OBJECT_INTERESTRATE": "6", "RE_OBJECT_DOWNPAYMENT": "20"}, [], [],
     {"Pr": "450000", "xR": "6", "xD": "20", "dAmount": "$90,000", "monthlyPmt": "<b>$2,158</b>"}),
    ("formatted price", {"RE_OBJECT_PRICE": "$450,000.00", "RE_OBJECT_INTERESTRATE": "6%",
                         "RE_OBJECT_DOWNPAYMENT": "20%"}, [], [],
     {"Pr": "$450,000", "xR": "6", "xD": "20", "dAmount": "$90,000", "monthlyPmt": "<b>$2,158</b>"}),
    ("down payment as an amount", {"RE_OBJECT_PRICE": "250000", "RE_OBJECT_INTERESTRATE": "6",
                                   "RE_OBJECT_DOWNPAYMENT": "50000"}, [True],
     [("confirm", "You have entered an invalid down payment: >100%.\n\nIs $50,000 the amount that you wish to use"
                  " as your down payment?")],
     {"Pr": "250000", "xR": "6", "xD": "20", "dAmount": "$50,000", "monthlyPmt": "<b>$1,199</b>"}),
    ("empty rate", {"RE_OBJECT_PRICE": "450000", "RE_OBJECT_INTERESTRATE": "", "RE_OBJECT_DOWNPAYMENT": "20"}, [],
     [("alert", "You must indicate:  An Interest Rate")],
     {"Pr": "450000", "xR": "", "xD": "20", "dAmount": "", "monthlyPmt": ""}),
    ("no interest", {"RE_OBJECT_PRICE": "450000", "RE_OBJECT_INTERESTRATE": "0", "RE_OBJECT_DOWNPAYMENT": "20"}, [],
     [], {"Pr": "450000", "xR": "0", "xD": "20", "dAmount": "$90,000", "monthlyPmt": "<b>$1,000</b>"}),
]


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    tool = os.path.abspath(sys.argv[1])
    chromium = sys.argv[2] if len(sys.argv) > 2 else shutil.which("chromium") or "/usr/bin/chromium"
    if not os.path.exists(chromium):
        print(f"no Chromium at {chromium}; ./test installs Debian's chromium")
        return 1
    failures = 0
    with tempfile.TemporaryDirectory(prefix="domicra-browser-") as folder:
        browser = Browser(chromium, os.path.join(folder, "profile"))
        try:
            for name, fields, answers, dialogs, expected in CASES:
                url = make_site(tool, folder, name.replace(" ", "_"), fields)
                seen = browser.open(url, list(answers))
                form = json.loads(browser.evaluate(FORM))
                problems = []
                if seen != dialogs:
                    problems.append(f"dialogs {seen!r}, expected {dialogs!r}")
                for key, value in expected.items():
                    if form.get(key) != value:
                        problems.append(f"{key} is {form.get(key)!r}, expected {value!r}")
                print(f"{'ok' if not problems else 'FAILED'}: {name}")
                for p in problems:
                    print("    " + p)
                failures += bool(problems)

            # A term the visitor changes to 40 is refused and emptied.
            url = make_site(tool, folder, "term", CASES[0][1])
            browser.open(url, [])
            # The alert blocks the script until it is answered, so the call is not waited for.
            browser.send("Runtime.evaluate", {"expression": "document.forms.FMC.Xt.value='40';"
                                              " document.forms.FMC.Xt.onchange(); 0"}, session=True)
            event = browser.wait_any(["Page.javascriptDialogOpening"], time.monotonic() + TIMEOUT)
            message = event["params"]["message"]
            browser.call("Page.handleJavaScriptDialog", {"accept": True}, session=True)
            term = browser.evaluate("document.forms.FMC.Xt.value")
            ok = message == "You have entered an invalid years term (1 - 30)." and term == ""
            print(f"{'ok' if ok else 'FAILED'}: term of 40 ({message!r}, field {term!r})")
            failures += not ok
        finally:
            browser.close()
    total = len(CASES) + 1
    print(f"{total - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
