"""acis_cases.py - the judge of bodies' own cases (acis_judge.py --write <folder>): DXF files
of one 3D solid or region each, sound ones named good_*.dxf and ones with one fault each
named bad_<fault>.dxf.

A cube as ezdxf makes it of a mesh (planes and straight lines), in the binary form of
release 2018 and the text form of release 2010; a cube with a void; a square sheet as a
region; a cylinder of radius 2 and height 3 on the z axis with a cone surface and circles;
the same cylinder with its side an exact rational B-spline surface and its circles exact
rational B-spline curves. The faults: a cube's corner moved off its faces, the B-spline
cylinder's vertex moved off its side where that closes, a cube missing a face, a cube with
a face turned against its loops, a cube whose coedge names no partner, the square sheet as
a solid, a cylinder's side of the wrong radius, its circles' parameters covering half a
turn, the B-spline side's weights those of a polygon, and a solid without body data."""
import math
import os

import ezdxf
from ezdxf.acis import api as acis
from ezdxf.acis import entities as acis_entities
from ezdxf.acis.const import Tags
from ezdxf.acis.entities import NONE_REF
from ezdxf.acis.sab import Token
from ezdxf.math import Vec3
from ezdxf.render import MeshBuilder
from ezdxf.render import forms

RADIUS = 2.0
HEIGHT = 3.0
AXIS = Vec3(0, 0, 1)
# The weight of a quarter circle's middle control point.
QUARTER_WEIGHT = math.sqrt(0.5)
# The closures and singularities as the binary form numbers them.
CLOSED = 1
OPEN = 0
NO_SINGULARITY = 2
FULL = 0
SUBTYPE_VERSION = 21800


class ConeSurface(acis_entities.Surface):
    type = "cone-surface"

    def __init__(self, radius):
        self.radius = radius

    def write_common(self, exporter):
        super().write_common(exporter)
        exporter.write_loc_vec3(Vec3())
        exporter.write_dir_vec3(AXIS)
        exporter.write_loc_vec3(Vec3(self.radius, 0, 0))
        exporter.write_double(1.0)  # ratio
        exporter.write_interval(math.inf)
        exporter.write_interval(math.inf)
        exporter.write_double(0.0)  # sine
        exporter.write_double(1.0)  # cosine
        exporter.write_double(self.radius)  # the u parameter's scale
        exporter.write_bool(False, "reversed", "forward")


class EllipseCurve(acis_entities.Curve):
    type = "ellipse-curve"

    def __init__(self, height):
        self.height = height

    def write_common(self, exporter):
        super().write_common(exporter)
        exporter.write_loc_vec3(Vec3(0, 0, self.height))
        exporter.write_dir_vec3(AXIS)
        exporter.write_loc_vec3(Vec3(RADIUS, 0, 0))
        exporter.write_double(1.0)


def circle_poles(height):
    """The 9 control points and weights of a full circle of degree 2 about the axis."""
    corners = [(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1), (1, 0)]
    return ([Vec3(RADIUS * x, RADIUS * y, height) for x, y in corners],
            [1.0 if k % 2 == 0 else QUARTER_WEIGHT for k in range(len(corners))])


# The circle's knots (0 to 4, a quarter each) with their multiplicities, the end ones
# counted as the ACIS form counts them.
CIRCLE_KNOTS = [(0.0, 2), (1.0, 2), (2.0, 2), (3.0, 2), (4.0, 2)]
CIRCLE_END = 4.0


def spline_tokens(kind, degrees, closures, knot_lists, poles, weights):
    """The subtype data of an exact rational B-spline, as tokens of the binary form: a
    surface under the subtype's long name and its version, a curve under its short name."""
    tokens = [Token(Tags.SUBTYPE_START, 1), Token(Tags.ENTITY_TYPE, kind)]
    if kind == "exact_spl_sur":
        tokens.append(Token(Tags.INT, SUBTYPE_VERSION))
    tokens += [Token(Tags.ENUM, FULL), Token(Tags.ENTITY_TYPE, "nurbs")]
    tokens += [Token(Tags.INT, degree) for degree in degrees]
    if len(degrees) == 2:
        tokens.append(Token(Tags.ENTITY_TYPE, "both"))  # rational in both directions
    tokens += [Token(Tags.ENUM, closure) for closure in closures]
    if len(degrees) == 2:
        tokens += [Token(Tags.ENUM, NO_SINGULARITY)] * 2
    tokens += [Token(Tags.INT, len(knots)) for knots in knot_lists]
    for knots in knot_lists:
        for knot, multiplicity in knots:
            tokens += [Token(Tags.DOUBLE, knot), Token(Tags.INT, multiplicity)]
    for pole, weight in zip(poles, weights):
        tokens += [Token(Tags.LOCATION_VEC, pole), Token(Tags.DOUBLE, weight)]
    tokens += [Token(Tags.DOUBLE, 0.0), Token(Tags.SUBTYPE_END, 1)]
    return tokens


class SplineSurface(acis_entities.Surface):
    """The cylinder's side: a circle (u, closed) swept along the axis (v, degree 1)."""
    type = "spline-surface"

    def __init__(self, polygon_weights=False):
        self.polygon_weights = polygon_weights

    def write_common(self, exporter):
        super().write_common(exporter)
        exporter.write_bool(False, "reversed", "forward")
        bottom, weights = circle_poles(0.0)
        top = circle_poles(HEIGHT)[0]
        if self.polygon_weights:
            weights = [1.0] * len(weights)
        exporter.data.extend(spline_tokens(
            "exact_spl_sur", [2, 1], [CLOSED, OPEN], [CIRCLE_KNOTS, [(0.0, 1), (HEIGHT, 1)]],
            bottom + top, weights + weights))


class SplineCurve(acis_entities.Curve):
    type = "intcurve-curve"

    def __init__(self, height):
        self.height = height

    def write_common(self, exporter):
        super().write_common(exporter)
        exporter.write_bool(False, "reversed", "forward")
        poles, weights = circle_poles(self.height)
        exporter.data.extend(spline_tokens("exactcur", [2], [CLOSED], [CIRCLE_KNOTS],
                                           poles, weights))


def vertex_at(location):
    vertex = acis_entities.Vertex()
    vertex.point = acis_entities.Point()
    vertex.point.location = Vec3(location)
    return vertex


def circle_edge(curve, end_param):
    """A closed edge of one vertex at (RADIUS, 0, the curve's height)."""
    edge = acis_entities.Edge()
    edge.start_vertex = edge.end_vertex = vertex_at((RADIUS, 0, curve.height))
    edge.start_vertex.edge = edge
    edge.start_vertex.ref_count = 1
    edge.end_param = end_param
    edge.curve = curve
    return edge


def face_of(surface, coedge_loops):
    face = acis_entities.Face()
    face.surface = surface
    for coedges in coedge_loops:
        loop = acis_entities.Loop()
        loop.set_coedges(coedges)
        face.append_loop(loop)
    return face


def coedge_on(edge, reversed_):
    coedge = acis_entities.Coedge()
    coedge.edge = edge
    coedge.sense = reversed_
    if edge.coedge.is_none:
        edge.coedge = coedge
    return coedge


def plane(origin_height, normal):
    surface = acis_entities.Plane()
    surface.origin = Vec3(0, 0, origin_height)
    surface.normal = normal
    surface.u_dir = Vec3(1, 0, 0)
    surface.update_v_dir()
    return surface


def cylinder(side, curve_of, end_param):
    """The cylinder: its caps on planes, its side on the surface, its two circles on the
    curves curve_of gives at a height, each edge param from 0 to end_param."""
    bottom = circle_edge(curve_of(0.0), end_param)
    top = circle_edge(curve_of(HEIGHT), end_param)
    top_cap, side_top = coedge_on(top, False), coedge_on(top, True)
    bottom_cap, side_bottom = coedge_on(bottom, True), coedge_on(bottom, False)
    top_cap.add_partner_coedge(side_top)
    bottom_cap.add_partner_coedge(side_bottom)
    shell = acis_entities.Shell()
    shell.append_face(face_of(plane(HEIGHT, AXIS), [[top_cap]]))
    shell.append_face(face_of(plane(0.0, -AXIS), [[bottom_cap]]))
    shell.append_face(face_of(side, [[side_bottom], [side_top]]))
    return body_of(shell)


def body_of(shell):
    lump = acis_entities.Lump()
    lump.append_shell(shell)
    body = acis_entities.Body()
    body.append_lump(lump)
    return body


def cube():
    return acis.body_from_mesh(forms.cube())


def coedges_of(body):
    face = body.lumps()[0].shells()[0].faces()[0]
    return face.loop.coedges()


def moved_corner():
    body = cube()
    coedges_of(body)[0].edge.start_vertex.point.location += Vec3(0.01, 0, 0)
    return body


def moved_seam():
    """The B-spline cylinder with its top circle's vertex, where the side's closed sides
    meet, moved out from the axis."""
    body = cylinder(SplineSurface(), SplineCurve, CIRCLE_END)
    coedges_of(body)[0].edge.start_vertex.point.location += Vec3(0.01, 0, 0)
    return body


def hollow_cube():
    """A cube with a cubic void: a lump of two shells, the inner one facing into the void."""
    body = cube()
    void = forms.cube()
    void.scale_uniform(0.5)
    void.flip_normals()
    inner = acis.body_from_mesh(void).lumps()[0].shells()[0]
    body.lumps()[0].append_shell(inner)
    return body


def turned_face():
    body = cube()
    face = body.lumps()[0].shells()[0].faces()[0]
    face.sense = not face.sense
    return body


def missing_face():
    body = cube()
    shell = body.lumps()[0].shells()[0]
    shell.face = shell.face.next_face
    return body


def lone_coedge():
    body = cube()
    coedges_of(body)[0].partner_coedge = NONE_REF
    return body


def square_sheet():
    sheet = MeshBuilder()
    sheet.add_face(forms.square())
    return acis.body_from_mesh(sheet)


def save(folder, name, kind, body, release="R2018"):
    doc = ezdxf.new(release)
    entity = doc.modelspace().add_3dsolid() if kind == "3DSOLID" else \
        doc.modelspace().add_region()
    if body is not None:
        acis.export_dxf(entity, [body])
    doc.saveas(os.path.join(folder, name + ".dxf"))


def write(folder):
    cases = [
        ("good_cube", "3DSOLID", cube()),
        ("good_region", "REGION", square_sheet()),
        ("good_hollow_cube", "3DSOLID", hollow_cube()),
        ("good_cylinder", "3DSOLID", cylinder(ConeSurface(RADIUS), EllipseCurve,
                                              2 * math.pi)),
        ("good_spline_cylinder", "3DSOLID", cylinder(SplineSurface(), SplineCurve,
                                                     CIRCLE_END)),
        ("bad_moved_corner", "3DSOLID", moved_corner()),
        ("bad_moved_seam", "3DSOLID", moved_seam()),
        ("bad_missing_face", "3DSOLID", missing_face()),
        ("bad_turned_face", "3DSOLID", turned_face()),
        ("bad_lone_coedge", "3DSOLID", lone_coedge()),
        ("bad_open_solid", "3DSOLID", square_sheet()),
        ("bad_radius", "3DSOLID", cylinder(ConeSurface(RADIUS * 1.01), EllipseCurve,
                                           2 * math.pi)),
        ("bad_half_turn", "3DSOLID", cylinder(ConeSurface(RADIUS), EllipseCurve, math.pi)),
        ("bad_weights", "3DSOLID", cylinder(SplineSurface(polygon_weights=True), SplineCurve,
                                            CIRCLE_END)),
        ("bad_empty", "3DSOLID", None),
    ]
    for name, kind, body in cases:
        save(folder, name, kind, body)
    save(folder, "good_cube_text", "3DSOLID", cube(), "R2010")
