#!/usr/bin/env python3
"""Pictures of the real program for the README (make screenshots).

Starts build/bin/cuisun on a display of its own (Xvfb) with a fresh home and data
folder, so it starts its demo service and shows demo draws, and drives it through
build/lib/libcuisun_screenshot_driver.so (LD_PRELOAD): the main window, the
ranked-plans page, the five- and three-star windows with a result and the analysis
window's distribution chart with its trend lines and its picture export under way, and a backtest of the three-star conditions with a
condition search and a rolling walk-forward from them. Each is saved as the screen shows
it into docs/images/ (or OUT_DIR).

usage: tools/screenshots.py [BUILD_DIR] [--out OUT_DIR] [--screen WxH]
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SHOTS = ["main-window", "plans", "five-star", "three-star", "backtest", "search", "rolling", "analysis-trend",
         "analysis-export"]


def main():
    parser = argparse.ArgumentParser(description="Screenshots of the real program for the README.")
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "docs", "images"))
    parser.add_argument("--screen", default="1600x1000")
    options = parser.parse_args()
    binary = os.path.abspath(os.path.join(options.build, "bin", "cuisun"))
    driver = os.path.abspath(os.path.join(options.build, "lib", "libcuisun_screenshot_driver.so"))
    for needed in (binary, driver):
        if not os.path.exists(needed):
            print(f"{needed} is missing: build the targets cuisun, cuisun-demo-service and cuisun_screenshot_driver")
            return 2
    if not shutil.which("Xvfb"):
        print("Xvfb is missing (apt-get install xvfb)")
        return 2
    out = os.path.abspath(options.out)
    os.makedirs(out, exist_ok=True)

    home = tempfile.mkdtemp(prefix="cuisun-shots-")
    os.chmod(home, 0o700)
    done = os.path.join(home, "driver.log")
    display = ":%d" % (70 + os.getpid() % 19)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", options.screen + "x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=display, HOME=home, XDG_RUNTIME_DIR=home,
               XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_DATA_HOME=os.path.join(home, "data"),
               LD_PRELOAD=driver, CUISUN_SHOTS_DIR=out, CUISUN_SHOTS_DONE=done, LANG="C.UTF-8")
    for name in ("QT_QPA_PLATFORM", "CUISUN_NO_WEBENGINE", "CUISUN_DATA_DIR", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    if os.geteuid() == 0:
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    proc = None
    lines = []
    try:
        time.sleep(1)
        proc = subprocess.Popen([binary, "--data-dir", os.path.join(home, "data-dir")], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 400
        while time.time() < deadline and proc.poll() is None:
            try:
                with open(done) as f:
                    lines = f.read().splitlines()
            except OSError:
                pass
            if "done" in lines:
                break
            time.sleep(0.5)
    finally:
        if proc and proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(15)
            except subprocess.TimeoutExpired:
                proc.kill()
        xvfb.terminate()
        shutil.rmtree(home, ignore_errors=True)
    for line in lines:
        if line != "done":
            print(line)
    missing = [s for s in SHOTS if not os.path.exists(os.path.join(out, s + ".png"))]
    if "done" not in lines or missing:
        print("the program was not driven to the end" + (f"; missing: {', '.join(missing)}" if missing else ""))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
