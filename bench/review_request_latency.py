#!/usr/bin/env python3
"""Latency of the editor server's `vx-ide/review` request, two builds side by side in one run.

    bench/review_request_latency.py BASE_VX_IDE NEW_VX_IDE FILE [ROUNDS]

Starts `vx-ide server 1` of each build and sends both the same requests, alternating, each
answered before the next goes out:
  edit  - the file with one line changed inside a function, a new edit each time (the keystroke);
  same  - the file unchanged (the server answers from the review it kept);
  fresh - a different class each time (nothing of it kept).
Prints the median and the 90th percentile per build and kind, in milliseconds, and new/base, and
how many answers differ between the builds byte for byte (both count their request ids alike).
Figures on a shared machine are noisy: read the ratios of one run.

    bench/review_request_latency.py BASE_VX_IDE NEW_VX_IDE FILE --during-batch REPO
                                    [--workers N] [--runs R]

The same edits of FILE while a `vx-ide/reviewFiles` batch of every file of the git working tree
REPO (branch main) runs on a fresh `vx-ide server N`, each request sent once the one before has
been answered and 50 ms more have passed. Per build, its runs taking turns with the other's:
the latency of those requests (median, 90th percentile), the batch's wall time from its request
to its last file's answer with those requests, and the same batch's wall time alone.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from server_round import Reader, frame  # noqa: E402


class Server:
    def __init__(self, exe):
        self.proc = subprocess.Popen([exe, "server", "1"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL)
        self.next_id = 0

    def _read(self):
        header = b""
        while not header.endswith(b"\r\n\r\n"):
            byte = self.proc.stdout.read(1)
            if not byte:
                raise RuntimeError("the server ended")
            header += byte
        length = int(header.split(b"Content-Length:")[1].split(b"\r\n")[0])
        body = self.proc.stdout.read(length)
        return body, json.loads(body)

    def request(self, method, params):
        self.next_id += 1
        body = json.dumps({"jsonrpc": "2.0", "id": self.next_id, "method": method, "params": params}).encode()
        start = time.perf_counter()
        self.proc.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.proc.stdin.flush()
        while True:
            body, message = self._read()
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(str(message["error"]))
                return (time.perf_counter() - start) * 1000.0, body

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def edited(lines, at, n):
    # One statement line of a function body gets a trailing comment: the function's text changes.
    out = list(lines)
    out[at] = out[at] + " // edit %d" % n
    return "\n".join(out) + "\n"


class BatchServer:
    """A server that reviews a batch while it is asked single reviews; reads every message as it
    comes, so that the batch's notifications never hold the server up."""

    def __init__(self, exe, workers):
        # A home of its own: nothing a run before kept of the batch's reviews serves this one.
        self.home = tempfile.TemporaryDirectory(prefix="vx-latency-home-")
        self.proc = subprocess.Popen([exe, "server", str(workers)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, env=dict(os.environ, HOME=self.home.name))
        self.reader = Reader(self.proc.stdout.fileno())
        self.next_id = 0
        self.answered = {}  # request id -> time its answer came
        self.reviewed = 0   # files of the batch answered
        self.last_review = None

    def send(self, message):
        self.proc.stdin.write(frame(message))
        self.proc.stdin.flush()

    def pump(self, timeout):
        got = self.reader.messages(timeout)
        now = time.perf_counter()
        for m in got or []:
            if m.get("method") in ("vx-ide/fileReview", "vx-ide/reviewFailed"):
                self.reviewed += 1
                self.last_review = now
            elif "id" in m:
                if "error" in m:
                    raise RuntimeError(str(m["error"]))
                self.answered[m["id"]] = now
        return got is not None

    def request(self, method, params):
        self.next_id += 1
        start = time.perf_counter()
        self.send({"jsonrpc": "2.0", "id": self.next_id, "method": method, "params": params})
        while self.next_id not in self.answered:
            if not self.pump(120):
                raise RuntimeError("the server did not answer")
        return (self.answered[self.next_id] - start) * 1000.0

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=60)
        self.home.cleanup()


def batch_round(exe, workers, repo, files, name, lines, at, with_requests):
    server = BatchServer(exe, workers)
    try:
        text = "\n".join(lines) + "\n"
        for _ in range(3):  # the file warm, as the editor has it, and the workers started
            server.request("vx-ide/review", {"path": name, "fileContent": text})
        start = time.perf_counter()
        server.send({"jsonrpc": "2.0", "method": "vx-ide/reviewFiles",
                     "params": {"repoRoot": repo, "baselineRevision": "main",
                                "files": [{"relPath": f} for f in files]}})
        latencies = []
        n = 0
        while server.reviewed < len(files):
            if with_requests:
                latencies.append(server.request("vx-ide/review", {"path": name, "fileContent": edited(lines, at, n)}))
                n += 1
                pause_until = time.perf_counter() + 0.05
                while time.perf_counter() < pause_until and server.reviewed < len(files):
                    server.pump(max(0.0, pause_until - time.perf_counter()))
            elif not server.pump(120):
                raise RuntimeError("the batch stalled")
        return latencies, server.last_review - start
    finally:
        server.close()


def during_batch(base, new, file, repo, workers, runs):
    repo = os.path.realpath(repo)
    files = [f for f in subprocess.run(["git", "-C", repo, "ls-files"], check=True, capture_output=True,
                                       text=True).stdout.splitlines() if f]
    lines = open(file, encoding="utf-8", errors="replace").read().split("\n")
    statements = [i for i, l in enumerate(lines) if l.strip().endswith(";") and l.startswith("        ")]
    at = statements[len(statements) // 2] if statements else len(lines) // 2
    name = os.path.basename(file)
    builds = {"base": base, "new": new}
    latencies = {b: [] for b in builds}
    with_requests = {b: [] for b in builds}
    alone = {b: [] for b in builds}
    for run in range(runs):
        order = ("base", "new") if run % 2 == 0 else ("new", "base")
        for label in order:
            got, wall = batch_round(builds[label], workers, repo, files, name, lines, at, True)
            latencies[label] += got
            with_requests[label].append(wall)
        for label in order:
            alone[label].append(batch_round(builds[label], workers, repo, files, name, lines, at, False)[1])
    print("%s during a batch of %d files, %d workers, %d runs" % (name, len(files), workers, runs))
    for label in builds:
        t = sorted(latencies[label])
        print("%-4s review median %7.1f ms p90 %7.1f ms max %7.1f ms (%d requests) | batch %6.2f s with them, "
              "%6.2f s alone (medians; alone: %s)" %
              (label, statistics.median(t), t[int(0.9 * (len(t) - 1))], t[-1], len(t),
               statistics.median(with_requests[label]), statistics.median(alone[label]),
               " ".join("%.2f" % w for w in alone[label])))
    print("new/base: review median %.2f, p90 %.2f; batch with requests %.3f, alone %.3f" % (
        statistics.median(latencies["new"]) / statistics.median(latencies["base"]),
        sorted(latencies["new"])[int(0.9 * (len(latencies["new"]) - 1))] /
        sorted(latencies["base"])[int(0.9 * (len(latencies["base"]) - 1))],
        statistics.median(with_requests["new"]) / statistics.median(with_requests["base"]),
        statistics.median(alone["new"]) / statistics.median(alone["base"])))


def main():
    if "--during-batch" in sys.argv:
        args = sys.argv[1:]
        option = lambda word, default: args[args.index(word) + 1] if word in args else default  # noqa: E731
        base, new, file = args[0], args[1], args[2]
        during_batch(base, new, file, option("--during-batch", None), int(option("--workers", "4")),
                     int(option("--runs", "3")))
        return
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    base, new, file = sys.argv[1], sys.argv[2], sys.argv[3]
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 41
    text = open(file, encoding="utf-8", errors="replace").read()
    lines = text.split("\n")
    statements = [i for i, l in enumerate(lines) if l.strip().endswith(";") and l.startswith("        ")]
    at = statements[len(statements) // 2] if statements else len(lines) // 2
    name = os.path.basename(file)
    servers = {"base": Server(base), "new": Server(new)}
    times = {(b, k): [] for b in servers for k in ("edit", "same", "fresh")}
    answers = {}
    try:
        for label, server in servers.items():  # each warm with the file first
            for _ in range(3):
                server.request("vx-ide/review", {"path": name, "fileContent": text})
        for n in range(rounds):
            for kind in ("edit", "same", "fresh"):
                if kind == "edit":
                    params = {"path": name, "fileContent": edited(lines, at, n)}
                elif kind == "same":
                    params = {"path": name, "fileContent": text}
                else:
                    params = {"path": "Fresh%d.java" % n,
                              "fileContent": text.replace("class ", "class Fresh%d" % n, 1)}
                order = ("base", "new") if n % 2 == 0 else ("new", "base")
                for label in order:
                    ms, answer = servers[label].request("vx-ide/review", params)
                    times[(label, kind)].append(ms)
                    answers.setdefault((kind, n), {})[label] = answer
    finally:
        for server in servers.values():
            server.close()
    differing = sum(1 for a in answers.values() if a["base"] != a["new"])
    print("%s, %d lines, %d rounds; answers differing between the builds: %d" % (name, len(lines), rounds, differing))
    for kind in ("edit", "same", "fresh"):
        row = []
        for label in ("base", "new"):
            t = sorted(times[(label, kind)])
            row.append((statistics.median(t), t[int(0.9 * (len(t) - 1))]))
        print("%-6s base median %7.2f p90 %7.2f | new median %7.2f p90 %7.2f | new/base %.2f" %
              (kind, row[0][0], row[0][1], row[1][0], row[1][1], row[1][0] / row[0][0]))


if __name__ == "__main__":
    main()
