"""dxf_keeps.py - what a DXF save through the console host keeps of what other programs give,
as ezdxf reads it.

dxf_keeps.py --write-far <path>: writes a drawing of release 2018 (ezdxf) whose entities this
host keeps as records, far from a line at the origin: polylines (one with a bulge), a 3D face,
a paragraph text, a raster image, an infinite line.
dxf_keeps.py --extents <saved>: prints each entity of model space the saved extents ($EXTMIN,
$EXTMAX) leave out (its box as ezdxf works it out; a paragraph text's insertion point, as
ezdxf's box of it rests on a font), infinite lines apart.
dxf_keeps.py --bodies <original> <saved> ...: prints each 3D solid (by handle) whose body data
(ACDSDATA) the saved file does not hold byte for byte.
Exits 1 when it printed anything."""
import sys

import ezdxf
from ezdxf import bbox
from ezdxf.math import Vec3

TOLERANCE = 1e-9


def write_far(path):
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 1))
    msp.add_lwpolyline([(1000, 1000), (1200, 1100)])
    # Closed, with a bulge whose arc reaches below its vertices (to y = -302.5).
    msp.add_lwpolyline([(-300, -300, 0, 0, 0.5), (-290, -300), (-290, -290)], format="xyseb",
                       close=True)
    msp.add_3dface([(-50, -60, 0), (-40, -60, 0), (-40, -50, 30)])
    msp.add_mtext("far words", dxfattribs={"insert": (300, -200), "char_height": 2})
    image = doc.add_image_def(filename="plan.png", size_in_pixel=(640, 360))
    msp.add_image(image, insert=(-500, 20), size_in_units=(64, 36))
    msp.add_xline((0, 0), (1, 1))
    doc.saveas(path)
    return []


def left_out(saved):
    doc = ezdxf.readfile(saved)
    low, high = Vec3(doc.header["$EXTMIN"]), Vec3(doc.header["$EXTMAX"])
    found = []
    for entity in doc.modelspace():
        if entity.dxftype() in ("XLINE", "RAY"):
            continue
        box = bbox.extents([entity])
        points = [entity.dxf.insert] if entity.dxftype() == "MTEXT" else [box.extmin, box.extmax]
        for point in points:
            if not all(low[i] - TOLERANCE <= point[i] <= high[i] + TOLERANCE for i in range(3)):
                found.append(f"{entity.dxftype()} at {point} outside {low} to {high}")
    return found


def bodies(pairs):
    found = []
    for original, saved in zip(pairs[::2], pairs[1::2]):
        before, after = ezdxf.readfile(original), ezdxf.readfile(saved)
        for solid in before.modelspace().query("3DSOLID"):
            handle = solid.dxf.handle
            data = before.acdsdata.get_acis_data(handle)
            if after.acdsdata.get_acis_data(handle) != data or not data:
                found.append(f"{saved}: 3DSOLID {handle} without its {len(data)} bytes of body")
    return found


if __name__ == "__main__":
    mode, arguments = sys.argv[1], sys.argv[2:]
    problems = (write_far(arguments[0]) if mode == "--write-far" else
                left_out(arguments[0]) if mode == "--extents" else bodies(arguments))
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)
