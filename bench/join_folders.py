#!/usr/bin/env python3
"""Writes one folder of several real ones: `OUT FOLDER...`, each FOLDER (a path under the
corpora root, VX_CORPORA, default /work/corpora, or an absolute one) copied whole under OUT by
its last name, or by as many of its last names as tell it from the others' (OTP's stdlib/src
and kernel/src go to OUT/stdlib/src and OUT/kernel/src: by one name the second copy would
replace the first). For a language whose projects are each under the protocol's 20,000 lines: their
sources together are a folder of real code of that size, none of them the language's own
compiler."""

import os
import shutil
import sys


def names_apart(sources):
    """Each folder's shortest tail of names that no other folder's tail of as many names equals;
    None where one folder would land inside another's copy."""
    parts = [s.strip(os.sep).split(os.sep) for s in sources]
    names = []
    for i, own in enumerate(parts):
        n = 1
        while n < len(own) and any(p[-n:] == own[-n:] for j, p in enumerate(parts) if j != i):
            n += 1
        names.append(own[-n:])
    for i, a in enumerate(names):
        if any(j != i and b[:len(a)] == a for j, b in enumerate(names)):
            return None
    return [os.path.join(*n) for n in names]


def main(argv):
    if len(argv) < 3:
        sys.exit("usage: join_folders.py OUT FOLDER...")
    out = argv[1]
    root = os.environ.get("VX_CORPORA", "/work/corpora")
    sources = []
    for folder in argv[2:]:
        source = os.path.normpath(folder if os.path.isabs(folder) else os.path.join(root, folder))
        if not os.path.isdir(source):
            sys.exit(f"no folder {source}")
        sources.append(source)
    if len(set(sources)) != len(sources):
        sys.exit("a folder is named twice")
    names = names_apart(sources)
    if names is None:
        sys.exit("one folder's copy would land inside another's: name folders that do not nest")
    for source, name in zip(sources, names):
        target = os.path.join(out, name)
        if os.path.exists(target):
            shutil.rmtree(target)
        shutil.copytree(source, target, symlinks=True)


if __name__ == "__main__":
    main(sys.argv)
