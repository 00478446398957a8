"""Headless Chromium for the designer page's tests, benchmark and screenshot.

The browser is started with no network use of its own (no background services, no updates, no
sync), from a fresh profile that is removed afterwards, and downloads into a directory of ours."""
import contextlib
import os
import pathlib
import shutil
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

CHROMIUM = os.environ.get("CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("CHROMEDRIVER", "/usr/bin/chromedriver")
FLAGS = [
    "--headless=new",
    "--no-sandbox",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-default-apps",
    "--disable-extensions",
    "--disable-features=Translate,OptimizationHints,MediaRouter",
    "--metrics-recording-only",
    "--no-default-browser-check",
    "--window-size=1400,1000",
]


@contextlib.contextmanager
def chromium():
    """Yields (driver, download_directory)."""
    work = pathlib.Path(tempfile.mkdtemp(prefix="designer-browser-"))
    downloads = work / "downloads"
    downloads.mkdir()
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in FLAGS:
        options.add_argument(flag)
    options.add_argument(f"--user-data-dir={work / 'profile'}")
    options.add_experimental_option("prefs", {
        "download.default_directory": str(downloads),
        "download.prompt_for_download": False,
        "safebrowsing.enabled": False,
    })
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    try:
        driver.set_script_timeout(60)
        yield driver, downloads
    finally:
        driver.quit()
        shutil.rmtree(work, ignore_errors=True)


def open_page(driver, page, fragment=""):
    """Opens the page from disk and waits until the programs have run once."""
    driver.get(pathlib.Path(page).resolve().as_uri() + fragment)
    wait_for(driver, "return document.body.dataset.ready === '1'")


def wait_for(driver, script, timeout=30):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if driver.execute_script(script):
            return
        time.sleep(0.02)
    raise TimeoutError(script)
