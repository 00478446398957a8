"""The designer page in headless Chromium, against the native programs.

Every file the page offers must be byte for byte what tarvek and plovina write on disk for the same
f0.txt; the page is driven through its fields, its file picker and its links as a user would.

Environment: DESIGNER_PAGE (the built tarvek-designer.html), TARVEK and PLOVINA (native programs).
"""
import base64
import contextlib
import hashlib
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import browser  # noqa: E402

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
PAGE = pathlib.Path(os.environ.get("DESIGNER_PAGE", ROOT / "build/web/tarvek-designer.html"))
TARVEK = os.environ.get("TARVEK", str(ROOT / "build/dev/bin/tarvek"))
PLOVINA = os.environ.get("PLOVINA", str(ROOT / "build/dev/bin/plovina"))
NAMES = ["PHI0", "PHI1", "PHI2", "PHI3", "H0", "H", "v0E", "RG"]
EXAMPLE = "30 35 30 45 0.3 9 0.9 18".split()

# Lines of the native consoles the tests look for in the page (English runs).
# Every radius of curvature: tarvek's "...flat-faced followers: rho=36.903424", plovina's
# "smallest radius of curvature over the rise: rho=18.299991 at phi=30" and its largest.
RADIUS_LINES = re.compile(r"^.*rho=.*$", re.M)
# plovina's "face width the flat-faced follower needs: 15.754375".
FACE_WIDTH_LINE = re.compile(r"^face width.*$", re.M)
# plovina's "smallest radius of curvature over the rise: rho=18.299991 at phi=30", which a
# change of the design moves.
SMALLEST_RADIUS_LINE = re.compile(r"^smallest radius.*$", re.M)
# tarvek's stop for a short parameter line: "...f0.txt holds only 3 of 8 parameters - Stop!".
PARAMETERS_READ = re.compile(r"holds only (\d) of 8")
# plovina's warnings ("WARNING: ...") and notes and stops ("...not written: ...").
WARNING_LINE = re.compile(r"WARN|\.\.\.")
# tarvek's radius at the middle of the 1st main division, in English and German.
TARVEK_MIDDLE = re.compile(r"^(?:smallest curvature for flat-faced followers|"
                           r"Kleinste Kruemmung fuer Flachstoessel): rho=(\S+)$", re.M)
# plovina's smallest and largest radius over the rise, with their angles.
PLOVINA_SMALLEST = re.compile(r"^(?:smallest|Kleinster) .*: rho=(\S+) (?:at|bei) phi=(\d+)$", re.M)
PLOVINA_LARGEST = re.compile(r"^(?:largest|Groesster) .*: rho=(\S+) (?:at|bei) phi=(\d+) \(.*$",
                             re.M)
# plovina's float speed: "valve float (the follower leaves the cam) from 14237.1 rpm, ...".
FLOAT_SPEED = re.compile(r"^valve float .* from (\S+) rpm", re.M)
# plovina's stop on a line of valvetrain.txt: "...valvetrain.txt line 4: lash must not be
# negative - Stop!" (German "Zeile"): the line and the reason.
VALVETRAIN_STOP = re.compile(r"^\.\.\.valvetrain\.txt (?:line|Zeile) (\d+):? (.*?)(?: - Stop!)?$",
                             re.M)
# The example's lengths in inches, worked out by hand (millimetres / 25.4, N/mm * 25.4) to six
# significant digits.
EXAMPLE_IN_INCHES = {"H0": "0.011811", "H": "0.354331", "v0E": "0.0354331", "RG": "0.708661"}
VALVETRAIN_IN_INCHES = {"lash": "0.00787402", "spring_rate": "762", "lobe_width": "0.472441"}

# Designs whose files are compared with the native programs'.
DESIGNS = [
    ("example", "en", EXAMPLE),
    ("German", "de", EXAMPLE),
    ("fractional spans", "en", "25.5 33.7 27.2 41.9 0.25 8.5 0.8 16".split()),
    ("small base circle", "en", "30 35 30 45 0.3 9 0.9 1".split()),
    ("undercut cam", "de", "30 35 30 10 0.3 9 0.9 5".split()),
    ("zero span", "de", "30 35 0 45 0.3 9 0.9 18".split()),
    ("no pre-cam", "en", "0 35 30 45 0.3 9 0.9 18".split()),
    ("exponent and hexadecimal", "en", "3e1 35 0x1Ep0 45 0.3 9 .9 18".split()),
    ("rise past 180 degrees", "en", "40 60 50 45 0.3 9 0.9 18".split()),
    # Values in f1.txt below 1e-15, which plovina reads through the C library's strtod: the
    # page's is not the native one.
    ("rows below 1e-15", "de", "30 35 30 45 1e-20 9 1e-20 18".split()),
]


def native_run(f0_text, extra=None):
    """Runs tarvek and then plovina in a fresh directory; returns (files, consoles)."""
    with tempfile.TemporaryDirectory(prefix="designer-native-") as d:
        directory = pathlib.Path(d)
        (directory / "f0.txt").write_bytes(f0_text.encode())
        for name, text in (extra or {}).items():
            (directory / name).write_bytes(text.encode())
        consoles = [subprocess.run([TARVEK], cwd=d, capture_output=True, timeout=60).stdout]
        consoles.append(subprocess.run([PLOVINA], cwd=d, capture_output=True, timeout=60).stdout)
        files = {p.name: p.read_bytes() for p in directory.iterdir()}
    return files, [c.decode() for c in consoles]


def f0_of(language, values):
    return ("GERMAN" if language == "de" else "ENGLISH") + "\n" + " ".join(values) + "\n"


class DesignerPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._browser = browser.chromium()
        cls.driver, cls.downloads = cls._browser.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls._browser.__exit__(None, None, None)

    def setUp(self):
        self.driver.get_log("browser")  # what earlier tests left
        browser.open_page(self.driver, PAGE)

    def tearDown(self):
        # An exception in the page, or a trap in the programs, fails the test that caused it.
        errors = [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(errors, [])

    # ---- driving the page ----

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def runs(self):
        return int(self.js("return document.body.dataset.runs || '0'"))

    def type_into(self, name, text):
        field = self.driver.find_element(By.ID, "p-" + name)
        if field.get_attribute("value") == text:
            return
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(Keys.DELETE)
        if text:
            field.send_keys(text)

    def paste_into(self, name, text):
        """Replaces the field's text in one step, as a paste does."""
        self.js("const f = document.getElementById('p-' + arguments[0]); f.value = arguments[1];"
                "f.dispatchEvent(new Event('input', {bubbles: true}));", name, text)

    def set_design(self, language, values):
        Select(self.driver.find_element(By.ID, "language")).select_by_value(language)
        for name, text in zip(NAMES, values):
            self.type_into(name, text)

    def field_values(self):
        return [self.driver.find_element(By.ID, "p-" + n).get_attribute("value") for n in NAMES]

    def offered(self):
        return self.js("return [...document.querySelectorAll('#downloads a')].map(a => a.dataset.name)")

    def download(self, name, link=None):
        """Clicks the page's link for `name` (or the link given as a CSS selector) and returns the
        bytes the browser saved, into a directory of its own, so that no earlier download can
        stand in for it."""
        directory = pathlib.Path(tempfile.mkdtemp(dir=self.downloads))
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": str(directory)})
        self.driver.find_element(By.CSS_SELECTOR,
                                 link or f'#downloads a[data-name="{name}"]').click()
        target = directory / name
        end = time.monotonic() + 20
        while time.monotonic() < end:
            if target.exists() and not list(directory.glob("*.crdownload")):
                return target.read_bytes()
            time.sleep(0.05)
        self.fail(f"{name} was not downloaded: {[p.name for p in directory.iterdir()]}")

    def pictures(self):
        """The pictures shown, name -> a digest of the inline SVG."""
        shown = self.js("return [...document.querySelectorAll('#pictures figure')]"
                        ".map(f => [f.dataset.name, f.querySelector('.picture').innerHTML])")
        return [(name, hashlib.sha256(svg.encode()).hexdigest()) for name, svg in shown]

    def assert_pictures_are_the_files(self, files):
        """The SVG shown is, node for node, the file plovina wrote (as the browser parses both)."""
        for name, _ in self.pictures():
            same = self.js("const shown = document.querySelector("
                           "`#pictures figure[data-name='${arguments[0]}'] .picture svg`);"
                           "const file = new DOMParser().parseFromString(arguments[1], 'image/svg+xml');"
                           "const s = new XMLSerializer();"
                           "return s.serializeToString(shown) === s.serializeToString(file.documentElement);",
                           name, files[name].decode())
            self.assertTrue(same, name)

    def picture_text(self, name):
        return self.js("return document.querySelector(`#pictures figure[data-name='${arguments[0]}']"
                       " .picture`).textContent", name)

    def report(self, program=""):
        """The console lines the report shows (of one program, when named)."""
        block = f"[data-program={program}]" if program else ""
        return self.js(f"return [...document.querySelectorAll('#report {block} li .line')]"
                       ".map(l => l.textContent)")

    def meaning(self, line):
        """The note the report gives beside a console line."""
        return self.js("const li = [...document.querySelectorAll('#report li')]"
                       ".find(l => l.querySelector('.line').textContent === arguments[0]);"
                       "return li.querySelector('.meaning').textContent", line)

    def summary(self):
        """The figures beside the fields: name -> (label, figures)."""
        return {row[0]: (row[1], row[2]) for row in self.js(
            "return [...document.querySelectorAll('#summary .figure')].map(r => "
            "[r.dataset.figure, r.querySelector('.who').textContent,"
            " r.querySelector('.figures').textContent])")}

    def open_valve_train(self):
        self.driver.find_element(By.CSS_SELECTOR, "#valvetrain-group summary").click()
        self.driver.find_element(By.ID, "valvetrain-on").click()

    def set_setting(self, name, text):
        """Replaces a valve-train field's text in one step, as a paste does."""
        self.js("const f = document.getElementById('v-' + arguments[0]); f.value = arguments[1];"
                "f.dispatchEvent(new Event('input', {bubbles: true}));", name, text)

    def setting(self, name):
        return self.driver.find_element(By.ID, "v-" + name).get_attribute("value")

    def valvetrain_txt(self):
        """The valvetrain.txt the page writes for its fields now."""
        return self.download("valvetrain.txt", "#save-valvetrain").decode()

    def load(self, input_id, name, text):
        """Gives the file picker `input_id` a file `name` holding `text`."""
        with tempfile.TemporaryDirectory() as d:
            path = pathlib.Path(d) / name
            path.write_bytes(text.encode())
            runs = self.runs()
            self.driver.find_element(By.ID, input_id).send_keys(str(path))
            browser.wait_for(self.driver, f"return Number(document.body.dataset.runs) > {runs} || "
                             "!document.getElementById('problem').hidden")

    def drop(self, name, text):
        self.js("const data = new DataTransfer();"
                "data.items.add(new File([arguments[0]], arguments[1]));"
                "for (const type of ['dragenter', 'dragover', 'drop'])"
                "  document.body.dispatchEvent(new DragEvent(type,"
                "    {dataTransfer: data, bubbles: true, cancelable: true}));", text, name)

    def rect(self, selector):
        return self.js("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                       "return {top: r.top, bottom: r.bottom, left: r.left, right: r.right}",
                       selector)

    @contextlib.contextmanager
    def screen(self, width, height):
        """The page in a viewport of exactly width x height CSS pixels."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        try:
            browser.open_page(self.driver, PAGE)
            yield
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def assert_in_sight(self, selector):
        r, height = self.rect(selector), self.js("return innerHeight")
        self.assertGreaterEqual(r["top"], 0, selector)
        self.assertLessEqual(r["bottom"], height, selector)

    def assert_seen(self, selector):
        """In sight, and not covered by anything else on the page."""
        self.assert_in_sight(selector)
        self.assertTrue(self.js(
            "const e = document.querySelector(arguments[0]), r = e.getBoundingClientRect();"
            "const hit = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);"
            "return e.contains(hit)", selector), selector + " is covered")

    # ---- the tests ----

    def test_the_example_loads_and_shows_its_radii(self):
        self.assertEqual(self.field_values(), EXAMPLE)
        _, consoles = native_run(f0_of("en", EXAMPLE))
        report = self.report()
        radii = RADIUS_LINES.findall(consoles[0] + consoles[1])
        self.assertGreaterEqual(len(radii), 3)  # tarvek's two, plovina's smallest with its angle
        for line in radii + FACE_WIDTH_LINE.findall(consoles[1]):
            self.assertIn(line, report)
        self.assertIn("smallest curvature for flat-faced followers: rho=36.903424", report)
        self.assertEqual([name for name, _ in self.pictures()], ["lift.svg", "cam.svg"])

    def test_every_file_equals_the_native_programs_files(self):
        for scenario, language, values in DESIGNS:
            with self.subTest(scenario):
                self.set_design(language, values)
                native, consoles = native_run(f0_of(language, values))
                self.assertEqual(sorted(self.offered()), sorted(native))
                for name in native:
                    self.assertEqual(self.download(name), native[name], f"{scenario}: {name}")
                self.assert_pictures_are_the_files(native)
                # The report is the consoles' own lines.
                for line in self.report():
                    self.assertIn(line, consoles[0] + consoles[1])

    def test_random_designs_give_the_native_files(self):
        # The page's C library is not the native one (its sin, cos, pow and number scan are
        # emscripten's): random designs, through the page's programs, against the native files.
        random = __import__("random").Random(20261216)
        for i in range(120):
            values = [f"{random.uniform(0, 90):.{random.randint(0, 3)}f}" for _ in range(4)]
            values += [f"{random.uniform(0, 1):.3f}", f"{random.uniform(0.5, 20):.2f}",
                       f"{random.uniform(0, 3):.4f}", f"{random.uniform(-5, 60):.1f}"]
            f0 = f0_of(random.choice(["en", "de"]), values)
            native, consoles = native_run(f0)
            page = self.js(
                "const r = window.tarvekDesigner.runPrograms({'f0.txt': arguments[0]});"
                "const text = (b) => { let s = '';"
                "  for (let i = 0; i < b.length; i += 8192)"
                "    s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));"
                "  return btoa(s); };"
                "return {files: Object.fromEntries([...r.files].map(([n, b]) => [n, text(b)])),"
                "        console: r.console};", f0)
            with self.subTest(f0=f0):
                self.assertEqual(page["console"], consoles)
                self.assertEqual(sorted(page["files"]), sorted(native))
                for name, content in native.items():
                    self.assertEqual(base64.b64decode(page["files"][name]), content, name)

    def test_a_change_updates_the_pictures_and_the_report(self):
        # The base circle moves only the cam; the height moves both pictures.
        steps = [("RG", "24", {"cam.svg"}), ("H", "7.5", {"lift.svg", "cam.svg"})]
        values = list(EXAMPLE)
        for name, text, changed in steps:
            with self.subTest(name):
                before = dict(self.pictures())
                runs = self.runs()
                self.type_into(name, text)
                values[NAMES.index(name)] = text
                self.assertGreater(self.runs(), runs)
                after = dict(self.pictures())
                self.assertEqual({n for n in after if after[n] != before[n]}, changed)
                native, consoles = native_run(f0_of("en", values))
                self.assertIn(SMALLEST_RADIUS_LINE.search(consoles[1]).group(0),
                              self.report())
                for picture in changed:
                    self.assertEqual(self.download(picture), native[picture])
                self.assert_pictures_are_the_files(native)
        self.assertIn("RG = 24.000", self.picture_text("cam.svg"))

    def test_a_bad_field_is_marked_and_the_last_pictures_stay(self):
        # (scenario, field, text, what the message says); the count of parameters read is
        # taken from native tarvek's own stop message for the same line.
        cases = [
            ("trailing letters", "PHI1", "35x", 'reads "35" and stops at "x"'),
            ("decimal comma", "H0", "0,3", "decimal separator is a point"),
            ("not a number", "RG", "abc", "is not a number"),
            ("empty", "PHI3", "", "is empty"),
            ("sign alone", "v0E", "-", "is not a number"),
        ]
        for scenario, name, text, says in cases:
            with self.subTest(scenario):
                browser.open_page(self.driver, PAGE)
                good = self.pictures()
                good_f1 = self.download("f1.txt")
                self.paste_into(name, text)
                field = self.driver.find_element(By.ID, "p-" + name)
                self.assertIn("bad", field.get_attribute("class"))
                message = self.driver.find_element(By.ID, "m-" + name).text
                self.assertIn(name, message)
                self.assertIn(says, message)
                values = [text if n == name else v for n, v in zip(NAMES, EXAMPLE)]
                _, consoles = native_run(f0_of("en", values))
                read = PARAMETERS_READ.search(consoles[0]).group(1)
                problem = self.driver.find_element(By.ID, "problem").text
                self.assertIn(f"only {read} of 8", problem)
                self.assertEqual(self.pictures(), good)
                self.assertEqual(self.download("f1.txt"), good_f1)
                self.assertTrue(self.driver.find_element(By.ID, "stale").is_displayed())
                # Mending the field runs again and clears the mark.
                self.type_into(name, dict(zip(NAMES, EXAMPLE))[name])
                self.assertNotIn("bad", field.get_attribute("class"))
                self.assertFalse(self.driver.find_element(By.ID, "problem").is_displayed())

    def test_a_whole_line_problem_keeps_the_last_pictures(self):
        # Eight good numbers that the page still does not run: a blank inside a field, and spans
        # beyond what it draws live.
        cases = [("a blank inside a field", "PHI2", "30 1", "PHI2 holds a blank"),
                 ("spans beyond the page", "PHI0", "200000", "the spans total 200110 degrees")]
        for scenario, name, text, says in cases:
            with self.subTest(scenario):
                browser.open_page(self.driver, PAGE)
                good, runs = self.pictures(), self.runs()
                self.paste_into(name, text)
                self.assertIn(says, self.driver.find_element(By.ID, "problem").text)
                self.assertEqual(self.runs(), runs)
                self.assertEqual(self.pictures(), good)

    def test_a_slider_sets_its_field_and_runs(self):
        runs = self.runs()
        self.js("const s = document.getElementById('s-RG'); s.value = '24.5';"
                "s.dispatchEvent(new Event('input', {bubbles: true}));")
        self.assertEqual(self.driver.find_element(By.ID, "p-RG").get_attribute("value"), "24.5")
        self.assertEqual(self.runs(), runs + 1)
        self.assertIn("RG = 24.500", self.picture_text("cam.svg"))
        # Typing moves the slider, as far as its range goes.
        self.type_into("RG", "30")
        self.assertEqual(self.js("return document.getElementById('s-RG').value"), "30")

    def test_a_shared_link_restores_the_design(self):
        values = "25.5 33.7 27.2 41.9 0.25 8.5 0.8 16".split()
        self.set_design("de", values)
        link = self.driver.find_element(By.ID, "share").get_attribute("href")
        browser.wait_for(self.driver, f"return location.href === {link!r}")  # once typing pauses
        self.driver.get("about:blank")
        self.driver.get(link)
        browser.wait_for(self.driver, "return document.body.dataset.ready === '1'")
        self.assertEqual(self.field_values(), values)
        self.assertEqual(Select(self.driver.find_element(By.ID, "language")).first_selected_option
                         .get_attribute("value"), "de")
        native, _ = native_run(f0_of("de", values))
        self.assertEqual(self.download("f2.txt"), native["f2.txt"])

    def test_loading_an_f0_file_fills_the_fields(self):
        # Free text before GERMAN on line 1, tabs and a CR on line 2, a further line ignored.
        text = "Nocken fuer GERMAN Motor\r\n25.5\t33.7  27.2 41.9 0.25 8.5 0.8 16\r\nrest\n"
        native, _ = native_run(text)
        for way in ("file picker", "drop"):
            with self.subTest(way):
                browser.open_page(self.driver, PAGE)
                if way == "file picker":
                    with tempfile.TemporaryDirectory() as d:
                        path = pathlib.Path(d) / "f0.txt"
                        path.write_bytes(text.encode())
                        self.driver.find_element(By.ID, "load").send_keys(str(path))
                        browser.wait_for(self.driver,
                                         "return document.getElementById('p-RG').value === '16'")
                else:
                    self.js("const data = new DataTransfer();"
                            "data.items.add(new File([arguments[0]], 'f0.txt'));"
                            "for (const type of ['dragenter', 'dragover', 'drop'])"
                            "  document.body.dispatchEvent(new DragEvent(type,"
                            "    {dataTransfer: data, bubbles: true, cancelable: true}));", text)
                    browser.wait_for(self.driver,
                                     "return document.getElementById('p-RG').value === '16'")
                self.assertEqual(self.field_values(),
                                 "25.5 33.7 27.2 41.9 0.25 8.5 0.8 16".split())
                self.assertFalse(self.driver.find_element(By.ID, "drop-hint").is_displayed())
                self.assertEqual(self.download("f1.txt"), native["f1.txt"])
                self.assertEqual(self.download("contour.dxf"), native["contour.dxf"])

    def test_warnings_are_marked_and_the_console_opens(self):
        designs = [("undercut cam", "30 35 30 10 0.3 9 0.9 5".split()),
                   ("rise past 180 degrees", "40 60 50 45 0.3 9 0.9 18".split())]
        for scenario, values in designs:
            with self.subTest(scenario):
                self.set_design("en", values)
                native, consoles = native_run(f0_of("en", values))
                warnings = [l for l in consoles[1].splitlines() if WARNING_LINE.match(l)]
                self.assertTrue(warnings)
                shown = self.js("return [...document.querySelectorAll('#report li.warning .line')]"
                                ".map(l => l.textContent)")
                self.assertEqual(shown, warnings)
                self.assertEqual([n for n, _ in self.pictures()],
                                 [n for n in ("lift.svg", "cam.svg") if n in native])
                self.driver.find_element(By.CSS_SELECTOR, "#console-group summary").click()
                console = self.driver.find_element(By.ID, "console").get_attribute("textContent")
                self.assertEqual(console, "$ tarvek\n" + consoles[0] + "\n$ plovina\n" + consoles[1])
                self.driver.find_element(By.CSS_SELECTOR, "#console-group summary").click()

    def test_the_valve_train_group_writes_valvetrain_txt(self):
        self.driver.find_element(By.CSS_SELECTOR, "#valvetrain-group summary").click()
        self.driver.find_element(By.ID, "valvetrain-on").click()
        self.assertIn("valvetrain.txt", self.offered())
        written = self.download("valvetrain.txt").decode()
        self.assertRegex(written, r"(?m)^lash = 0\.2$")
        self.assertRegex(written, r"(?m)^rocker_ratio = 1$")
        # Whatever plovina makes of it, the page offers the same files as the programs on disk.
        native, consoles = native_run(f0_of("en", EXAMPLE), {"valvetrain.txt": written})
        self.assertEqual(sorted(self.offered()), sorted(native))
        for name in native:
            self.assertEqual(self.download(name), native[name], name)
        self.assertEqual(sorted(n for n, _ in self.pictures()),
                         sorted(n for n in native if n.endswith(".svg")))
        self.assert_pictures_are_the_files(native)
        for line in self.report():
            self.assertIn(line, consoles[1] + consoles[0])
        self.assertIn("valvetrain=1",
                      self.driver.find_element(By.ID, "share").get_attribute("href"))

    # ---- the valve-train group ----

    def test_a_bad_valve_train_field_is_marked_on_itself(self):
        # (scenario, language, the fields changed, the field plovina's stop concerns, its text
        # that mends it)
        cases = [
            ("negative lash", "en", {"lash": "-1"}, "lash", "0.2"),
            ("speeds not a list", "en", {"rpm": "3000; 6000"}, "rpm", "3000"),
            ("Poisson ratio beyond 0.5", "en", {"cam_poisson": "0.7"}, "cam_poisson", "0.3"),
            ("a part beside moving_mass", "en", {"valve_mass": "0.05"}, "valve_mass", ""),
            ("inertia without its arm", "en", {"moving_mass": "", "rocker_inertia": "1e-5"},
             "rocker_inertia", ""),
            ("German", "de", {"spring_rate": "viel"}, "spring_rate", "30"),
        ]
        for scenario, language, changes, name, mend in cases:
            with self.subTest(scenario):
                browser.open_page(self.driver, PAGE)
                Select(self.driver.find_element(By.ID, "language")).select_by_value(language)
                self.open_valve_train()
                for field, text in changes.items():
                    self.set_setting(field, text)
                written = self.valvetrain_txt()
                _, consoles = native_run(f0_of(language, EXAMPLE), {"valvetrain.txt": written})
                line, reason = VALVETRAIN_STOP.search(consoles[1]).groups()
                # The line plovina names is the one this field wrote.
                self.assertTrue(written.splitlines()[int(line) - 1].startswith(name + " = "))
                marked = self.js("return [...document.querySelectorAll('#valvetrain input.bad,"
                                 " #valvetrain select.bad, #valvetrain-parts input.bad')]"
                                 ".map(f => f.id)")
                self.assertEqual(marked, ["v-" + name])
                message = self.driver.find_element(By.ID, "m-v-" + name)
                self.assertTrue(message.is_displayed())
                self.assertIn(reason, message.text)
                self.assertIn(name, message.text)
                self.assertNotIn("valvetrain.txt", message.text)
                # Mending the field clears the mark.
                self.set_setting(name, mend)
                self.assertNotIn("bad", self.driver.find_element(By.ID, "v-" + name)
                                 .get_attribute("class"))
                self.assertFalse(message.is_displayed())

    def test_the_component_masses_make_the_moving_mass(self):
        self.open_valve_train()
        parts = {"moving_mass": "", "rocker_ratio": "1.5", "valve_mass": "0.05",
                 "retainer_mass": "0.01", "spring_mass": "0.03", "tappet_mass": "0.04",
                 "pushrod_mass": "0.02", "rocker_inertia": "1e-5", "rocker_valve_arm": "40"}
        for name, text in parts.items():
            self.set_setting(name, text)
        # By hand: 0.05 + 0.01 + 0.03/3 + (0.04 + 0.02)/1.5^2 + 1e-5 kg m^2/(0.040 m)^2
        # = 0.07 + 0.0266667 + 0.00625 kg.
        self.assertIn("effective moving mass 0.102917 kg, spring preload 250.0 N, "
                      "spring rate 30.000 N/mm", self.report())
        written = self.valvetrain_txt()
        for name, text in parts.items():
            if text:
                self.assertRegex(written, rf"(?m)^{name} = {re.escape(text)}$")
        self.assertNotIn("moving_mass", written)
        native, _ = native_run(f0_of("en", EXAMPLE), {"valvetrain.txt": written})
        self.assertEqual(sorted(self.offered()), sorted(native))
        for name in native:
            self.assertEqual(self.download(name), native[name], name)

    def test_loading_and_saving_a_valvetrain_txt(self):
        # Comments, a blank line, a CR, spaces around the names: plovina's own reading.
        text = ("# bucket tappet, in inches\nunit = in\n\n  lash=0.008   # cold\n"
                "moving_mass = 0.107\nspring_preload = 250\nspring_rate = 762\r\n"
                "rpm = 3000, 6000\nlobe_width = 0.47\n")
        given = {"unit": "in", "lash": "0.008", "moving_mass": "0.107", "spring_preload": "250",
                 "spring_rate": "762", "rpm": "3000, 6000", "lobe_width": "0.47"}
        native, _ = native_run(f0_of("en", EXAMPLE), {"valvetrain.txt": text})
        for way in ("file picker", "drop"):
            with self.subTest(way):
                browser.open_page(self.driver, PAGE)
                if way == "file picker":
                    self.load("load-valvetrain", "mine.txt", text)
                else:
                    self.drop("valvetrain.txt", text)
                    browser.wait_for(self.driver,
                                     "return document.getElementById('v-lash').value === '0.008'")
                self.assertTrue(self.driver.find_element(By.ID, "valvetrain-on").is_selected())
                for name, value in given.items():
                    self.assertEqual(self.setting(name), value, name)
                # What the file leaves out is left to plovina's defaults.
                for name in ("allowable_stress", "max_lift_angle", "cam_modulus", "valve_mass"):
                    self.assertEqual(self.setting(name), "", name)
                self.assertEqual(self.field_values(), EXAMPLE)  # f0.txt's fields stay
                self.assertEqual(self.js("return document.querySelector('#p-RG ~ .unit')"
                                         ".textContent"), "in")
                for name in native:
                    if name != "valvetrain.txt":
                        self.assertEqual(self.download(name), native[name], name)
                # Saved, it holds the file's settings in their order, and plovina reads it alike.
                saved = self.valvetrain_txt()
                self.assertEqual(saved, "".join(f"{n} = {v}\n" for n, v in given.items()))
                again, _ = native_run(f0_of("en", EXAMPLE), {"valvetrain.txt": saved})
                self.assertEqual({n: c for n, c in again.items() if n != "valvetrain.txt"},
                                 {n: c for n, c in native.items() if n != "valvetrain.txt"})

    def test_lines_a_loaded_valvetrain_txt_cannot_give_are_named_and_undone(self):
        self.open_valve_train()
        self.set_setting("lash", "0.3")
        before = {n: self.setting(n) for n in ("unit", "lash", "rpm", "moving_mass")}
        text = "lash = 0.25\nwidth = 12\nlash = 0.3\nunit = cm\nrpm 5000\nrpm = 5000\n"
        self.load("load-valvetrain", "valvetrain.txt", text)
        loaded = self.driver.find_element(By.ID, "loaded")
        self.assert_seen("#undo-load")
        for says in ("line 2 gives width, which plovina does not know",
                     "line 3 gives lash a second time", 'line 4 gives unit as "cm"',
                     "line 5 is not of the form name = value"):
            self.assertIn(says, loaded.text)
        self.assertEqual((self.setting("lash"), self.setting("rpm"), self.setting("moving_mass")),
                         ("0.25", "5000", ""))
        self.driver.find_element(By.ID, "undo-load").click()
        self.assertEqual({n: self.setting(n) for n in before}, before)
        self.assertFalse(loaded.is_displayed())

    def test_switching_the_unit_converts_every_length(self):
        self.open_valve_train()
        mm_float = float(FLOAT_SPEED.search("\n".join(self.report())).group(1))
        unit = Select(self.driver.find_element(By.ID, "v-unit"))
        unit.select_by_value("in")
        self.assertEqual(dict(zip(NAMES, self.field_values())),
                         dict(zip(NAMES, EXAMPLE), **EXAMPLE_IN_INCHES))
        for name, value in VALVETRAIN_IN_INCHES.items():
            self.assertEqual(self.setting(name), value, name)
        for name, value in (("moving_mass", "0.107"), ("spring_preload", "250"),
                            ("rpm", "3000, 6000"), ("cam_modulus", "210000")):  # no length in them
            self.assertEqual(self.setting(name), value, name)
        units = self.js("return Object.fromEntries([...document.querySelectorAll("
                        "'.parameter, .setting')].map(r => [r.querySelector('label').textContent,"
                        " r.querySelector('.unit').textContent]))")
        self.assertEqual((units["H"], units["v0E"], units["PHI1"], units["lash"],
                          units["spring_rate"], units["moving_mass"]),
                         ("in", "in/rad", "deg", "in", "N/in", "kg"))
        # The same valve train in other figures: the report speaks in inches, the float speed
        # stays that of the millimetre design.
        report = "\n".join(self.report())
        self.assertIn("valve-train analysis (valvetrain.txt, lengths in in):", report)
        self.assertAlmostEqual(float(FLOAT_SPEED.search(report).group(1)), mm_float, delta=1)
        values = [dict(EXAMPLE_IN_INCHES).get(n, v) for n, v in zip(NAMES, EXAMPLE)]
        native, _ = native_run(f0_of("en", values), {"valvetrain.txt": self.valvetrain_txt()})
        for name in native:
            self.assertEqual(self.download(name), native[name], name)
        # Back: the figures the designer gave, and a figure changed in inches converted.
        self.set_setting("lash", "0.01")
        unit.select_by_value("mm")
        self.assertEqual(self.field_values(), EXAMPLE)
        self.assertEqual((self.setting("lash"), self.setting("spring_rate"),
                          self.setting("lobe_width")), ("0.254", "30", "12"))

    def test_a_wrong_file_loaded_as_f0_txt_can_be_undone(self):
        values = "25.5 33.7 27.2 41.9 0.25 8.5 0.8 16".split()
        self.set_design("de", values)
        good = self.pictures()
        self.load("load", "valvetrain.txt", "lash = 0.2\nmoving_mass = 0.107\n")
        self.assertNotEqual(self.field_values(), values)
        self.assertIn("reads only 0 of its 8 parameters",
                      self.driver.find_element(By.ID, "loaded").text)
        self.assert_seen("#undo-load")
        self.assertTrue(self.driver.find_element(By.ID, "problem").is_displayed())
        self.driver.find_element(By.ID, "undo-load").click()
        self.assertEqual(self.field_values(), values)
        self.assertEqual(Select(self.driver.find_element(By.ID, "language")).first_selected_option
                         .get_attribute("value"), "de")
        self.assertFalse(self.driver.find_element(By.ID, "problem").is_displayed())
        self.assertFalse(self.driver.find_element(By.ID, "loaded").is_displayed())
        self.assertEqual(self.pictures(), good)

    # ---- the layout ----

    def test_on_a_wide_screen_the_pictures_come_first_and_stay_in_sight(self):
        with self.screen(1400, 1000):
            self.open_valve_train()
            names = [n for n, _ in self.pictures()]
            self.assertEqual(names, ["lift.svg", "cam.svg", "dynamics.svg"])
            # The fields furthest down, each in sight and changed: the last setting, and the last
            # component mass once they are unfolded.
            for last in ("tappet_poisson", "rocker_valve_arm"):
                with self.subTest(last):
                    if last == "rocker_valve_arm":
                        self.driver.find_element(By.CSS_SELECTOR, "#parts-group summary").click()
                    field = self.driver.find_element(By.ID, "v-" + last)
                    self.js("arguments[0].scrollIntoView({block: 'nearest'})", field)
                    field.send_keys("1")
                    self.assert_seen("#v-" + last)
                    for name in names:
                        self.assert_seen(f"#pictures figure[data-name='{name}']")
                    self.assert_seen("#summary")
                    pictures = self.rect("#pictures")
                    report = self.rect("#report")
                    self.assertTrue(report["top"] >= pictures["bottom"] or
                                    report["left"] >= pictures["right"])

    def test_on_a_narrow_screen_a_picture_opens_full_size(self):
        with self.screen(400, 900):
            self.open_valve_train()
            native, _ = native_run(f0_of("en", EXAMPLE), {"valvetrain.txt": self.valvetrain_txt()})
            for name in ("lift.svg", "dynamics.svg"):
                with self.subTest(name):
                    figure = f"#pictures figure[data-name='{name}']"
                    self.assertLess(self.rect(figure)["right"] - self.rect(figure)["left"], 400)
                    self.driver.find_element(By.CSS_SELECTOR, figure).click()
                    self.assertTrue(self.driver.find_element(By.ID, "viewer").is_displayed())
                    drawn = re.search(rb'<svg[^>]* width="(\d+)" height="(\d+)"', native[name])
                    size = self.js("const r = document.querySelector('#viewer svg')"
                                   ".getBoundingClientRect(); return [r.width, r.height]")
                    self.assertEqual(size, [int(drawn.group(1)), int(drawn.group(2))])
                    self.assertTrue(self.js(
                        "const file = new DOMParser().parseFromString(arguments[0], 'image/svg+xml');"
                        "const s = new XMLSerializer(); const shown = document.querySelector("
                        "'#viewer svg').cloneNode(true); shown.removeAttribute('style');"
                        "return s.serializeToString(shown) === s.serializeToString("
                        "file.documentElement)", native[name].decode()))
                    self.driver.find_element(By.ID, "viewer-close").click()
                    self.assertFalse(self.driver.find_element(By.ID, "viewer").is_displayed())

    def test_on_a_narrow_screen_the_figures_stay_beside_the_field_changed(self):
        with self.screen(400, 900):
            self.open_valve_train()
            values = list(EXAMPLE)
            settings = {}
            for name, text in (("RG", "21"), ("PHI1", "40"), ("spring_rate", "24")):
                with self.subTest(name):
                    field = self.driver.find_element(By.ID, ("p-" if name in NAMES else "v-") + name)
                    self.js("arguments[0].scrollIntoView({block: 'center'})", field)
                    field.send_keys(Keys.CONTROL, "a")
                    field.send_keys(text)
                    if name in NAMES:
                        values[NAMES.index(name)] = text
                    else:
                        settings[name] = text
                    self.assert_seen("#" + field.get_attribute("id"))
                    self.assert_seen("#summary")
                    _, consoles = native_run(f0_of("en", values),
                                             {"valvetrain.txt": self.valvetrain_txt()})
                    shown = self.summary()
                    middle = float(values[0]) + float(values[1]) / 2
                    self.assertEqual(shown["radius_middle"][1], "rho=%s at phi=%g" % (
                        TARVEK_MIDDLE.search(consoles[0]).group(1), middle))
                    self.assertEqual(shown["smallest_radius"][1], "rho=%s at phi=%s" %
                                     PLOVINA_SMALLEST.search(consoles[1]).groups())
                    self.assertEqual(shown["separation_speed"][1],
                                     "from %s rpm" % FLOAT_SPEED.search(consoles[1]).group(1))

    # ---- the two "smallest curvature" figures ----

    def test_each_smallest_curvature_figure_says_whose_it_is(self):
        # A long 1st division: its flattest point lies far from its middle, where tarvek takes its
        # figure (phi = 30 + 200/2 = 130).
        values = "30 200 30 45 0.3 9 0.9 18".split()
        for language in ("en", "de"):
            with self.subTest(language):
                self.set_design(language, values)
                _, consoles = native_run(f0_of(language, values))
                tarvek_line = TARVEK_MIDDLE.search(consoles[0]).group(0)
                largest = PLOVINA_LARGEST.search(consoles[1])
                smallest = PLOVINA_SMALLEST.search(consoles[1])
                self.assertIn(tarvek_line, self.report("tarvek"))
                self.assertNotIn(tarvek_line, self.report("plovina"))
                self.assertIn(largest.group(0), self.report("plovina"))
                self.assertIn(smallest.group(0), self.report("plovina"))
                meaning = self.meaning(tarvek_line)
                for says in ("tarvek's figure", "lift law at one point",
                             "middle of the 1st main division (phi=130)"):
                    self.assertIn(says, meaning)
                for line in (largest.group(0), smallest.group(0)):
                    self.assertIn("plovina's figure, scanned over every whole degree",
                                  self.meaning(line))
                self.assertIn("flattest", self.meaning(largest.group(0)))
                self.assertIn("sharpest", self.meaning(smallest.group(0)))
                headings = self.js("return [...document.querySelectorAll('#report h3')]"
                                   ".map(h => h.textContent)")
                self.assertEqual([h.split()[0] for h in headings], ["tarvek", "plovina"])
                shown = self.summary()
                self.assertEqual(shown["radius_middle"], (
                    "tarvek, middle", "rho=%s at phi=130" % TARVEK_MIDDLE.search(
                        consoles[0]).group(1)))
                self.assertEqual(shown["largest_radius"],
                                 ("plovina, flattest", "rho=%s at phi=%s" % largest.groups()))


if __name__ == "__main__":
    unittest.main(verbosity=2)
