#!/usr/bin/env python3
"""`vlm db check` against Python's csv module, as whole processes on one file.

usage: python3 ../bench/vlm_db_check.py BIN_DIR [RECORDS] [RUNS]

Generates RECORDS records (default 100,000) with BIN_DIR/directory_gen, then
runs `vlm db check FILE` and `python3 python_csv_load.py FILE 1` alternately,
RUNS times each (default 10) after one warm-up each, and prints the median
wall time of each process and their ratio.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def timed(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return (time.perf_counter() - start) * 1000


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    records = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "Arvent.csv")
        subprocess.run([os.path.join(bin_dir, "directory_gen"), path, str(records)], check=True)
        vlm = [os.path.join(bin_dir, "vlm"), "db", "check", path]
        python = [sys.executable, os.path.join(HERE, "python_csv_load.py"), path, "1"]
        timed(vlm)
        timed(python)
        vlm_ms, python_ms = [], []
        for _ in range(runs):
            vlm_ms.append(timed(vlm))
            python_ms.append(timed(python))
    v, p = statistics.median(vlm_ms), statistics.median(python_ms)
    print(f"records {records}, {runs} runs each")
    print(f"vlm db check   median {v:.1f} ms  (min {min(vlm_ms):.1f}, max {max(vlm_ms):.1f})")
    print(f"python csv     median {p:.1f} ms  (min {min(python_ms):.1f}, max {max(python_ms):.1f})")
    print(f"python / vlm   {p / v:.1f}x")


if __name__ == "__main__":
    main()
