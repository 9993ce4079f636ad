#!/usr/bin/env python3
"""Resident memory of the whole program: cuisun, its demo service and its web-engine
helpers, with the main window and the home page shown.

Starts the program on a display of its own (Xvfb) with a fresh home and a data file made
by a first start,
waits until the process tree settles, and prints the summed resident memory (RSS) and
proportional memory (PSS) of every process in it. The baseline of the same run is the
program with the web engine switched off (CUISUN_NO_WEBENGINE=1).

usage: bench/memory_tree.py [BUILD_DIR] [--settle SECONDS]
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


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


def measure(binary, env, settle, data):
    home = tempfile.mkdtemp(prefix="cuisun-mem-")
    run_env = dict(env, HOME=home, XDG_RUNTIME_DIR=home, XDG_CONFIG_HOME=os.path.join(home, "config"))
    os.chmod(home, 0o700)
    proc = subprocess.Popen([binary, "--data-dir", data], env=run_env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    best = None
    try:
        deadline = time.time() + settle
        while time.time() < deadline and proc.poll() is None:
            time.sleep(1)
            pids = tree(proc.pid)
            per = [(p, name(p)) + memory_kb(p) for p in pids]
            total = sum(r for _, _, r, _ in per)
            best = (total, sum(s for _, _, _, s in per), per)
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
        shutil.rmtree(home, ignore_errors=True)
    return best


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    build = args[0] if args else "build"
    settle = 25
    if "--settle" in sys.argv:
        settle = int(sys.argv[sys.argv.index("--settle") + 1])
    binary = os.path.join(build, "bin", "cuisun")
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    xvfb = None
    if shutil.which("Xvfb"):
        display = ":%d" % (90 + os.getpid() % 9)
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        env["DISPLAY"] = display
    else:
        env["QT_QPA_PLATFORM"] = "offscreen"
    data = tempfile.mkdtemp(prefix="cuisun-mem-data-")
    try:
        # A first start makes the data file; the measured starts open it as users do.
        measure(binary, dict(env, CUISUN_NO_WEBENGINE="1"), 10, data)
        base = measure(binary, dict(env, CUISUN_NO_WEBENGINE="1"), settle, data)
        full = measure(binary, env, settle, data)
    finally:
        if xvfb:
            xvfb.terminate()
        shutil.rmtree(data, ignore_errors=True)
    for label, m in (("without web engine (baseline)", base), ("with home page", full)):
        if not m:
            print(f"{label}: the program did not start")
            continue
        total, pss, per = m
        print(f"{label}: RSS {total / 1024:.0f} MB, PSS {pss / 1024:.0f} MB over {len(per)} processes")
        for pid, n, r, s in per:
            print(f"    {n:<24} RSS {r / 1024:7.1f} MB  PSS {s / 1024:7.1f} MB")
    if full and full[0] / 1024 >= 250:
        print("whole tree over 250 MB")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
