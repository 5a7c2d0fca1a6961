#!/usr/bin/env python3
"""Cold rounds of the editor server, as an editor starts it: a fresh `vx-ide server N` process
reviews every file of a git working tree, for each build and worker count, the builds taking
turns in each repetition. Per round it takes the wall time from the request to the last
`vx-ide/fileReview` (or `vx-ide/reviewFailed`) and the CPU time (user + system) that the
server and all its processes spent in that window; it prints the medians, the speed-up of the
largest worker count over one worker, the CPU of that count over one worker's, and the wall
time beside lizard's (when --lizard gives its time for the same count), and when the first,
the median and the last answer came with the largest count.

    bench/server_round.py REPO --build base=VX_IDE --build new=VX_IDE [--workers 1 8]
                          [--runs 3] [--lizard SECONDS] [--answers DIR] [--settle SECONDS]

With --settle the batch goes that long after the server's first answer, as from an editor that
named the repository a moment before (the analysis processes have started by then); without
it, at once.

A round's analysis processes start from the grammars' prediction state the server's folder
holds (the decisions' caches its processes saved at the end of earlier rounds), and a round cut
off at its last answer saves none. --prediction-state says which state each round starts from:
`kept`, whatever the user's folder holds by then (the default, and what the rounds took before
there was a choice: it depends on what ran before on the machine); `fresh`, none (each round's
server gets a folder of its own, empty: the first start on a machine); `saved`, what one server
with one worker saved over the same sample, left running a moment after its last answer (each
round's server gets a copy of that folder: an editor opened again on a repository it reviewed
before).

CPU is read from /proc: the run time of every thread of the server and of each live descendant
(the analysis processes, the warm parent they are forked from, git runs), to the nanosecond,
with the time of the children each has reaped (workers that ended, git runs), once at the
request and once at the last answer. It names the file the largest worker count's rounds
answered last most often and times that file alone in a fresh server: a round of the whole
sample cannot end before that file's review does, so one worker's round over that time bounds
the speed-up any worker count reaches. With --answers, the answers of each build and worker
count (path and parameters, sorted by path) go to DIR/BUILD-WORKERS.jsonl, and the script says
whether every count gave the same set.
"""
import argparse
import json
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")


def stat_fields(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            text = f.read()
    except OSError:
        return None
    # The command name may hold spaces: the fields start after its closing parenthesis.
    return text[text.rindex(")") + 2:].split()


def children_by_parent():
    out = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        fields = stat_fields(name)
        if fields is not None:
            out.setdefault(int(fields[1]), []).append(int(name))
    return out


def run_seconds(pid):
    """The time every thread of `pid` has run, to the nanosecond; None once it is gone."""
    total = 0
    try:
        for tid in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        return None
    return total / 1e9


def cpu_seconds(root):
    """The processor time of `root` and of every live descendant, with what their reaped
    children took. A live process's own time is its threads' run time to the nanosecond: its
    user and system times come in whole clock ticks (10 ms), and a round of eight workers that
    each run some 15 ms lost a third of their time to that rounding, one worker's round little.
    What reaped children took (git runs, workers that ended) is only told in ticks."""
    tree = children_by_parent()
    total = 0.0
    stack = [root]
    while stack:
        pid = stack.pop()
        fields = stat_fields(pid)
        if fields is None:
            continue
        # utime, stime, cutime, cstime: fields 14 to 17 of stat.
        own = run_seconds(pid)
        if own is None:
            own = sum(int(x) for x in fields[11:13]) / TICKS
        total += own + sum(int(x) for x in fields[13:15]) / TICKS
        stack.extend(tree.get(pid, []))
    return total


def frame(message):
    body = json.dumps(message).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


class Reader:
    """The server's messages as they come. Reading must keep up with the server: it writes
    through a bounded channel, and a slow reader holds every queue thread at its notification."""

    def __init__(self, fd):
        self.fd = fd
        self.buf = bytearray()
        self.pos = 0

    def messages(self, timeout):
        """The messages complete so far; None when nothing came within `timeout` seconds."""
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return None
        chunk = os.read(self.fd, 1 << 22)
        if not chunk:
            raise EOFError("the server ended")
        self.buf += chunk
        out = []
        while True:
            end = self.buf.find(b"\r\n\r\n", self.pos)
            if end < 0:
                break
            length = None
            for line in bytes(self.buf[self.pos:end]).split(b"\r\n"):
                name, _, value = line.partition(b":")
                if name.strip().lower() == b"content-length":
                    length = int(value)
            if length is None or len(self.buf) < end + 4 + length:
                break
            out.append(json.loads(self.buf[end + 4:end + 4 + length]))
            self.pos = end + 4 + length
        # What was read goes at once, not message by message.
        del self.buf[:self.pos]
        self.pos = 0
        return out


def one_round(exe, workers, repo, files, settle=0.0, home=None, linger=0.0):
    """One round; with `home`, the server's folder (VELTARION_HOME); with `linger`, the server
    is left that many seconds after the last answer before its input closes (its analysis
    processes save their prediction state once they find no next file)."""
    env = None
    if home is not None:
        env = dict(os.environ, VELTARION_HOME=home)
    server = subprocess.Popen([exe, "server", str(workers)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, env=env)
    reader = Reader(server.stdout.fileno())
    # The round starts once the server serves, as an editor's first review comes after start-up.
    server.stdin.write(frame({"jsonrpc": "2.0", "id": 1, "method": "vx-ide/getWatchInventory",
                              "params": {"repoRoot": repo}}))
    server.stdin.flush()
    answered = False
    while not answered:
        got = reader.messages(60)
        if got is None:
            raise RuntimeError("the server did not answer")
        answered = any(m.get("id") == 1 for m in got)
    # An editor that named the repository a moment before its first batch: the server's
    # processes have started meanwhile.
    if settle > 0:
        time.sleep(settle)
    cpu_before = cpu_seconds(server.pid)
    start = time.perf_counter()
    server.stdin.write(frame({"jsonrpc": "2.0", "method": "vx-ide/reviewFiles",
                              "params": {"repoRoot": repo, "baselineRevision": "main",
                                         "files": [{"relPath": f} for f in files]}}))
    server.stdin.flush()
    done = {}
    times = []
    last = start
    while len(done) < len(files):
        # Files no reviewer handles get no answer: the round is over once answers stop.
        got = reader.messages(2.0 if done else 120)
        if got is None:
            break
        for m in got:
            method = m.get("method", "")
            if method in ("vx-ide/fileReview", "vx-ide/reviewFailed"):
                params = m.get("params", {})
                if params.get("path", "") not in done:
                    done[params.get("path", "")] = {"method": method, "params": params}
                    last = time.perf_counter()
                    times.append(last - start)
    cpu = cpu_seconds(server.pid) - cpu_before
    if linger > 0:
        time.sleep(linger)
    server.stdin.close()
    server.wait(timeout=60)
    failed = sum(1 for a in done.values() if a["method"] == "vx-ide/reviewFailed")
    # The answers in the order they came: the last one is the file the round waited for.
    last_path = next(reversed(done)) if done else None
    return {"wall": last - start, "cpu": cpu, "answers": done, "failed": failed, "times": times, "last": last_path}


def line_count(repo, path):
    try:
        with open(os.path.join(repo, path), "rb") as f:
            return f.read().count(b"\n")
    except OSError:
        return 0


class PredictionState:
    """The server folder each round starts from (see --prediction-state)."""

    def __init__(self, mode, repo, files):
        self.mode = mode
        self.repo = repo
        self.files = files
        self.scratch = tempfile.mkdtemp(prefix="server-round-")
        self.saved = {}  # build's executable -> the folder its priming round saved into

    def saved_folder(self, exe):
        if exe not in self.saved:
            folder = tempfile.mkdtemp(dir=self.scratch)
            # One worker reads every file, then finds no next one and saves what it built.
            one_round(exe, 1, self.repo, self.files, home=folder, linger=1.0)
            self.saved[exe] = folder
        return self.saved[exe]

    def round(self, exe, workers, files, settle):
        if self.mode == "kept":
            return one_round(exe, workers, self.repo, files, settle)
        home = tempfile.mkdtemp(dir=self.scratch)
        if self.mode == "saved":
            shutil.rmtree(home)
            shutil.copytree(self.saved_folder(exe), home)
        try:
            return one_round(exe, workers, self.repo, files, settle, home=home)
        finally:
            shutil.rmtree(home, ignore_errors=True)

    def close(self):
        shutil.rmtree(self.scratch, ignore_errors=True)


def round_bound(exe, workers, rounds, runs, settle, state):
    """The file the rounds waited for most often, and its own round: that file alone in a fresh
    server with as many workers. No round of the whole sample ends before that file's review
    does, so one worker's round over it bounds the speed-up any worker count can reach."""
    lasts = [r["last"] for r in rounds if r["last"]]
    if not lasts:
        return None
    path = max(set(lasts), key=lasts.count)
    alone = statistics.median(state.round(exe, workers, [path], settle)["wall"] for _ in range(runs))
    return path, lasts.count(path), alone


def main():
    p = argparse.ArgumentParser()
    p.add_argument("repo")
    p.add_argument("--build", action="append", required=True, help="NAME=VX_IDE")
    p.add_argument("--workers", type=int, nargs="+", default=[1, 8])
    p.add_argument("--runs", type=int, default=3)
    p.add_argument("--lizard", type=float, help="lizard's wall time with the largest worker count")
    p.add_argument("--answers")
    p.add_argument("--settle", type=float, default=0.0,
                   help="seconds between the server's first answer and the batch (default: none)")
    p.add_argument("--prediction-state", choices=["kept", "fresh", "saved"], default="kept",
                   help="the prediction state each round starts from (default: kept)")
    a = p.parse_args()
    repo = os.path.realpath(a.repo)
    files = [f for f in subprocess.run(["git", "-C", repo, "ls-files"], check=True, capture_output=True,
                                       text=True).stdout.splitlines() if f]
    builds = [b.split("=", 1) for b in a.build]
    state = PredictionState(a.prediction_state, repo, files)
    try:
        report(a, repo, files, builds, state)
    finally:
        state.close()


def report(a, repo, files, builds, state):
    rounds = {(name, w): [] for name, _ in builds for w in a.workers}
    for run in range(a.runs):
        for w in a.workers:
            for name, exe in builds:
                r = state.round(exe, w, files, a.settle)
                rounds[(name, w)].append(r)
                if run == 0 and a.answers:
                    os.makedirs(a.answers, exist_ok=True)
                    with open(os.path.join(a.answers, f"{name}-{w}.jsonl"), "w") as out:
                        for path in sorted(r["answers"]):
                            out.write(json.dumps(r["answers"][path], sort_keys=True) + "\n")
    most = max(a.workers)
    sample_lines = sum(line_count(repo, f) for f in files)
    for name, _ in builds:
        med = {w: (statistics.median(r["wall"] for r in rounds[(name, w)]),
                   statistics.median(r["cpu"] for r in rounds[(name, w)])) for w in a.workers}
        parts = [f"{w} worker{'s' if w > 1 else ''} wall {med[w][0]:.3f} s cpu {med[w][1]:.3f} s" for w in a.workers]
        failed = max(r["failed"] for w in a.workers for r in rounds[(name, w)])
        answered = min(len(r["answers"]) for w in a.workers for r in rounds[(name, w)])
        line = f"{name}: " + "; ".join(parts)
        if 1 in med and most != 1:
            line += f"; speed-up {med[1][0] / med[most][0]:.2f}x; cpu {most}/1 {med[most][1] / med[1][1]:.2f}x"
        if a.lizard:
            line += f"; {most} workers / lizard -t{most} {med[most][0] / a.lizard:.2f}x"
        # When the answers came with the most workers: the first, the median file's, the last.
        answered_at = [statistics.median(r["times"][i] for r in rounds[(name, most)]) * 1000 for i in (0, -1)]
        middle = statistics.median(statistics.median(r["times"]) for r in rounds[(name, most)]) * 1000
        line += f"; {most} workers' answers at {answered_at[0]:.0f}/{middle:.0f}/{answered_at[1]:.0f} ms (first/median/last)"
        line += f" (medians of {a.runs}; {answered} files answered, at most {failed} failed"
        line += f"; prediction state {a.prediction_state})"
        print(line, flush=True)
        bound = round_bound(dict(builds)[name], most, rounds[(name, most)], a.runs, a.settle, state)
        if bound:
            path, times_last, alone = bound
            lines = line_count(repo, path)
            text = (f"{name}: answered last with {most} workers in {times_last} of {a.runs} rounds: {path} "
                    f"({lines} lines, {100.0 * lines / max(sample_lines, 1):.1f} % of the sample's); "
                    f"alone {alone * 1000:.0f} ms")
            if 1 in med and most != 1:
                text += f", so at most {med[1][0] / alone:.2f}x one worker's round"
            print(text, flush=True)
        if a.answers:
            sets = {w: [json.dumps(rounds[(name, w)][0]["answers"][k], sort_keys=True)
                        for k in sorted(rounds[(name, w)][0]["answers"])] for w in a.workers}
            same = all(sets[w] == sets[a.workers[0]] for w in a.workers)
            print(f"{name}: answers with {' and '.join(map(str, a.workers))} workers "
                  f"{'are the same set' if same else 'DIFFER'}", flush=True)


if __name__ == "__main__":
    main()
