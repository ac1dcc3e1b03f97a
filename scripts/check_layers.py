#!/usr/bin/env python3
"""Checks every #include of src/, tests/ and bench/ against the links of the target that owns
the including file.

A file may include headers of its own target's folder and of every library its target reaches
through its links (and, from there, through their public links). Includes go by full path from
src/ ("platform/engine/Component.h"); each is mapped to the library owning the longest matching
folder. Configuring the build writes the map of targets this reads:

    python3 scripts/check_layers.py build/debug/layers.json

It prints one line per include the links do not allow and exits with 1, or 0 when all is well
(2 when the map cannot be read).
"""

import json
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
SCANNED_FOLDERS = ("src", "tests", "bench")
EXTENSIONS = (".h", ".hpp", ".inl", ".cpp", ".cc")
COMPILED = (".cpp", ".cc")


class Layers:
    def __init__(self, layer_map):
        self.root = layer_map["root"]
        self.targets = layer_map["targets"]
        # Library name -> its folder from the tree's root ("src/platform/engine").
        self.libraries = {
            name: "src/" + t["folder"] for name, t in self.targets.items() if t.get("folder")
        }
        self.sources = {}
        for name, t in self.targets.items():
            for s in t.get("sources", []):
                self.sources.setdefault(s, []).append(name)
        self._reach = {}

    # ---- what a target may see ----------------------------------------------------------------

    def reach(self, name):
        """The target itself, what it links, and what those pass on through public links."""
        if name not in self._reach:
            seen = {name}
            pending = list(self.targets.get(name, {}).get("links", []))
            while pending:
                dep = pending.pop()
                if dep in seen:
                    continue
                seen.add(dep)
                pending.extend(self.targets.get(dep, {}).get("public", []))
            self._reach[name] = seen
        return self._reach[name]

    def library_of(self, path):
        """The library owning the longest folder that holds `path`, or None."""
        best, length = None, -1
        for name, folder in self.libraries.items():
            if (path == folder or path.startswith(folder + "/")) and len(folder) > length:
                best, length = name, len(folder)
        return best

    def owners(self, path):
        """The targets whose rules apply to a file of the tree."""
        if path in self.sources:
            return self.sources[path]
        if path.startswith("src/"):
            lib = self.library_of(path)
            return [lib] if lib else []
        # A test's or a bench's header: the targets of the nearest folder holding some.
        best, length = [], -1
        for name, t in self.targets.items():
            d = t.get("dir", "")
            if t.get("folder") or not d or not path.startswith(d + "/"):
                continue
            if len(d) > length:
                best, length = [name], len(d)
            elif len(d) == length:
                best.append(name)
        return best

    # ---- includes ----------------------------------------------------------------------------

    def _exists(self, path):
        return os.path.isfile(os.path.join(self.root, path))

    def resolve(self, including, quoted, spelled):
        """Where an include lands in the tree, or None when it is not the tree's (the system's,
        a package's). An include that names a missing file in a library's folder still counts."""
        if quoted:
            beside = os.path.normpath(os.path.join(os.path.dirname(including), spelled))
            if not beside.startswith("..") and self._exists(beside):
                return beside
        if including.startswith("tests/") and self._exists("tests/" + spelled):
            return "tests/" + spelled
        in_src = os.path.normpath("src/" + spelled)
        if self._exists(in_src) or self.library_of(in_src):
            return in_src
        return None

    def check_text(self, path, text):
        """The problems of one file of the tree, given its text."""
        owners = self.owners(path)
        if not owners:
            if path.startswith("src/"):
                return [f"{path}: belongs to no library, so nothing checks its includes"]
            return []
        problems = []
        # A compiled file must suit each target that builds it; a header suits its folder's
        # targets when any one of them may include what it includes.
        groups = [[o] for o in owners] if path.endswith(COMPILED) else [owners]
        for number, line in enumerate(text.splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            spelled = m.group(2)
            target = self.resolve(path, m.group(1) == '"', spelled)
            if target is None or not target.startswith("src/"):
                continue
            lib = self.library_of(target)
            if lib is None:
                problems.append(f"{path}:{number} includes {spelled}, which belongs to no library")
                continue
            for group in groups:
                if not any(lib in self.reach(o) for o in group):
                    who = " and ".join(group)
                    verb = "does" if len(group) == 1 else "do"
                    problems.append(f"{path}:{number} includes {spelled}, but target {who} {verb} not link {lib}")
        return problems

    def files(self):
        for folder in SCANNED_FOLDERS:
            top = os.path.join(self.root, folder)
            for directory, subdirs, names in os.walk(top):
                subdirs.sort()
                for n in sorted(names):
                    if n.endswith(EXTENSIONS):
                        yield os.path.relpath(os.path.join(directory, n), self.root).replace(os.sep, "/")

    def check(self):
        """Every problem of the tree, and how many files no target of this build owns."""
        problems, unowned, checked = [], 0, 0
        for path in self.files():
            if not self.owners(path) and not path.startswith("src/"):
                unowned += 1  # bench/ without the bench build, stray test files
                continue
            with open(os.path.join(self.root, path), encoding="utf-8", errors="replace") as f:
                problems.extend(self.check_text(path, f.read()))
            checked += 1
        return problems, checked, unowned


def main(argv):
    if len(argv) != 2:
        print("usage: check_layers.py BUILD_DIR/layers.json", file=sys.stderr)
        return 2
    try:
        with open(argv[1], encoding="utf-8") as f:
            layers = Layers(json.load(f))
    except (OSError, ValueError, KeyError, TypeError) as e:
        print(f"layers: cannot read the map of targets {argv[1]}: {e}", file=sys.stderr)
        return 2
    problems, checked, unowned = layers.check()
    for p in problems:
        print(p, file=sys.stderr)
    skipped = f"; {unowned} files no target of this build owns were skipped" if unowned else ""
    if problems:
        print(f"layers: {len(problems)} includes against the links in {checked} files{skipped}", file=sys.stderr)
        return 1
    print(f"layers: {checked} files follow their targets' links{skipped}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
