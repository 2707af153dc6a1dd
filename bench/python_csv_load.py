#!/usr/bin/env python3
"""Loads a directory database with Python's csv module, for comparison.

Prints the best of several runs in milliseconds: "load MS" (every row read into
lists) and "load+scan MS" (the same plus one pass over the title column).
"""
import csv
import sys
import time


def load(path):
    with open(path, newline="", encoding="cp1252", errors="replace") as f:
        rows = list(csv.reader(f, delimiter="|"))
    return rows[0], rows[1:]


def main():
    path = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    best_load = best_scan = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        header, rows = load(path)
        loaded = time.perf_counter()
        title = header.index("TITLE")
        total = sum(len(r[title]) for r in rows if len(r) > title)
        done = time.perf_counter()
        best_load = min(best_load, loaded - start)
        best_scan = min(best_scan, done - start)
    print(f"records {len(rows)} titlechars {total}")
    print(f"load {best_load * 1000:.1f}")
    print(f"load+scan {best_scan * 1000:.1f}")


if __name__ == "__main__":
    main()
