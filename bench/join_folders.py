#!/usr/bin/env python3
"""Writes one folder of several real ones: `OUT FOLDER...`, each FOLDER (a path under the
corpora root, VX_CORPORA, default /work/corpora, or an absolute one) copied whole under OUT by
its last name. For a language whose projects are each under the protocol's 20,000 lines: their
sources together are a folder of real code of that size, none of them the language's own
compiler."""

import os
import shutil
import sys


def main(argv):
    if len(argv) < 3:
        sys.exit("usage: join_folders.py OUT FOLDER...")
    out = argv[1]
    root = os.environ.get("VX_CORPORA", "/work/corpora")
    for folder in argv[2:]:
        source = folder if os.path.isabs(folder) else os.path.join(root, folder)
        if not os.path.isdir(source):
            sys.exit(f"no folder {source}")
        target = os.path.join(out, os.path.basename(os.path.normpath(folder)))
        if os.path.exists(target):
            shutil.rmtree(target)
        shutil.copytree(source, target, symlinks=True)


if __name__ == "__main__":
    main(sys.argv)
