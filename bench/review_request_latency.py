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
"""
import json
import os
import statistics
import subprocess
import sys
import time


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


def main():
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
