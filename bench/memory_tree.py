#!/usr/bin/env python3
"""Resident memory of the whole program: cuisun, its demo service and its web-engine
helpers, in the states a user reaches.

Starts the program on a display of its own (Xvfb, 1280 x 1024 unless told) with a fresh
home and a data file made by a first start, and prints the summed resident memory (RSS) and proportional memory
(PSS) of every process in its tree once the tree has settled, for:

  without web engine   CUISUN_NO_WEBENGINE=1, the main window only (reference)
  home page            the main window with the service's home page (the baseline)
  all windows          the same, then every navigation window of the main window opened
  generation           the same, then three five-star generations of all 100 000 numbers
  floor                build/bin/memory_floor: one web view with the same engine settings showing
                       the same home page, beside a table of 1 000 draws, with the demo service
                       it reads from (the floor any such program stands on)

The last two are driven through build/lib/libcuisun_memory_driver.so (LD_PRELOAD), which
presses the buttons of the real program. Every figure is printed beside the home page of
the same run and as a ratio to the floor; the run fails when a state of the full program
reaches 235 MB.

usage: bench/memory_tree.py [BUILD_DIR] [--settle SECONDS] [--screen WxH] [--only NAME,NAME]
       names: plain, home, windows, generate, floor
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

BUDGET_MB = 235


def children(pid):
    out = []
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/children") as f:
                out += [int(c) for c in f.read().split()]
    except OSError:
        pass
    return out


def tree(pid):
    seen, todo = [], [pid]
    while todo:
        p = todo.pop()
        if p in seen:
            continue
        seen.append(p)
        todo += children(p)
    return seen


def memory_kb(pid):
    rss = pss = 0
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Rss:"):
                    rss = int(line.split()[1])
                elif line.startswith("Pss:"):
                    pss = int(line.split()[1])
    except OSError:
        pass
    return rss, pss


def name(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return "?"


def sample(pid):
    per = [(p, name(p)) + memory_kb(p) for p in tree(pid)]
    return sum(r for _, _, r, _ in per), sum(s for _, _, _, s in per), per


def wait_done(proc, path, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline and proc.poll() is None:
        try:
            with open(path) as f:
                lines = f.read().splitlines()
            if "done" in lines:
                return lines[:-1]
        except OSError:
            pass
        time.sleep(0.5)
    return None


def measure(binary, env, settle, data, drive=None, driver=None):
    """The settled sample (last of `settle` seconds) and the peak RSS seen, or None."""
    home = tempfile.mkdtemp(prefix="cuisun-mem-")
    run_env = dict(env, HOME=home, XDG_RUNTIME_DIR=home, XDG_CONFIG_HOME=os.path.join(home, "config"))
    os.chmod(home, 0o700)
    done = os.path.join(home, "driver.log")
    if drive:
        run_env.update(LD_PRELOAD=driver, CUISUN_MEMORY_DRIVE=drive, CUISUN_MEMORY_DONE=done)
    proc = subprocess.Popen([binary, "--data-dir", data], env=run_env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    last, peak, notes = None, 0, []
    try:
        if drive:
            notes = wait_done(proc, done, 180)
            if notes is None:
                return None
        deadline = time.time() + settle
        while time.time() < deadline and proc.poll() is None:
            time.sleep(1)
            last = sample(proc.pid)
            peak = max(peak, last[0])
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
        shutil.rmtree(home, ignore_errors=True)
    return (last, peak, notes) if last else None


def measure_floor(build, env, settle):
    """The floor's settled sample beside its own demo service, or None."""
    floor = os.path.join(build, "bin", "memory_floor")
    service = os.path.join(build, "bin", "cuisun-demo-service")
    if not os.path.exists(floor):
        return None
    home = tempfile.mkdtemp(prefix="cuisun-mem-floor-")
    os.chmod(home, 0o700)
    run_env = dict(env, HOME=home, XDG_RUNTIME_DIR=home, XDG_CONFIG_HOME=os.path.join(home, "config"))
    demo = subprocess.Popen([service, "--port", "0"], env=run_env, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    proc, last, peak = None, None, 0
    try:
        main_url = None
        for line in demo.stdout:
            line = line.strip()
            if line.startswith("main "):
                main_url = line.split(" ", 1)[1]
            if line == "ready":
                break
        if not main_url:
            return None
        proc = subprocess.Popen([floor, main_url + "/pc/index.asp?ver=0.1.0"], env=run_env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + settle
        while time.time() < deadline and proc.poll() is None:
            time.sleep(1)
            a, b = sample(proc.pid), sample(demo.pid)
            last = (a[0] + b[0], a[1] + b[1], a[2] + b[2])
            peak = max(peak, last[0])
    finally:
        for p in (proc, demo):
            if p:
                p.terminate()
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(home, ignore_errors=True)
    return (last, peak, []) if last else None


def main():
    parser = argparse.ArgumentParser(description="Resident memory of the program's process tree.")
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--settle", type=int, default=25, help="seconds to settle before the figure is taken")
    parser.add_argument("--screen", default="1280x1024", help="size of the virtual display")
    parser.add_argument("--only", default="", help="states to measure besides the home page")
    options = parser.parse_args()
    build, settle = options.build, options.settle
    only = set(options.only.split(",")) if options.only else None
    binary = os.path.join(build, "bin", "cuisun")
    driver = os.path.abspath(os.path.join(build, "lib", "libcuisun_memory_driver.so"))
    if not os.path.exists(driver):
        print(f"{driver} is missing: build the target cuisun_memory_driver")
        return 2
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("CUISUN_NO_WEBENGINE", None)
    xvfb = None
    if shutil.which("Xvfb"):
        display = ":%d" % (90 + os.getpid() % 9)
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", options.screen + "x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        env["DISPLAY"] = display
    else:
        env["QT_QPA_PLATFORM"] = "offscreen"
    plain_env = dict(env, CUISUN_NO_WEBENGINE="1")
    scenarios = [
        ("plain", "without web engine", plain_env, None),
        ("home", "home page (baseline)", env, None),
        ("windows", "all ten navigation windows open", env, "windows"),
        ("generate", "windows open, three five-star generations of 100 000 numbers", env, "generate"),
    ]
    data = tempfile.mkdtemp(prefix="cuisun-mem-data-")
    results = {}
    try:
        # A first start makes the data file; the measured starts open it as users do.
        measure(binary, plain_env, 10, data)
        for key, label, run_env, drive in scenarios:
            if only and key not in only and key != "home":
                continue
            results[key] = measure(binary, run_env, settle, data, drive, driver)
        results["floor"] = measure_floor(build, env, settle)
    finally:
        if xvfb:
            xvfb.terminate()
        shutil.rmtree(data, ignore_errors=True)

    home = results.get("home")
    home_mb = home[0][0] / 1024 if home else None
    floor = results.get("floor")
    floor_mb = floor[0][0] / 1024 if floor else None
    over = False
    for key, label, _, _ in scenarios + [("floor", "floor (one web view and 1 000 draws)", None, None)]:
        if key not in results:
            continue
        m = results[key]
        if not m:
            print(f"{label}: the program did not start or was not driven to the end")
            over = True
            continue
        (total, pss, per), peak, notes = m
        mb = total / 1024
        beside = f" ({mb - home_mb:+.0f} MB beside the home page)" if home_mb and key not in ("home", "floor") else ""
        if floor_mb and key != "floor":
            beside += f", {mb / floor_mb:.2f}x the floor"
        print(f"{label}: RSS {mb:.0f} MB{beside}, PSS {pss / 1024:.0f} MB over {len(per)} processes,"
              f" peak RSS {peak / 1024:.0f} MB")
        for note in notes:
            print(f"    {note}")
        for pid, n, r, s in per:
            print(f"    {n:<24} RSS {r / 1024:7.1f} MB  PSS {s / 1024:7.1f} MB")
        if key not in ("plain", "floor") and mb >= BUDGET_MB:
            print(f"    over {BUDGET_MB} MB")
            over = True
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
