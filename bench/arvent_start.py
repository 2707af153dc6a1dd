#!/usr/bin/env python3
"""Arvent's start to its first painted main window, under Xvfb, and the peak
memory of its process with a given database.

usage: bench/arvent_start.py BUILD_BIN_DIR [RECORDS] [RUNS]

Starts Xvfb once, then Arvent RUNS times on a fresh data folder holding a
generated database of RECORDS records (0: the shipped database). Arvent
prints its monotonic clock at the first paint when VELMORA_REPORT_FIRST_PAINT
is set, and again when its start page has loaded; the times are measured from
just before the process is started.
"""
import os
import queue
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time


def generate(path, records):
    words = ["web", "link", "free", "best", "site", "seo", "top", "net", "hub", "world", "global", "info",
             "guide", "search", "portal", "index", "list", "online", "business", "local", "directory"]
    rnd = random.Random(20260101)
    with open(path, "wb") as f:
        f.write(b"TITLE|URL|SUBMIT_FORM|PAGE_RANK|LANGUAGE|DIRTYPE|REQUIRESREGISTRATION\r\n")
        for i in range(records):
            title = " ".join(rnd.choice(words) for _ in range(rnd.randint(8, 19))).capitalize() + f" {i}"
            host = f"www.{rnd.choice(words)}{rnd.choice(words)}{i}.com"
            line = (f"{title}|https://{host}|https://{host}/{rnd.choice(words)}/submit.php?c={rnd.randint(0, 499)}"
                    f"|{rnd.randint(0, 10)}|{rnd.choice(['English', 'German', 'French', 'Romanian'])}"
                    f"|{rnd.choice(['free', 'free', 'paid'])}|{rnd.choice(['0', '1'])}\r\n")
            f.write(line.encode("cp1252"))


def status_kb(pid, key):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(key):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def children(pid):
    out = subprocess.run(["ps", "-o", "pid=", "--ppid", str(pid)], capture_output=True, text=True).stdout
    pids = [int(p) for p in out.split()]
    return pids + [c for p in pids for c in children(p)]


def read(lines, clocks, until):
    """Takes one "EVENT MILLISECONDS" line, if one comes before `until`."""
    try:
        line = lines.get(timeout=max(0.01, until - time.monotonic()))
    except queue.Empty:
        return
    parts = line.split()
    if len(parts) == 2 and parts[1].isdigit():
        clocks.setdefault(parts[0], int(parts[1]))


def main():
    bindir = os.path.abspath(sys.argv[1])
    records = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    display = ":77"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists("/tmp/.X11-unix/X77"):
            break
        time.sleep(0.05)
    times, pages, peaks, renderers = [], [], [], []
    try:
        for _ in range(runs):
            data = tempfile.mkdtemp()
            os.makedirs(os.path.join(data, "Velmora", "db"))
            if records:
                generate(os.path.join(data, "Velmora", "db", "Arvent.csv"), records)
            env = dict(os.environ, DISPLAY=display, XDG_DATA_HOME=data, VELMORA_REPORT_FIRST_PAINT="1",
                       QTWEBENGINE_DISABLE_SANDBOX="1")
            env.pop("QT_QPA_PLATFORM", None)
            start = time.monotonic()
            proc = subprocess.Popen([os.path.join(bindir, "Arvent")], env=env, stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL, text=True)
            # Lines of the process, read beside the timing.
            lines = queue.Queue()
            threading.Thread(target=lambda out=proc.stdout: [lines.put(l) for l in out], daemon=True).start()
            clocks = {}
            deadline = time.monotonic() + 60
            while "first-paint" not in clocks and time.monotonic() < deadline:
                read(lines, clocks, deadline)
            # The start page follows the first paint; a build without one prints nothing.
            settled = time.monotonic() + 3
            while "start-page" not in clocks and time.monotonic() < settled:
                read(lines, clocks, settled)
            if "first-paint" in clocks:
                times.append(clocks["first-paint"] - start * 1000.0)
            if "start-page" in clocks:
                pages.append(clocks["start-page"] - start * 1000.0)
            time.sleep(max(0.0, settled - time.monotonic()))
            peaks.append(status_kb(proc.pid, "VmHWM:") / 1024.0)
            renderers.append(sum(status_kb(c, "VmRSS:") for c in children(proc.pid)) / 1024.0)
            proc.terminate()
            proc.wait(10)
            shutil.rmtree(data, ignore_errors=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
    print(f"records {records}, runs {runs}")
    print("start to first paint, ms: " + ", ".join(f"{t:.0f}" for t in times)
          + (f"  (median {sorted(times)[len(times) // 2]:.0f})" if times else ""))
    if pages:
        print("start to start page loaded, ms: " + ", ".join(f"{t:.0f}" for t in pages)
              + f"  (median {sorted(pages)[len(pages) // 2]:.0f})")
    print("Arvent process peak (VmHWM), MB: " + ", ".join(f"{p:.0f}" for p in peaks))
    print("browser helper processes resident, MB: " + ", ".join(f"{p:.0f}" for p in renderers))


if __name__ == "__main__":
    main()
