"""Reads a DXF file with ezdxf and prints one line per entity of its model space with the
attributes the host's entity tests compare (numbers rounded to 6 places)."""
import sys

import ezdxf


def num(value):
    return f"{round(value, 6) + 0.0:g}"


def vec(value):
    return "(" + ",".join(num(c) for c in value) + ")"


def describe(entity):
    kind = entity.dxftype()
    d = entity.dxf
    if kind == "CIRCLE":
        return f"CIRCLE {d.layer} {vec(d.center)} r={num(d.radius)} n={vec(d.extrusion)}"
    if kind == "ARC":
        return (f"ARC {vec(d.center)} r={num(d.radius)} "
                f"{num(d.start_angle)}..{num(d.end_angle)}")
    if kind == "ELLIPSE":
        return (f"ELLIPSE {vec(d.center)} major={vec(d.major_axis)} ratio={num(d.ratio)} "
                f"{num(d.start_param)}..{num(d.end_param)}")
    if kind == "POINT":
        return f"POINT {vec(d.location)}"
    if kind == "TEXT":
        return (f"TEXT '{d.text}' {vec(d.insert)} h={num(d.height)} rot={num(d.rotation)} "
                f"halign={d.halign} valign={d.valign}")
    if kind == "POLYLINE":
        points = " ".join(vec(v.dxf.location) for v in entity.vertices)
        bulges = ",".join(num(v.dxf.bulge) for v in entity.vertices)
        return (f"POLYLINE {entity.get_mode()} closed={entity.is_closed} "
                f"elevation={num(d.elevation[2])} {points} bulges={bulges}")
    if kind == "SPLINE":
        return (f"SPLINE degree={d.degree} knots={len(entity.knots)} "
                f"controls={len(entity.control_points)} fits={len(entity.fit_points)} "
                f"end={vec(entity.control_points[-1])}")
    return kind


def main():
    document = ezdxf.readfile(sys.argv[1])
    for entity in document.modelspace():
        print(describe(entity))


main()
