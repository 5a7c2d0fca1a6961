#!/usr/bin/env python3
"""What running several analyses at once costs this machine, with no server in between: the
folder review bench over a folder, one copy alone and COPIES copies side by side, taking turns
RUNS times, and the processor time each copy took (user and system, the median over the runs).

    bench/parallel_cost.py FOLDER_REVIEW_BENCH FOLDER EXTENSION [--copies 8] [--runs 3] [--passes 1]

Eight processes that do the same work as one each take longer on most machines: they share the
last-level cache, the memory bus and, on a virtual machine, whatever the host gives them. The
ratio printed is that share of the cost alone, the part of a server's eight-worker processor
time over one worker's that the server's own design cannot remove. Read it beside the server
rounds of the same run (bench/server_rounds_beside_lizard.sh prints both).
"""
import argparse
import os
import statistics
import subprocess
import time


def copies_at_once(bench, folder, extension, copies, passes):
    """Runs `copies` copies at once; the processor seconds of each, and the wall time of all."""
    start = time.perf_counter()
    running = []
    for _ in range(copies):
        running.append(subprocess.Popen([bench, folder, extension, str(passes)], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL))
    seconds = []
    for proc in running:
        # wait4 gives each child's own usage, not the sum of all reaped so far.
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        if proc.returncode != 0:
            raise RuntimeError(f"{bench} ended with {proc.returncode}")
        seconds.append(usage.ru_utime + usage.ru_stime)
    return seconds, time.perf_counter() - start


def main():
    p = argparse.ArgumentParser()
    p.add_argument("bench")
    p.add_argument("folder")
    p.add_argument("extension")
    p.add_argument("--copies", type=int, default=8)
    p.add_argument("--runs", type=int, default=3)
    p.add_argument("--passes", type=int, default=1)
    a = p.parse_args()
    extension = a.extension if a.extension.startswith(".") else "." + a.extension
    alone, together, walls = [], [], {1: [], a.copies: []}
    for _ in range(a.runs):
        seconds, wall = copies_at_once(a.bench, a.folder, extension, 1, a.passes)
        alone.extend(seconds)
        walls[1].append(wall)
        seconds, wall = copies_at_once(a.bench, a.folder, extension, a.copies, a.passes)
        together.extend(seconds)
        walls[a.copies].append(wall)
    one, each = statistics.median(alone), statistics.median(together)
    print(f"one copy alone {one:.3f} s cpu ({statistics.median(walls[1]):.3f} s wall); {a.copies} copies at once "
          f"{each:.3f} s cpu each ({statistics.median(walls[a.copies]):.3f} s wall; from {min(together):.3f} to "
          f"{max(together):.3f} s): {each / one:.2f}x the cpu alone (medians of {a.runs})", flush=True)


if __name__ == "__main__":
    main()
