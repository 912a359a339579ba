#!/usr/bin/env python3
"""The floors of the source tree, read from its includes.

Folders stand on floors, listed here from the top down: a folder may include only folders
listed below it (its own included), so no include points up and no two folders need each
other. Beside that, a source of the fitcore library (base, data, operations) includes no
header of fitui (windows) or fitplatform (adapters), and an adapter of fitplatform includes
nothing above base/. Which library a source belongs to is read from its folder's
CMakeLists.txt. Prints every breach and exits 1 when there is one.
"""
import os
import re
import sys

FLOORS = [
    "app",
    "downloads", "datamgmt", "cashbook", "messaging",
    "reports", "catalogues", "sales", "checkin", "members", "core",
    "uicommon",
    "platform",
    "data",
    "calendar",
    "base",
]
PLATFORM_MAY_USE = {"platform", "base"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCES = re.compile(r"target_sources\((\w+)\s+PRIVATE([^)]*)\)", re.S)


def libraries(root):
    """file path (folder/name without extension) -> library, from the folders' lists"""
    owner = {}
    for folder in FLOORS:
        lists = os.path.join(root, folder, "CMakeLists.txt")
        if not os.path.exists(lists):
            continue
        with open(lists, encoding="utf-8") as f:
            text = re.sub(r"#.*", "", f.read())
        for lib, names in SOURCES.findall(text):
            for name in names.split():
                stem, ext = os.path.splitext(name)
                if ext == ".cpp":
                    owner[f"{folder}/{stem}"] = lib
    return owner


def library_of(path, owner):
    stem = os.path.splitext(path)[0]
    if stem in owner:
        return owner[stem]
    folder = path.split("/")[0]
    # a header without a source of its own belongs with its folder's only library
    libs = {lib for key, lib in owner.items() if key.startswith(folder + "/")}
    if len(libs) == 1:
        return libs.pop()
    name = os.path.basename(stem)
    return "fitui" if re.match(r"u[A-Z]", name) else "fitcore"


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    owner = libraries(root)
    rank = {folder: i for i, folder in enumerate(FLOORS)}
    breaches = []
    for folder in FLOORS:
        base = os.path.join(root, folder)
        if not os.path.isdir(base):
            continue
        for name in sorted(os.listdir(base)):
            if not name.endswith((".h", ".cpp")):
                continue
            path = f"{folder}/{name}"
            with open(os.path.join(base, name), encoding="utf-8") as f:
                includes = INCLUDE.findall(f.read())
            lib = library_of(path, owner)
            for inc in includes:
                target = inc.split("/")[0]
                if target not in rank:
                    continue  # generated headers (ui_*.h, BuildConfig.h)
                if rank[target] < rank[folder]:
                    breaches.append(f"{path} includes {inc}: {target}/ stands above {folder}/")
                    continue
                if lib == "fitplatform" and target not in PLATFORM_MAY_USE:
                    breaches.append(f"{path} includes {inc}: an adapter stands on base/ only")
                target_lib = library_of(inc, owner)
                if lib == "fitcore" and target_lib != "fitcore":
                    breaches.append(f"{path} includes {inc}: an operation includes {target_lib}")
    for b in breaches:
        print(b)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
