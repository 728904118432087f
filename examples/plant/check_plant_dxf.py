"""Judges the plant example's DXF file as ezdxf reads it; prints each difference and exits
with 1 when there is one.

  check_plant_dxf.py DXF TABLE

The drawing must hold the plant entities; the four plant groups in the group dictionary
with their members, each group object's OV_GRP record naming its master; the run's branch
as its child; each master's component data equal to its record of the component table
(read with dbfread); the duct group moved 3 units down by STRETCH and MOVE, the rest in place;
and every plant entity carrying proxy graphics that ezdxf draws as meshes, those of the pipes,
the elbows and the concentric reducer on their surfaces."""
import logging
import math
import sys

import ezdxf
from dbfread import DBF
from ezdxf.math import Vec3
from ezdxf.proxygraphic import ProxyGraphic
from ezdxf.render import MeshBuilder

# ezdxf warns of every mesh it decodes ("untested"): the checks below judge them.
logging.getLogger("ezdxf").setLevel(logging.ERROR)

ENTITIES = {"OV_CYLINDER": 7, "OV_TORUS": 2, "OV_CONE": 1, "OV_DOME": 2, "OV_REPAD": 1,
            "OV_DUCT": 1, "OV_SQ2RD": 1}
# Group name: (component tag, member count, master's DXF type).
GROUPS = {"OV_P101": ("P-101", 7, "OV_CYLINDER"), "OV_P102": ("P-102", 1, "OV_CYLINDER"),
          "OV_V201": ("V-201", 5, "OV_CYLINDER"), "OV_D301": ("D-301", 2, "OV_DUCT")}

faults = []


def expect(condition, text):
    if not condition:
        faults.append(text)


def fields(entity, app):
    """The field list of one application's extended data as {name: [values]}."""
    if not entity.has_xdata(app):
        return {}
    out, depth, current = {}, 0, None
    for tag in entity.get_xdata(app):
        if tag.code == 1002:
            depth += 1 if tag.value == "{" else -1
            if depth == 0 and current is not None:
                out[current[0]] = current[1:]
                current = None
        elif depth > 0 and current is None:
            current = [tag.value]
        elif depth > 0:
            current.append(tag.value)
    return out


def start(entity, subclass):
    """The first point (code 10) of a plant entity's own subclass."""
    return next((t.value for t in entity.xtags.get_subclass(subclass) if t.code == 10), None)


def same(stored, wanted):
    if isinstance(wanted, float):
        return abs(float(stored) - wanted) < 1e-9
    return str(stored).rstrip() == str(wanted).rstrip()


def mesh_points(entity, doc):
    """The vertices of the meshes ezdxf draws from the entity's proxy graphics."""
    points = []
    for drawn in ProxyGraphic(entity.proxy_graphic or b"", doc).virtual_entities():
        if drawn.dxftype() == "POLYLINE" and (drawn.is_poly_face_mesh or drawn.is_polygon_mesh):
            points += MeshBuilder.from_polyface(drawn).vertices
    return points


def off_frustum(point, start, start_radius, end, end_radius):
    """How far a point is from the side of the frustum (a cylinder for equal radii)."""
    axis = Vec3(end) - Vec3(start)
    t = (point - Vec3(start)).dot(axis) / axis.dot(axis)
    across = point - Vec3(start) - axis * t
    return abs(across.magnitude - (start_radius + (end_radius - start_radius) * t))


def off_torus(point, center, normal, bend, radius):
    """How far a point is from the torus of the tube radius about the bend circle."""
    q = point - Vec3(center)
    height = q.dot(Vec3(normal).normalize())
    in_plane = (q - Vec3(normal).normalize() * height).magnitude
    return abs(math.hypot(in_plane - bend, height) - radius)


SURFACE_SUBCLASSES = {"OV_CYLINDER": "Ov_Cylinder", "OV_CONE": "Ov_Cone", "OV_TORUS": "Ov_Torus"}


def off_surface(entity):
    """The distance of a point from the entity's surface, for the shapes with an equation."""
    kind = entity.dxftype()
    subclass = SURFACE_SUBCLASSES.get(kind)
    if subclass is None:
        return None
    g = {t.code: t.value for t in entity.xtags.get_subclass(subclass)}
    if kind == "OV_CYLINDER":
        return lambda p: off_frustum(p, g[10], g[40], g[11], g[40])
    if kind == "OV_CONE" and Vec3(g[12]).is_null:
        return lambda p: off_frustum(p, g[10], g[140], g[11], g[141])
    if kind == "OV_TORUS" and g[143] == g[144]:
        return lambda p: off_torus(p, g[10], g[11], g[140], g[143])
    return None


def check_graphics(doc):
    for entity in doc.modelspace():
        if entity.dxftype() not in ENTITIES:
            continue
        points = mesh_points(entity, doc)
        name = "%s %s" % (entity.dxftype(), entity.dxf.handle)
        expect(points, name + ": no proxy graphics ezdxf draws as a mesh")
        off = off_surface(entity)
        worst = max((off(p) for p in points), default=0.0) if off else 0.0
        expect(worst < 1e-6, "%s: proxy graphics %g off its surface" % (name, worst))


def check_data(tag, master, table):
    record = next((r for r in table if r["TAG"].strip() == tag), None)
    expect(record is not None, "%s: no record in the table" % tag)
    if record is None:
        return
    data = fields(master, record["APP"].strip())
    for name, wanted in record.items():
        stored = data.get(name, [None])[0]
        expect(stored is not None and same(stored, wanted),
               "%s: %s is %r, the table has %r" % (tag, name, stored, wanted))
    expect(fields(master, "OV_COMP").get("KIND", [None])[0] == record["KIND"].strip(),
           "%s: no component kind" % tag)


def main(path, table_path):
    doc = ezdxf.readfile(path)
    table = list(DBF(table_path, encoding="cp1252"))
    model = doc.modelspace()
    for kind, count in ENTITIES.items():
        found = len(model.query(kind))
        expect(found == count, "%d %s, wanted %d" % (found, kind, count))
    groups = doc.rootdict["ACAD_GROUP"]
    for name, (tag, count, master_type) in GROUPS.items():
        group = groups.get(name)
        expect(group is not None, "no group " + name)
        if group is None:
            continue
        handles = [e.dxf.handle for e in group]
        expect(len(handles) == count, "%s has %d members" % (name, len(handles)))
        record = fields(group, "OV_GRP")
        expect(record.get("GN", [None])[0] == name, "%s: group record %r" % (name, record))
        master = doc.entitydb.get(record.get("MN", [""])[0])
        expect(master is not None and master.dxftype() == master_type
               and master.dxf.handle in handles, "%s: master %r" % (name, master))
        if master is not None:
            check_data(tag, master, table)
    branch = fields(groups.get("OV_P102"), "OV_GRP") if "OV_P102" in groups else {}
    expect(branch.get("PR", [None])[0] == "OV_P101", "the branch's parent: %r" % branch)
    # STRETCH moved the whole duct group (one member picked) and nothing else.
    for kind, subclass, wanted in (("OV_DUCT", "Ov_Duct", (0, -13)),
                                   ("OV_SQ2RD", "Ov_Sq2Rd", (8, -13)),
                                   ("OV_CONE", "Ov_Cone", (12, 6))):
        entity = model.query(kind).first
        at = start(entity, subclass) if entity is not None else None
        expect(at is not None and abs(at[0] - wanted[0]) < 1e-9 and abs(at[1] - wanted[1]) < 1e-9,
               "%s starts at %r, wanted %r" % (kind, at, wanted))
    check_graphics(doc)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
