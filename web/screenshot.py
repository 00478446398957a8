#!/usr/bin/python3
"""Draws docs/designer.png: the designer page with the example, in headless Chromium.

  web/screenshot.py PAGE OUTPUT.png
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "tests"))
import browser  # noqa: E402


def main():
    page, output = sys.argv[1], sys.argv[2]
    with browser.chromium() as (driver, _):
        driver.set_window_size(1400, 900)
        browser.open_page(driver, page)
        # The page's own size, so that nothing is cut off and nothing is empty below.
        height = driver.execute_script("return document.documentElement.scrollHeight")
        driver.set_window_size(1400, height + (900 - driver.execute_script(
            "return window.innerHeight")))
        browser.wait_for(driver, "return document.body.dataset.ready === '1'")
        driver.save_screenshot(output)
    print(f"wrote {output}")


if __name__ == "__main__":
    main()
