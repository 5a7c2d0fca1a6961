#!/usr/bin/env python3
"""Lists the member blocks of Visual Basic files as the language's own block structure gives them,
to count how many of them the function scan finds: one line a member, FILE<TAB>START<TAB>END<TAB>NAME.

Logical lines are joined over ' _' continuations and trailing commas or open parentheses; strings
and comments are blanked first. A Sub, Function or Operator head opens a block that its End line
closes, unless it has no body (MustOverride, Declare, Delegate, an Interface member); a Property
head opens one only when a Get or Set part follows. Multi-line Sub and Function lambdas open blocks
of their own, which are no members. Names are qualified by the enclosing Class and Structure blocks.

    bench/vb_members.py FILE... > members.tsv
    bench/vb_members.py --compare RESULTS FILE...   (differences against folder_review_bench RESULTS)
"""
import json
import re
import sys

KEYWORD_HEAD = re.compile(r"^(?:<[^>]*>\s*)*((?:[A-Za-z]+\s+)*?)(Sub|Function|Operator|Property)\s+(\[[^\]]+\]|[A-Za-z_]\w*|[^\s(]+)",
                          re.IGNORECASE)
LAMBDA = re.compile(r"(?<![\w.\]])(Sub|Function)\s*\(", re.IGNORECASE)
ATTRIBUTES = re.compile(r"(?:<[^>]*>\s*)+")
NO_BODY = {"mustoverride", "declare", "delegate"}
MODIFIERS = {"public", "private", "protected", "friend", "shared", "overrides", "overridable", "overloads",
             "notoverridable", "shadows", "partial", "async", "iterator", "readonly", "writeonly", "default",
             "widening", "narrowing", "static", "mustoverride", "declare", "delegate", "ansi", "unicode", "auto",
             "custom"}


def blank_strings_and_comments(line):
    out, i, n = [], 0, len(line)
    while i < n:
        c = line[i]
        if c == '"':
            j = i + 1
            while j < n:
                if line[j] == '"' and j + 1 < n and line[j + 1] == '"':
                    j += 2
                    continue
                if line[j] == '"':
                    break
                j += 1
            out.append('""')
            i = j + 1
            continue
        if c == "'" or (line[i:i + 4].upper() == "REM " and (i == 0 or not line[i - 1].isalnum())):
            break
        out.append(c)
        i += 1
    return "".join(out).rstrip()


def logical_lines(text):
    start, parts = None, []
    for number, raw in enumerate(text.split("\n"), 1):
        line = blank_strings_and_comments(raw.rstrip("\r")).strip()
        if start is None:
            if not line:
                continue
            start = number
        parts.append(line)
        if line.endswith(" _") or line == "_":
            parts[-1] = line[:-1].strip()
            # An attribute line before a declaration: the declaration starts on the next line.
            if len(parts) == 1 and ATTRIBUTES.fullmatch(parts[0]):
                start, parts = None, []
            continue
        if line.endswith((",", "(")) and not line.startswith("#"):
            continue
        yield start, number, " ".join(p for p in parts if p)
        start, parts = None, []
    if start is not None:
        yield start, start, " ".join(parts)


def statements(text):
    # ':' separates statements on a line (outside a label or a named argument's ':=').
    for start, end, line in logical_lines(text):
        for piece in re.split(r"(?<!:):(?!=)", line):
            piece = piece.strip()
            if piece:
                yield start, end, piece


def members(path, text):
    found = []
    stack = []  # entries: [kind, name, start, is_member]
    scopes = []
    pending_property = None
    for start, end, line in statements(text):
        low = line.lower()
        words = low.split()
        if pending_property is not None:
            name, pstart = pending_property
            pending_property = None
            first = [w for w in re.sub(r"^(?:<[^>]*>\s*)+", "", low).split()
                     if w not in ("private", "protected", "friend", "public")]
            if first and (first[0] in ("get", "set") or first[0].startswith(("get(", "set("))):
                stack.append(["property", name, pstart, True])
        closer = re.match(r"^end\s+(sub|function|operator|property|class|structure|interface|module|event|"
                          r"addhandler|removehandler|raiseevent|get|set)\b", low)
        if closer:
            kind = closer.group(1)
            if kind in ("class", "structure", "interface", "module"):
                if scopes:
                    scopes.pop()
                continue
            for k in range(len(stack) - 1, -1, -1):
                if stack[k][0] == kind:
                    entry = stack.pop(k)
                    del stack[k:]
                    if entry[3]:
                        found.append((entry[2], end, entry[1]))
                    break
            continue
        if re.match(r"^end\b", low):
            continue
        head = re.match(r"^(?:<[^>]*>\s*)*((?:\w+\s+)*?)(class|structure|interface|module)\s+(\[[^\]]+\]|\w+)", low)
        if head and all(w in MODIFIERS or w == "mustinherit" or w == "notinheritable" for w in head.group(1).split()):
            kind = head.group(2)
            orig = re.match(r"^(?:<[^>]*>\s*)*(?:\w+\s+)*?(?:class|structure|interface|module)\s+(\[[^\]]+\]|\w+)",
                            line, re.IGNORECASE).group(1)
            scopes.append((kind, orig))
            continue
        in_interface = any(k == "interface" for k, _ in scopes)
        m = KEYWORD_HEAD.match(line)
        if m and all(w.lower() in MODIFIERS for w in m.group(1).split()):
            mods = {w.lower() for w in m.group(1).split()}
            kind = m.group(2).lower()
            name = m.group(3)
            if kind == "operator":
                name = re.match(r"[^\s(]+", name).group(0)
            qualified = ".".join([n for k, n in scopes if k in ("class", "structure")] + [name])
            if in_interface or mods & NO_BODY:
                continue
            if kind == "property":
                pending_property = (qualified, start)
                continue
            stack.append([kind, qualified, start, True])
            rest = line[m.end():]
        else:
            rest = line
        # Multi-line lambdas: a Sub( or Function( whose parameter list closes the logical line
        # (or is followed only by As Type) opens a block of its own.
        for lm in LAMBDA.finditer(rest):
            depth, i = 0, lm.end() - 1
            while i < len(rest):
                if rest[i] == "(":
                    depth += 1
                elif rest[i] == ")":
                    depth -= 1
                    if depth == 0:
                        break
                i += 1
            tail = rest[i + 1:].strip()
            if tail == "" or re.fullmatch(r"as\s+[\w.()\s,]+", tail, re.IGNORECASE):
                stack.append([lm.group(1).lower(), "<lambda>", start, False])
    return found


def main():
    args = sys.argv[1:]
    results = None
    if args and args[0] == "--compare":
        results, args = args[1], args[2:]
    listed = {}
    for path in args:
        with open(path, encoding="utf-8", errors="replace") as f:
            listed[path] = members(path, f.read().lstrip("\ufeff"))
    if results is None:
        for path, ms in listed.items():
            for start, end, name in ms:
                print(f"{path}\t{start}\t{end}\t{name}")
        return
    scanned = {}
    with open(results) as f:
        for line in f:
            j = json.loads(line)
            scanned[j["file"]] = [(fn["start-line"], fn["end-line"], fn["name"]) for fn in j.get("functions", [])]
    total = agree = 0
    for path, ms in sorted(listed.items()):
        theirs = {s: (e, n) for s, e, n in scanned.get(path, [])}
        ours = {s: (e, n) for s, e, n in ms}
        total += len(ours)
        for s in sorted(set(ours) | set(theirs)):
            if s in ours and s in theirs and ours[s] == theirs[s]:
                agree += 1
            elif s in ours and s in theirs:
                agree += 1
                print(f"differs\t{path}\t{s}\treader {ours[s]}\tscan {theirs[s]}")
            elif s in ours:
                print(f"missed\t{path}\t{s}\t{ours[s]}")
            else:
                print(f"extra\t{path}\t{s}\t{theirs[s]}")
    print(f"members {total}, found at their start line {agree} ({100.0 * agree / max(total, 1):.2f} %)")


if __name__ == "__main__":
    main()
