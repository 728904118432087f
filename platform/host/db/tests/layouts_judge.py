"""layouts_judge.py - which layout ezdxf finds each entity of a DXF file the host saved in.

layouts_judge.py --write <folder>: writes layouts.dxf (release 2000) into the folder: a line
and a circle in model space, in Layout1 (the current layout, block *Paper_Space) and in a
second layout, Layout2 (block *Paper_Space0); prints the name.
layouts_judge.py --compare <expected> <saved> ...: as dxf_judge.py tells; <expected> is a text
file of one line "<layout> <type> <handle>" for each entity of each layout. The saved file
must load strictly with a clean audit, and both ezdxf's reader and its recovering reader must
find those entities in those layouts, and no other."""
import os
import sys

import dxf_judge
import ezdxf
from ezdxf import recover


def write(folder):
    doc = ezdxf.new("R2000")
    doc.layouts.new("Layout2")
    for layout in (doc.modelspace(), doc.layout("Layout1"), doc.layout("Layout2")):
        layout.add_line((0, 0), (10, 0))
        layout.add_circle((5, 5), 2)
    doc.saveas(os.path.join(folder, "layouts.dxf"))
    print("layouts.dxf")


def placed(doc):
    """Each entity of each layout as a line "<layout> <type> <handle>", sorted."""
    return sorted(f"{layout.name} {entity.dxftype()} {entity.dxf.handle}"
                  for layout in doc.layouts for entity in layout)


def compare(expected, saved, _drawing):
    with open(expected, encoding="utf-8") as text:
        wanted = sorted(line.strip() for line in text if line.strip())
    doc, problems = dxf_judge.strict_read(saved)
    recovered, _auditor = recover.readfile(saved)
    for reader, found in (("reader", placed(doc)), ("recovering reader", placed(recovered))):
        problems += [f"{reader} misses: {line}" for line in wanted if line not in found]
        problems += [f"{reader} finds more: {line}" for line in found if line not in wanted]
    return problems


if __name__ == "__main__":
    sys.exit(dxf_judge.main(write, compare))
