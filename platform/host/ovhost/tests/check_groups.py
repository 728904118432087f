"""Reads the DXF file named on the command line with ezdxf and prints, for each group by
name, how many members the file lists for it and how many of them ezdxf finds in the file:
"NAME listed=N found=M". Exits 1 when a group lists a member the file does not hold."""
import sys

import ezdxf


def listed_members(path):
    """The number of member handles (340) each GROUP record lists, by its handle."""
    with open(path, encoding="utf-8", errors="replace") as dxf:
        lines = [line.strip() for line in dxf]
    counts, current = {}, None
    in_group = False
    for code, value in zip(lines[0::2], lines[1::2]):
        if code == "0":
            in_group, current = value == "GROUP", None
        elif in_group and code == "5":
            current = value.upper()
            counts[current] = 0
        elif in_group and code == "340" and current is not None:
            counts[current] += 1
    return counts


def main(path):
    listed = listed_members(path)
    doc = ezdxf.readfile(path)
    complete = True
    for name, group in sorted(doc.groups):
        count = listed.get(group.dxf.handle.upper(), 0)
        found = len(group)
        complete = complete and count == found
        print(f"{name} listed={count} found={found}")
    return 0 if complete else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
