"""Reads the DXF file named on the command line and prints each 330 group (owner or
persistent reactor) whose handle the file does not hold, as "unresolved 330 H in R" (R the
handle of the record naming it), then, as ezdxf reads it, each group by name with the count
of its members: "group NAME N". Exits 1 when a 330 does not resolve."""
import sys

import ezdxf


def pairs(path):
    """The file's (code, value) pairs, codes as numbers."""
    with open(path, encoding="utf-8", errors="replace") as dxf:
        lines = [line.strip() for line in dxf]
    return [(int(code), value) for code, value in zip(lines[0::2], lines[1::2])]


def unresolved(path):
    """(handle named by a 330, record naming it) for each 330 the file does not resolve."""
    held, named, record = set(), [], None
    for code, value in pairs(path):
        if code == 0:
            record = None
        elif code in (5, 105):
            held.add(value.upper())
            record = value.upper()
        elif code == 330 and value != "0":
            named.append((value.upper(), record))
    return [(handle, owner) for handle, owner in named if handle not in held]


def main(path):
    missing = unresolved(path)
    for handle, owner in missing:
        print(f"unresolved 330 {handle} in {owner}")
    doc = ezdxf.readfile(path)
    for name, group in sorted(doc.groups):
        print(f"group {name} {len(group)}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
