#!/usr/bin/env python3
"""Writes a folder of BrightScript files of a channel (component scripts with init and observer
callbacks, tasks, utility modules, associative arrays with inline functions, For Each and For loops,
While, If/Else If chains (block and single-line), Try/Catch, Goto labels, string and number handling)
for measuring where no real BrightScript package is at hand.
    brs_corpus.py FOLDER [FILES (150)] [SEED (1)]"""
import os, random, sys

FIELDS = ["title", "url", "duration", "position", "state", "rating", "genre", "index"]
VERBS = ["load", "play", "update", "render", "fetch", "parse", "focus", "show", "select", "retry"]
NODES = ["ContentNode", "Timer", "Video", "RowList", "Label", "Poster", "Task"]


def cond(rng):
    f = rng.choice(FIELDS)
    atoms = [f"m.{f} <> invalid", f"item.{f} = \"{rng.choice(['playing', 'paused', 'done'])}\"",
             f"count > {rng.randint(1, 40)}", f"Not m.top.visible", f"type(item) = \"roAssociativeArray\"",
             f"Len(m.{f}) > 0", f"(i Mod {rng.randint(2, 6)}) = 0", f"item.DoesExist(\"{f}\")"]
    return rng.choice([" and ", " or "]).join(rng.choice(atoms) for _ in range(rng.choice([1, 1, 2, 3])))


def body(rng, depth, n, pad):
    out = []
    for _ in range(n):
        k = rng.random()
        f = rng.choice(FIELDS)
        if depth < 3 and k < 0.18:
            out.append(f"{pad}if {cond(rng)} then")
            out += body(rng, depth + 1, rng.randint(1, 3), pad + "    ")
            for _ in range(rng.choice([0, 0, 1, 2])):
                out.append(f"{pad}else if {cond(rng)} then")
                out += body(rng, depth + 1, rng.randint(1, 2), pad + "    ")
            if rng.random() < 0.5:
                out.append(f"{pad}else")
                out += body(rng, depth + 1, 1, pad + "    ")
            out.append(f"{pad}end if")
        elif depth < 3 and k < 0.28:
            out.append(f"{pad}for each item in m.{f}List")
            out += body(rng, depth + 1, rng.randint(1, 3), pad + "    ")
            out.append(f"{pad}end for")
        elif depth < 3 and k < 0.34:
            out.append(f"{pad}for i = 0 to count - 1 step {rng.choice([1, 2])}")
            out += body(rng, depth + 1, rng.randint(1, 2), pad + "    ")
            out.append(f"{pad}next")
        elif depth < 3 and k < 0.38:
            out.append(f"{pad}while count < {rng.randint(3, 30)} and {cond(rng)}")
            out += body(rng, depth + 1, 1, pad + "    ")
            out.append(f"{pad}    count = count + 1")
            out.append(f"{pad}end while")
        elif depth < 2 and k < 0.42:
            out.append(f"{pad}try")
            out += body(rng, depth + 1, 2, pad + "    ")
            out.append(f"{pad}catch e")
            out.append(f"{pad}    print \"failed: \"; e.message")
            out.append(f"{pad}end try")
        elif k < 0.5:
            out.append(f"{pad}if {cond(rng)} then m.{f} = invalid else m.{f} = item.{f}")
        elif k < 0.6:
            out.append(f"{pad}m.{f} = {{ id: {rng.randint(1, 999)}, name: \"{f}\", onDone: function(x) : return x * 2 : end function }}")
        elif k < 0.7:
            out.append(f"{pad}node = CreateObject(\"roSGNode\", \"{rng.choice(NODES)}\")")
            out.append(f"{pad}node.observeField(\"{f}\", \"on{f.capitalize()}Changed\")")
        elif k < 0.8:
            out.append(f"{pad}total = total + Val(item.{f}) * {rng.randint(2, 9)} ' weight of {f}")
        elif k < 0.9:
            out.append(f"{pad}text = \"{f}: \" + StrI(count).Trim() + \" of \" + Str(total)")
        else:
            out.append(f"{pad}print \"{rng.choice(VERBS)} \"; m.{f}")
    return out


def function(rng, index):
    verb, f = rng.choice(VERBS), rng.choice(FIELDS)
    sub = rng.random() < 0.35
    kw = "sub" if sub else "function"
    args = ", ".join(rng.sample(["item as object", "count = 0 as integer", "name as string", "event as object", "total as float"], rng.randint(0, 3)))
    head = f"{kw} {verb}{f.capitalize()}{index}({args})" + ("" if sub else " as " + rng.choice(["object", "boolean", "integer", "dynamic", "string"]))
    out = [f"' {verb.capitalize()}s the {f} of the screen", head]
    out += ["    count = 0", "    total = 0"] if "count" not in args else ["    total = 0"]
    out += body(rng, 0, rng.randint(3, 10), "    ")
    if not sub:
        value = rng.choice(["m." + f, "total > 0", "count", "invalid", '"' + f + '"'])
        out.append(f"    return {value}")
    out.append(f"end {kw}")
    return out


def file_text(rng, index):
    out = ["' Component script", ""]
    if index % 3 == 0:
        out += ["sub init()", '    m.top.functionName = "run"', '    m.timer = m.top.findNode("timer")',
                '    m.timer.observeField("fire", "onFire")', "end sub", ""]
    for i in range(rng.randint(3, 9)):
        out += function(rng, i) + [""]
    return "\n".join(out) + "\n"


def main():
    folder = sys.argv[1]
    files = int(sys.argv[2]) if len(sys.argv) > 2 else 150
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    for i in range(files):
        sub = os.path.join(folder, ["components", "source", "components/screens", "source/utils"][i % 4])
        os.makedirs(sub, exist_ok=True)
        with open(os.path.join(sub, f"Part{i:03d}.brs"), "w") as f:
            f.write(file_text(rng, i))


main()
