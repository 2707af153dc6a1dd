#!/usr/bin/env python3
"""Arvent's start to its first painted main window, under Xvfb, and the peak
memory of its process with a given database.

usage: bench/arvent_start.py BUILD_BIN_DIR [RECORDS] [RUNS]

Starts Xvfb once, then Arvent RUNS times on a fresh data folder holding a
generated database of RECORDS records (0: the shipped database). Arvent
prints its monotonic clock at the first paint when VELMORA_REPORT_FIRST_PAINT
is set; the time is measured from just before the process is started.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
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
    times, peaks, renderers = [], [], []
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
            painted = None
            for line in proc.stdout:
                if line.startswith("first-paint "):
                    painted = int(line.split()[1]) / 1000.0
                    break
            if painted is not None:
                times.append((painted - start) * 1000.0)
            time.sleep(3)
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
    print("Arvent process peak (VmHWM), MB: " + ", ".join(f"{p:.0f}" for p in peaks))
    print("browser helper processes resident, MB: " + ", ".join(f"{p:.0f}" for p in renderers))


if __name__ == "__main__":
    main()
