#!/usr/bin/env python3
"""A stress run of the editor server over real files of mixed languages.

    bench/server_stress.py VX_IDE [--corpus DIR] [--files 343] [--workers 8] [--seed 1] ...

Copies FILES source files of several languages from the corpus (a folder of source packages)
into a fresh git repository and starts `VX_IDE server WORKERS` over it. Then, as an editor would
at its busiest:

  1. one reviewFiles batch of every file from disk;
  2. bursts of reviewFiles entries with buffer content (each a new version of its file), while
     analysis processes of the server are killed now and then;
  3. requests of which many are cancelled at once ($/cancelRequest);
  4. a flood of requests at once, during which the server's thread count and size are sampled.

It waits until the server is quiet and checks what came back:
  - every entry has exactly one outcome (vx-ide/fileReview or vx-ide/reviewFailed) and at most
    one vx-ide/deltaReview, after its file review; an entry whose review finished after a later
    entry's of its path was answered is answered with reviewFailed saying it was superseded;
  - the last outcome of every path (superseded answers left out) is that of the last entry sent
    for it, and when it is a file review, its blob id is that of the last content sent;
  - every request is answered exactly once.
It prints the counts and exits with 1 when any check fails (2 on a usage or set-up error).
"""

import argparse
import hashlib
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from collections import defaultdict

EXTENSIONS = ["java", "kt", "scala", "go", "c", "h", "cc", "js", "ts", "php", "pm", "tcl", "ex", "exs", "erl",
              "groovy", "m", "py", "rb", "cs"]


SUPERSEDED = "A later review of the file was answered first; this one is superseded"


def superseded_answer(method, params):
    return method == "vx-ide/reviewFailed" and params.get("message") == SUPERSEDED


def blob_sha(data: bytes) -> str:
    return hashlib.sha1(b"blob %d\0" % len(data) + data).hexdigest()


def choose_files(corpus, count, rng, max_bytes):
    by_ext = defaultdict(list)
    for folder, _, names in os.walk(corpus):
        for name in names:
            ext = name.rsplit(".", 1)[-1] if "." in name else ""
            if ext not in EXTENSIONS:
                continue
            path = os.path.join(folder, name)
            try:
                size = os.path.getsize(path)
            except OSError:
                continue
            if 0 < size <= max_bytes and not os.path.islink(path):
                by_ext[ext].append(os.path.relpath(path, corpus))
    for files in by_ext.values():
        files.sort()
        rng.shuffle(files)
    chosen = []
    # Round robin over the languages, so that none crowds the others out.
    while len(chosen) < count and any(by_ext.values()):
        for ext in sorted(by_ext):
            if by_ext[ext] and len(chosen) < count:
                chosen.append(by_ext[ext].pop())
    return chosen


class Server:
    """The server process with a reader of its framed messages."""

    def __init__(self, argv, env, stderr):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=stderr, env=env)
        self.lock = threading.Lock()
        self.messages = []
        self.last_at = time.monotonic()
        self.write_lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        out = self.proc.stdout
        while True:
            length = None
            while True:
                line = out.readline()
                if not line:
                    return
                line = line.strip()
                if not line:
                    break
                name, _, value = line.partition(b":")
                if name.strip().lower() == b"content-length":
                    length = int(value.strip())
            if length is None:
                continue
            body = out.read(length)
            message = json.loads(body)
            with self.lock:
                self.messages.append(message)
                self.last_at = time.monotonic()

    def send(self, message):
        body = json.dumps(message).encode()
        with self.write_lock:
            self.proc.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
            self.proc.stdin.flush()

    def notify(self, method, params):
        self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def request(self, rid, method, params):
        self.send({"jsonrpc": "2.0", "id": rid, "method": method, "params": params})

    def snapshot(self):
        with self.lock:
            return list(self.messages), self.last_at

    def children(self):
        pids = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                if int(fields[1]) == self.proc.pid:
                    pids.append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
        return pids

    def status(self, key):
        try:
            with open(f"/proc/{self.proc.pid}/status") as f:
                for line in f:
                    if line.startswith(key + ":"):
                        return int(line.split()[1])
        except OSError:
            pass
        return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("vx_ide")
    parser.add_argument("--corpus", default="/tmp/real-code")
    parser.add_argument("--files", type=int, default=343)
    parser.add_argument("--workers", type=int, default=8)
    parser.add_argument("--bursts", type=int, default=40)
    parser.add_argument("--burst-size", type=int, default=40)
    parser.add_argument("--kills", type=int, default=8, help="analysis processes killed during the bursts")
    parser.add_argument("--cancels", type=int, default=300, help="requests sent, two of three cancelled at once")
    parser.add_argument("--flood", type=int, default=5000, help="requests sent at once")
    parser.add_argument("--max-bytes", type=int, default=60000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--timeout", type=float, default=900)
    parser.add_argument("--keep", action="store_true", help="keep the scratch folder")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    files = choose_files(args.corpus, args.files, rng, args.max_bytes)
    if len(files) < args.files:
        print(f"only {len(files)} files found under {args.corpus}", file=sys.stderr)
        return 2
    scratch = tempfile.mkdtemp(prefix="vx-stress-")
    repo = os.path.join(scratch, "repo")
    home = os.path.join(scratch, "home")
    os.makedirs(home)
    contents = {}
    for rel in files:
        dest = os.path.join(repo, rel)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        shutil.copyfile(os.path.join(args.corpus, rel), dest)
        with open(dest, "rb") as f:
            contents[rel] = f.read()
    env = dict(os.environ, HOME=home, VELTARION_HOME=os.path.join(home, "vx"), GIT_CONFIG_NOSYSTEM="1")
    git = ["git", "-c", "user.name=stress", "-c", "user.email=stress@example.com", "-C", repo]
    subprocess.run(git[:5] + ["init", "-q", repo], check=True, env=env)
    subprocess.run(git + ["add", "-A"], check=True, env=env)
    subprocess.run(git + ["commit", "-q", "-m", "base"], check=True, env=env)
    root = os.path.realpath(repo)

    stderr = open(os.path.join(scratch, "server.stderr"), "wb")
    server = Server([args.vx_ide, "server", str(args.workers)], env, stderr)
    started = time.monotonic()

    # Every entry sent: id -> path, in sending order; the content each path was last sent with.
    entries = {}
    entry_order = []
    last_content = dict(contents)
    versions = defaultdict(int)

    def send_entries(batch):
        server.notify("vx-ide/reviewFiles", {"repoRoot": root, "files": batch})
        for entry in batch:
            entries[entry["id"]] = entry["relPath"]
            entry_order.append(entry["id"])

    # 1. the whole repository from disk
    send_entries([{"relPath": rel, "id": f"disk-{i}"} for i, rel in enumerate(files)])

    # 2. bursts of buffers, with analysis processes killed between some of them
    kill_at = set(rng.sample(range(args.bursts), min(args.kills, args.bursts)))
    killed = 0
    for b in range(args.bursts):
        batch = []
        for rel in rng.sample(files, min(args.burst_size, len(files))):
            versions[rel] += 1
            # A new version of the file in every language: trailing blank lines change its blob.
            text = contents[rel] + b"\n" * versions[rel]
            last_content[rel] = text
            batch.append({"relPath": rel, "id": f"buf-{b}-{len(batch)}",
                          "content": text.decode("utf-8", errors="replace")})
            # What the server reviews is the text as the editor sent it (valid UTF-8).
            last_content[rel] = batch[-1]["content"].encode()
        send_entries(batch)
        if b in kill_at:
            time.sleep(rng.uniform(0.05, 0.3))
            children = server.children()
            if children:
                try:
                    os.kill(rng.choice(children), signal.SIGKILL)
                    killed += 1
                except ProcessLookupError:
                    pass  # it ended (was replaced) since it was listed
        time.sleep(rng.uniform(0, 0.05))

    # 3. requests, most cancelled at once
    requests = {}
    small = contents[files[0]].decode("utf-8", errors="replace")
    cancelled = 0
    for i in range(args.cancels):
        rid = 100000 + i
        requests[rid] = "vx-ide/review"
        server.request(rid, "vx-ide/review", {"fileName": os.path.basename(files[i % len(files)]),
                                              "fileContent": contents[files[i % len(files)]].decode(
                                                  "utf-8", errors="replace")})
        if i % 3:
            server.notify("$/cancelRequest", {"id": rid})
            cancelled += 1

    # 4. a flood of requests at once; threads and size sampled meanwhile
    peak_threads = 0
    peak_rss_kb = 0
    stop_sampling = threading.Event()

    def sample():
        nonlocal peak_threads, peak_rss_kb
        while not stop_sampling.is_set():
            peak_threads = max(peak_threads, server.status("Threads"))
            peak_rss_kb = max(peak_rss_kb, server.status("VmRSS"))
            time.sleep(0.005)

    sampler = threading.Thread(target=sample, daemon=True)
    sampler.start()
    flood_started = time.monotonic()
    for i in range(args.flood):
        rid = 200000 + i
        requests[rid] = "vx-ide/review"
        server.request(rid, "vx-ide/review", {"fileName": "Flood.java", "fileContent": small})

    # Quiet: every request answered, every entry answered, nothing for 3 s.
    def settled(messages):
        answered = {m["id"] for m in messages if "id" in m and "method" not in m}
        if not set(requests) <= answered:
            return False
        outcome_ids = {m["params"].get("id") for m in messages
                       if m.get("method") in ("vx-ide/fileReview", "vx-ide/reviewFailed")}
        return all(eid in outcome_ids for eid in entry_order)

    flood_done = None
    while True:
        messages, last_at = server.snapshot()
        if flood_done is None and {200000 + i for i in range(args.flood)} <= {
                m.get("id") for m in messages if "method" not in m}:
            flood_done = time.monotonic()
        if settled(messages) and time.monotonic() - last_at > 3:
            break
        if time.monotonic() - started > args.timeout or server.proc.poll() is not None:
            print("the server did not settle" if server.proc.poll() is None else "the server ended early",
                  file=sys.stderr)
            break
        time.sleep(0.2)
    stop_sampling.set()
    sampler.join()
    final_rss_kb = server.status("VmRSS")
    server.proc.stdin.close()
    try:
        server.proc.wait(timeout=60)
    except subprocess.TimeoutExpired:
        server.proc.kill()
    server.reader.join(timeout=10)
    messages, _ = server.snapshot()
    elapsed = time.monotonic() - started

    # ---- checks ----
    outcomes = defaultdict(list)  # id -> [(index, method, params)]
    deltas = defaultdict(list)
    for i, m in enumerate(messages):
        method = m.get("method")
        if method in ("vx-ide/fileReview", "vx-ide/reviewFailed"):
            outcomes[m["params"].get("id")].append((i, method, m["params"]))
        elif method == "vx-ide/deltaReview":
            deltas[m["params"].get("id")].append(i)
    position = {eid: n for n, eid in enumerate(entry_order)}
    answered_once = superseded = lost = doubled = bad_delta = failed = 0
    for eid in entry_order:
        got = outcomes.get(eid, [])
        if len(got) == 1:
            answered_once += 1
            if superseded_answer(got[0][1], got[0][2]):
                superseded += 1
                path = entries[eid]
                # Only an entry a later one of its path was sent after is superseded.
                if not any(entries[e] == path for e in entry_order[position[eid] + 1:]):
                    lost += 1
            else:
                failed += got[0][1] == "vx-ide/reviewFailed"
        elif len(got) > 1:
            doubled += 1
        else:
            lost += 1
        if len(deltas.get(eid, [])) > 1 or (deltas.get(eid) and (not got or got[0][1] != "vx-ide/fileReview"
                                                                   or deltas[eid][0] < got[0][0])):
            bad_delta += 1

    last_entry = {}
    for eid in entry_order:
        last_entry[entries[eid]] = eid
    last_outcome = {}
    for eid, got in outcomes.items():
        for index, method, params in got:
            if superseded_answer(method, params):
                continue
            path = params.get("path")
            if path not in last_outcome or index > last_outcome[path][0]:
                last_outcome[path] = (index, eid, method, params)
    stale_paths = last_failed = matching = 0
    for path, eid in last_entry.items():
        got = last_outcome.get(path)
        if not got or got[1] != eid:
            stale_paths += 1
        elif got[2] == "vx-ide/reviewFailed":
            last_failed += 1
        elif got[3].get("result", {}).get("gitBlobSha") == blob_sha(last_content[path]):
            matching += 1
        else:
            stale_paths += 1

    answers = defaultdict(int)
    cancelled_answers = 0
    for m in messages:
        if "id" in m and "method" not in m and m["id"] in requests:
            answers[m["id"]] += 1
            cancelled_answers += m.get("error", {}).get("code") == -32800
    unanswered = sum(1 for rid in requests if answers[rid] == 0)
    answered_twice = sum(1 for rid in requests if answers[rid] > 1)

    languages = sorted({rel.rsplit(".", 1)[-1] for rel in files})
    print(f"files {len(files)} ({len(languages)} extensions: {' '.join(languages)}), workers {args.workers}, "
          f"seed {args.seed}, {elapsed:.1f} s")
    print(f"entries {len(entry_order)}: answered once {answered_once} (of them reviewFailed {failed}, answered as "
          f"superseded {superseded}), without an outcome {lost}, answered twice {doubled}, bad deltas {bad_delta}")
    print(f"paths {len(last_entry)}: last review of the last content {matching}, last entry failed {last_failed}, "
          f"stale {stale_paths}")
    print(f"analysis processes killed {killed}")
    print(f"requests {len(requests)} ({cancelled} cancelled at once): answered once "
          f"{len(requests) - unanswered - answered_twice} (cancelled answers {cancelled_answers}), "
          f"unanswered {unanswered}, answered twice {answered_twice}")
    flood_s = f"{flood_done - flood_started:.1f} s" if flood_done else "not all answered"
    print(f"flood of {args.flood} requests: {flood_s}, peak threads {peak_threads}, "
          f"peak RSS {peak_rss_kb // 1024} MB, RSS when quiet {final_rss_kb // 1024} MB")
    print(f"exit code {server.proc.returncode}")
    stderr.close()
    if args.keep:
        print(f"scratch kept in {scratch}")
    else:
        shutil.rmtree(scratch, ignore_errors=True)
    ok = lost == 0 and doubled == 0 and bad_delta == 0 and stale_paths == 0 and unanswered == 0 \
        and answered_twice == 0
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
