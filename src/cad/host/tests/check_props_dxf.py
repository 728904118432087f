"""Prints what ezdxf finds of the layers, colours and blocks the property forms made.

usage: check_props_dxf.py drawing.dxf
One fact a line, "name: value", for the test to compare."""
import sys
from collections import Counter

import ezdxf


def main(path):
    doc = ezdxf.readfile(path)
    pipes = doc.layers.get("PIPES")
    print("layer PIPES colour: %d" % pipes.color)
    lines = doc.modelspace().query("LINE")
    for line in lines:
        print("line: layer %s colour %d" % (line.dxf.layer, line.dxf.get("color", 256)))
        tags = line.get_xdata("OV_HLR") if line.has_xdata("OV_HLR") else []
        print("line OV_HLR: %s" % " ".join("%d:%s" % (tag.code, tag.value) for tag in tags))
    master = doc.blocks.get("OV_MASTER")
    print("master block: %s" % [(e.dxftype(), e.dxf.get("color", 256)) for e in master])
    inserts = Counter(e.dxf.name for e in doc.modelspace().query("INSERT"))
    for name in ("MARK-1", "MARK.1"):
        print("inserts %s: %d" % (name, inserts[name]))


if __name__ == "__main__":
    main(sys.argv[1])
