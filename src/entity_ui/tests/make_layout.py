"""Writes the DXF file named on the command line: an empty model space and a layout with three
floating viewports side by side, numbered 2, 3 and 4."""
import sys

import ezdxf


def main(path):
    doc = ezdxf.new("R2010")
    paper = doc.layout("Layout1")
    for number, x in ((2, 50), (3, 150), (4, 250)):
        viewport = paper.add_viewport(center=(x, 100), size=(90, 90),
                                      view_center_point=(2.5, 0), view_height=10)
        viewport.dxf.id = number
        viewport.dxf.status = number
    doc.saveas(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
