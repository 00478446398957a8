#!/usr/bin/env python3
"""The designer page opened from disk in headless Firefox: it computes the example, and its
search worker finds the design for the example's targets.

Debian packages no WebDriver for Firefox, so this drives nothing: a copy of the page gets a
small probe that, once the page has had time to start, prints the page's text and its count of
pictures through dump(), which Firefox writes to its standard output with the right preference;
then it starts the search with the valve train ticked and prints its report a little later.
"""
import os
import re
import subprocess
import sys
import tempfile

PROBE = """<script>setTimeout(function () {
  dump("PROBE-TEXT:" + document.body.innerText.replace(/\\n/g, " | ") + "\\n");
  dump("PROBE-PICTURES:" + document.querySelectorAll("svg").length + "\\n");
  document.getElementById("valvetrain-on").click();
  document.getElementById("search").click();
  setTimeout(function () {
    dump("PROBE-SEARCH:" + document.getElementById("found-report").innerText.replace(/\\n/g, " | ") + "\\n");
  }, %d);
}, %d);</script>"""

# tarvek-design's choice for the example's targets beside its valve train.
EXAMPLE_CHOICE = "chosen design: PHI0=30 PHI1=35 PHI2=28 PHI3=47"

# The example's radii as the consoles print them: tarvek's smallest curvature and top of the cam
# ("...flat-faced followers: rho=36.903424"), and plovina's smallest radius with its angle.
EXAMPLE_RADII = ("rho=36.903424", "rho=18.504160", "rho=18.299991 at phi=30")


def main(page, firefox="firefox-esr"):
    with open(page, encoding="utf-8") as f:
        html = f.read()
    with tempfile.TemporaryDirectory() as work:
        probed = os.path.join(work, "page.html")
        end = html.rindex("</body>")
        with open(probed, "w", encoding="utf-8") as f:
            f.write(html[:end] + PROBE % (6000, 4000) + html[end:])
        profile = os.path.join(work, "profile")
        os.mkdir(profile)
        with open(os.path.join(profile, "user.js"), "w") as f:
            f.write('user_pref("browser.dom.window.dump.enabled", true);\n')
        env = dict(os.environ, HOME=work)
        run = subprocess.run(
            ["timeout", "30", firefox, "--headless", "--no-remote", "--profile", profile,
             "file://" + probed],
            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    text = re.search(r"^PROBE-TEXT:(.*)$", run.stdout, re.M)
    pictures = re.search(r"^PROBE-PICTURES:(\d+)$", run.stdout, re.M)
    failures = []
    if not text:
        failures.append("the page printed nothing: it did not start")
    else:
        for radius in EXAMPLE_RADII:
            if radius not in text.group(1):
                failures.append("the report lacks " + radius)
    if not pictures or int(pictures.group(1)) < 2:
        failures.append("lift.svg and cam.svg are not both shown")
    found = re.search(r"^PROBE-SEARCH:(.*)$", run.stdout, re.M)
    if not found or EXAMPLE_CHOICE not in found.group(1):
        failures.append("the search did not report " + EXAMPLE_CHOICE)
    for failure in failures:
        print("FAIL:", failure)
    print("Firefox: %d passed, %d failed" % (1 if not failures else 0, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
