"""The host's entity tests' outside judge of DXF groups.

ezdxf_entities.py <file>: reads a DXF file with ezdxf and prints one line per entity of its
model space with the attributes the tests compare (numbers rounded to 6 places; the centres of
circles and arcs and the insertion points of texts in world coordinates, as ezdxf places them by
the entity's extrusion; an ellipse with the length of the curve ezdxf draws of it, rounded to 3
places, and "closed" when it ends where it starts).
ezdxf_entities.py --audit <file>: the same for a whole drawing, after one line per error
ezdxf's audit finds ("AUDIT <message>") and one per fault its reader mends or passes over
while loading ("LOAD <message>"): the file must read strictly.
ezdxf_entities.py --audit <file> <codes>: the same, each entity's line followed by the groups
of those codes (a comma-separated list) that the file gives the entity, as "code=value",
read with ezdxf's tag loader.
ezdxf_entities.py --write <file>: writes a DXF file (AC1015) with one entity of each kind
the host reads, as ezdxf writes them."""
import sys

import dxf_judge
import ezdxf
import ezdxf.path
from ezdxf.lldxf.loader import load_dxf_structure
from ezdxf.lldxf.tagger import ascii_tags_loader


def num(value):
    return f"{round(value, 6) + 0.0:g}"


def vec(value):
    return "(" + ",".join(num(c) for c in value) + ")"


def edge_text(edge):
    if edge.type == ezdxf.entities.boundary_paths.EdgeType.LINE:
        return f"line{vec(edge.start)}{vec(edge.end)}"
    return (f"arc{vec(edge.center)} r={num(edge.radius)} {num(edge.start_angle)}.."
            f"{num(edge.end_angle)} ccw={edge.ccw}")


def path_text(path):
    """A hatch's boundary path: its edges, or a polyline path's vertices (x, y, bulge)."""
    if hasattr(path, "vertices"):
        return "[polyline closed=" + str(path.is_closed) + " " + " ".join(
            vec(vertex) for vertex in path.vertices) + "]"
    return "[" + " ".join(edge_text(edge) for edge in path.edges) + "]"
def drawn(entity):
    """The length of the curve ezdxf draws of the entity (its path flattened), and whether it
    ends where it starts; "not drawn" when ezdxf draws nothing of it."""
    try:
        points = list(ezdxf.path.make_path(entity).flattening(1e-5))
    except (IndexError, ZeroDivisionError):
        return "not drawn"
    if len(points) < 2:
        return "not drawn"
    length = sum(a.distance(b) for a, b in zip(points, points[1:]))
    closed = " closed" if points[0].isclose(points[-1]) and length > 0.0 else ""
    return f"drawn={round(length, 3):g}{closed}"


def describe(entity):
    kind = entity.dxftype()
    d = entity.dxf
    if kind == "CIRCLE":
        return (f"CIRCLE {d.layer} {vec(entity.ocs().to_wcs(d.center))} r={num(d.radius)} "
                f"n={vec(d.extrusion)}")
    if kind == "ARC":
        return (f"ARC {vec(entity.ocs().to_wcs(d.center))} r={num(d.radius)} "
                f"{num(d.start_angle)}..{num(d.end_angle)}")
    if kind == "ELLIPSE":
        return (f"ELLIPSE {vec(d.center)} major={vec(d.major_axis)} ratio={num(d.ratio)} "
                f"{num(d.start_param)}..{num(d.end_param)} {drawn(entity)}")
    if kind == "POINT":
        return f"POINT {vec(d.location)}"
    if kind == "TEXT":
        return (f"TEXT '{d.text}' {vec(entity.ocs().to_wcs(d.insert))} h={num(d.height)} rot={num(d.rotation)} "
                f"halign={d.halign} valign={d.valign}")
    if kind == "POLYLINE" and entity.get_mode() == "AcDbPolyFaceMesh":
        faces = " ".join(
            "[" + ",".join(str(face.dxf.get(f"vtx{i}", 0)) for i in range(4)) + "]"
            for face in entity.vertices if face.is_face_record)
        points = " ".join(vec(v.dxf.location) for v in entity.vertices if v.is_poly_face_mesh_vertex)
        return f"POLYFACE {points} faces {faces}"
    if kind == "POLYLINE" and entity.get_mode() == "AcDbPolygonMesh":
        points = " ".join(vec(v.dxf.location) for v in entity.vertices)
        return (f"MESH {d.m_count}x{d.n_count} type={d.smooth_type} "
                f"closed={entity.is_m_closed},{entity.is_n_closed} {points}")
    if kind == "HATCH":
        paths = " ".join(path_text(path) for path in entity.paths)
        line = entity.pattern.lines[0]
        return (f"HATCH {d.pattern_name} scale={num(d.pattern_scale)} "
                f"angle={num(d.pattern_angle)} n={vec(d.extrusion)} elevation={num(d.elevation[2])} "
                f"{paths} pattern={num(line.angle)} {vec(line.base_point)} {vec(line.offset)}")
    if kind == "INSERT":
        scale = (d.xscale, d.yscale, d.zscale)
        scaled = f" scale={vec(scale)}" if scale != (1, 1, 1) else ""
        return f"INSERT {d.name} {vec(d.insert)} rot={num(d.rotation)}{scaled}"
    if kind == "VIEWPORT":
        return (f"VIEWPORT {vec(d.center)} {num(d.width)}x{num(d.height)} id={d.id} "
                f"dir={vec(d.view_direction_vector)} target={vec(d.view_target_point)} "
                f"height={num(d.view_height)} twist={num(d.view_twist_angle)} "
                f"clip={d.flags & 6} {num(d.front_clip_plane_z_value)},"
                f"{num(d.back_clip_plane_z_value)}")
    if kind == "POLYLINE":
        points = " ".join(vec(v.dxf.location) for v in entity.vertices)
        bulges = ",".join(num(v.dxf.bulge) for v in entity.vertices)
        return (f"POLYLINE {entity.get_mode()} closed={entity.is_closed} "
                f"elevation={num(d.elevation[2])} {points} bulges={bulges}")
    if kind == "SPLINE":
        return (f"SPLINE degree={d.degree} knots={len(entity.knots)} "
                f"controls={len(entity.control_points)} fits={len(entity.fit_points)} "
                f"end={vec(entity.control_points[-1])} flags={d.flags}"
                + (f" weights={','.join(num(w) for w in entity.weights)}" if len(entity.weights) else ""))
    return kind


def entity_groups(path, codes):
    """The groups of the codes that each entity record of the file has, by its handle."""
    with open(path, encoding="utf-8", errors="replace") as stream:
        sections = load_dxf_structure(ascii_tags_loader(stream))
    groups = {}
    for tags in sections.get("ENTITIES", []):
        handle = next((tag.value for tag in tags if tag.code == 5), None)
        groups[handle] = " ".join(
            f"{tag.code}={tag.value.strip()}" for tag in tags if tag.code in codes)
    return groups


def write(path):
    document = ezdxf.new("R2000")
    space = document.modelspace()
    space.add_circle((1, 2, 3), 2.5)
    space.add_arc((5, 0, 0), 3, 30, 270)
    space.add_ellipse((0, 5, 0), major_axis=(0, 4, 0), ratio=0.25, start_param=0.5,
                      end_param=2.5)
    space.add_point((7, 8, 9))
    space.add_text("P-101", dxfattribs={"insert": (1, 1, 0), "height": 2.0, "rotation": 90})
    space.add_polyline2d([(0, 0, 1), (2, 0, 0), (2, 2, 0)], format="xyb",
                         dxfattribs={"elevation": (0, 0, 1)})
    space.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)], close=True)
    space.add_spline(fit_points=[(0, 0, 0), (2, 3, 0), (5, 3, 1), (8, 0, 0)])
    document.saveas(path)


def main():
    if sys.argv[1] == "--write":
        write(sys.argv[2])
        return
    if sys.argv[1] == "--audit":
        document, faults = dxf_judge.strict_read(sys.argv[2])
        for fault in faults:
            print(fault.replace("audit: ", "AUDIT ", 1).replace("load: ", "LOAD ", 1))
    else:
        document = ezdxf.readfile(sys.argv[1])
    codes = {int(code) for code in sys.argv[3].split(",")} if len(sys.argv) > 3 else None
    groups = entity_groups(sys.argv[2], codes) if codes else {}
    for entity in document.modelspace():
        line = describe(entity)
        if codes:
            line += " | " + groups.get(entity.dxf.handle, "")
        print(line)


main()
