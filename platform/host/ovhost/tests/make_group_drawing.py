"""Writes the DXF file named on the command line: three lines at y 1, 2 and 3 in a group
PAIR that also lists a member the file does not hold (a handle no record has)."""
import sys

import ezdxf

MISSING = "FFFF"


def main(path):
    doc = ezdxf.new("R2010")
    space = doc.modelspace()
    lines = [space.add_line((0, y), (10, y)) for y in (1, 2, 3)]
    group = doc.groups.new("PAIR")
    group.extend(lines)
    doc.saveas(path)
    with open(path, encoding="utf-8") as dxf:
        text = dxf.read()
    last = f"340\n{lines[-1].dxf.handle}\n"
    assert text.count(last) == 1
    with open(path, "w", encoding="utf-8") as dxf:
        dxf.write(text.replace(last, last + f"340\n{MISSING}\n"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
