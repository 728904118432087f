"""The host's tests' outside judge of where entities whose DXF points are in their object
coordinate system lie in the world.

world_points.py <original> [<saved>...]: reads the original DXF file as ezdxf reads a file of
another writer, then each saved one strictly (dxf_judge.strict_read: a line per fault its
reader mended or its audit found), and prints for each file, after a line "-- <n>" (n counts
the files from 0), one line per arc, circle and text of its model space with its points in
world coordinates as ezdxf places them by the entity's extrusion (the arbitrary axis
algorithm), numbers rounded to 6 places:
  ARC <start> <middle> <end>
  CIRCLE <centre> r=<radius>
  TEXT <insertion point> [<alignment point>, when justified]"""
import sys

import dxf_judge
import ezdxf


def num(value):
    return f"{round(value, 6) + 0.0:g}"


def vec(value):
    return "(" + ",".join(num(c) for c in value) + ")"


def describe(entity):
    kind = entity.dxftype()
    d = entity.dxf
    if kind == "ARC":
        span = (d.end_angle - d.start_angle) % 360.0 or 360.0
        points = entity.vertices([d.start_angle, d.start_angle + span / 2.0, d.end_angle])
        return "ARC " + " ".join(vec(point) for point in points)
    if kind == "CIRCLE":
        return f"CIRCLE {vec(entity.ocs().to_wcs(d.center))} r={num(d.radius)}"
    if kind == "TEXT":
        line = f"TEXT {vec(entity.ocs().to_wcs(d.insert))}"
        if d.halign or d.valign:
            line += f" {vec(entity.ocs().to_wcs(d.align_point))}"
        return line
    return None


def main():
    for at, path in enumerate(sys.argv[1:]):
        print(f"-- {at}")
        if at == 0:
            document = ezdxf.readfile(path)
        else:
            document, faults = dxf_judge.strict_read(path)
            for fault in faults:
                print(fault)
        for entity in document.modelspace():
            line = describe(entity)
            if line is not None:
                print(line)


main()
