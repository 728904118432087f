"""Writes the DXF file named on the command line: the entities the object-snap test snaps
to, apart from each other in model space (a line, an arc, a circle, a point, two crossing
lines, a 2D polyline with an arc segment and a block reference of a block holding a line)."""
import sys

import ezdxf


def main(path):
    doc = ezdxf.new("R2010")
    space = doc.modelspace()
    space.add_line((0, 0), (10, 0))
    space.add_arc((20, 0), 5, 0, 90)
    space.add_circle((40, 0), 5)
    space.add_point((60, 0))
    space.add_line((30, 20), (40, 30))
    space.add_line((30, 30), (40, 20))
    # (0,20) to (10,20), then a half turn about (10,25) through (15,25) to (10,30).
    space.add_polyline2d([(0, 20, 0, 0, 0), (10, 20, 0, 0, 1), (10, 30, 0, 0, 0)],
                         format="xyseb")
    block = doc.blocks.new("STUB")
    block.add_line((0, 0), (1, 0))
    space.add_blockref("STUB", (20, 40), dxfattribs={"xscale": 2, "yscale": 2, "zscale": 2})
    doc.saveas(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
