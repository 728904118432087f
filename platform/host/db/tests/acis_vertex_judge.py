"""acis_vertex_judge.py - judges the bodies of the 3D solids and regions of a DXF file with ezdxf.

    acis_vertex_judge.py FILE.dxf [HANDLE=VOLUME ...]

Each body must load in ezdxf's ACIS loader (ezdxf.acis.api.load_dxf; but for a solid with a
void, which that loader cannot follow) and, read record by
record (ezdxf.acis.sab.parse_sab), be whole: every coedge's loop closes, a solid's every edge
is used by two coedges of opposite senses (a region's by one), every vertex lies on the curve
of each of its edges at the edge's parameter there and on the surface of each face around it
(planes, cones and cylinders, spheres, tori and B-spline surfaces evaluated here). For a
handle given with a volume, the body's faces must be planar polygons whose loops, turned as
the records say, enclose that volume. Prints one finding per line; exit status 1 when any.
"""
import math
import sys

import ezdxf
from ezdxf.acis import api as acis
from ezdxf.acis import sab

TOLERANCE = 1e-6


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    return math.sqrt(dot(a, a))


class Fields:
    """The values of a record's data, read in order as the record's layout gives them."""

    def __init__(self, record):
        self.tokens = record.data
        self.at = 0

    def take(self):
        token = self.tokens[self.at]
        self.at += 1
        return token.value

    def end(self):
        return self.take() if self.take() else None  # finite: its value

    def ints(self, count):
        return [self.take() for _ in range(count)]


def bspline(fields, directions):
    """An exact B-spline block after its opening tag: (degrees, knot vectors, poles, weights)."""
    assert fields.take() in ("exact_spl_sur", "exact_int_cur")
    fields.take()  # version
    fields.take()  # full
    rational = fields.take() == "nurbs"
    degrees = fields.ints(directions)
    if rational and directions == 2:
        assert fields.take() == "both"
    fields.ints(directions)  # closures
    if directions == 2:
        fields.ints(2)  # singularities
    counts = fields.ints(directions)
    vectors = []
    for degree, count in zip(degrees, counts):
        vector = []
        for index in range(count):
            knot, multiplicity = fields.take(), fields.take()
            end = index in (0, count - 1)
            vector += [knot] * (multiplicity + (1 if end else 0))
        vectors.append(vector)
    sizes = [len(v) - d - 1 for v, d in zip(vectors, degrees)]
    poles, weights = [], []
    for _ in range(math.prod(sizes)):
        poles.append((fields.take(), fields.take(), fields.take()))
        weights.append(fields.take() if rational else 1.0)
    return degrees, vectors, sizes, poles, weights


def basis(vector, degree, t):
    """The B-spline basis functions of the knot vector at t (Cox - de Boor)."""
    count = len(vector) - degree - 1
    t = min(max(t, vector[degree]), vector[count])
    values = [1.0 if vector[i] <= t < vector[i + 1] else 0.0 for i in range(len(vector) - 1)]
    if t >= vector[count]:
        last = max(i for i in range(len(vector) - 1) if vector[i] < vector[i + 1])
        values = [1.0 if i == last else 0.0 for i in range(len(vector) - 1)]
    for p in range(1, degree + 1):
        for i in range(len(vector) - p - 1):
            left = vector[i + p] - vector[i]
            right = vector[i + p + 1] - vector[i + 1]
            a = (t - vector[i]) / left * values[i] if left > 0 else 0.0
            b = (vector[i + p + 1] - t) / right * values[i + 1] if right > 0 else 0.0
            values[i] = a + b
    return values[:count]


def spline_point(spline, params):
    degrees, vectors, sizes, poles, weights = spline
    functions = [basis(v, d, t) for v, d, t in zip(vectors, degrees, params)]
    total, weight = (0.0, 0.0, 0.0), 0.0
    for index, (pole, w) in enumerate(zip(poles, weights)):
        u = index % sizes[0]
        factor = functions[0][u] * w
        if len(sizes) == 2:
            factor *= functions[1][index // sizes[0]]
        total = add(total, mul(pole, factor))
        weight += factor
    return mul(total, 1.0 / weight)


def spline_distance(spline, point):
    """The distance from the point to the spline: the closest of a grid, then refined."""
    degrees, vectors, sizes, _, _ = spline
    ranges = [(v[d], v[len(v) - d - 1]) for v, d in zip(vectors, degrees)]
    steps = 24
    grid = [[lo + (hi - lo) * k / steps for k in range(steps + 1)] for lo, hi in ranges]
    best = None
    for params in ([(u,) for u in grid[0]] if len(grid) == 1 else
                   [(u, v) for u in grid[0] for v in grid[1]]):
        d = norm(sub(spline_point(spline, params), point))
        if best is None or d < best[0]:
            best = (d, list(params))
    distance, params = best
    scales = [(hi - lo) / steps for lo, hi in ranges]
    for _ in range(60):  # pattern search around the closest grid point
        improved = False
        for axis in range(len(params)):
            for sign in (-1.0, 1.0):
                trial = list(params)
                lo, hi = ranges[axis]
                trial[axis] = min(max(trial[axis] + sign * scales[axis], lo), hi)
                d = norm(sub(spline_point(spline, trial), point))
                if d < distance:
                    distance, params, improved = d, trial, True
        if not improved:
            scales = [s / 2 for s in scales]
    return distance


class Body:
    def __init__(self, data):
        self.records = sab.parse_sab(data).entities
        self.index = {id(r): i for i, r in enumerate(self.records)}

    def of(self, name):
        return [r for r in self.records if r.name == name]

    def number(self, record):
        return self.index[id(record)]

    # Curves: their point at a parameter.
    def curve_point(self, curve, t):
        f = Fields(curve)
        f.take()  # pattern
        if curve.name == "straight-curve":
            root, direction = f.take(), f.take()
            return add(root, mul(direction, t))
        if curve.name == "ellipse-curve":
            centre, normal, major, ratio = f.take(), f.take(), f.take(), f.take()
            minor = mul(cross(normal, major), ratio)
            return add(centre, add(mul(major, math.cos(t)), mul(minor, math.sin(t))))
        if curve.name == "intcurve-curve":
            f.take()  # sense
            f.take()  # subtype start
            return spline_point(bspline(f, 1), (t,))
        raise AssertionError("a curve of type " + curve.name)

    # Surfaces: the distance of a point from them.
    def surface_distance(self, surface, p):
        f = Fields(surface)
        f.take()  # pattern
        if surface.name == "plane-surface":
            root, normal = f.take(), f.take()
            return abs(dot(sub(p, root), normal))
        if surface.name == "cone-surface":
            centre, axis, major, _ratio = f.take(), f.take(), f.take(), f.take()
            f.end(), f.end()
            sine, cosine = f.take(), f.take()
            d = sub(p, centre)
            h = dot(d, axis)
            radial = norm(sub(d, mul(axis, h)))
            return abs(radial - (norm(major) + h * sine / cosine)) * cosine
        if surface.name == "sphere-surface":
            centre, radius = f.take(), f.take()
            return abs(norm(sub(p, centre)) - abs(radius))
        if surface.name == "torus-surface":
            centre, axis, major, minor = f.take(), f.take(), f.take(), f.take()
            d = sub(p, centre)
            h = dot(d, axis)
            radial = norm(sub(d, mul(axis, h)))
            return abs(math.hypot(radial - major, h) - abs(minor))
        if surface.name == "spline-surface":
            f.take()  # sense
            f.take()  # subtype start
            return spline_distance(bspline(f, 2), p)
        raise AssertionError("a surface of type " + surface.name)

    def findings(self, solid, volume):
        found = []
        coedges = self.of("coedge")
        uses = {}
        for c in coedges:
            f = Fields(c)
            f.take()
            nxt, prev, partner, edge, reversed_, loop = (f.take() for _ in range(6))
            uses.setdefault(self.number(edge), []).append((c, reversed_, loop))
            if Fields(nxt).tokens[2].value is not c or Fields(prev).tokens[1].value is not c:
                found.append("coedge %d: its loop does not run through it" % self.number(c))
        for edge in self.of("edge"):
            used = uses.get(self.number(edge), [])
            senses = sorted(reversed_ for _, reversed_, _ in used)
            if solid and senses != [False, True]:
                found.append("edge %d: used by coedges of senses %s" % (self.number(edge), senses))
            if not solid and len(used) != 1:
                found.append("edge %d: used by %d coedges" % (self.number(edge), len(used)))
            f = Fields(edge)
            f.take()
            start, t0, end, t1, _coedge, curve = (f.take() for _ in range(6))
            faces = [Fields(loop).tokens[3].value for _, _, loop in used]
            for vertex, t in ((start, t0), (end, t1)):
                point = Fields(Fields(vertex).tokens[3].value).tokens[1].value
                off = norm(sub(self.curve_point(curve, t), point))
                if off > TOLERANCE:
                    found.append("edge %d: its vertex is %g off its curve at %g"
                                 % (self.number(edge), off, t))
                for face in faces:
                    surface = Fields(face).tokens[5].value
                    off = self.surface_distance(surface, point)
                    if off > TOLERANCE:
                        found.append("face %d: a vertex is %g off its %s"
                                     % (self.number(face), off, surface.name))
        if volume is not None:
            enclosed = self.polyhedron_volume(uses)
            if abs(enclosed - volume) > 1e-6 * max(1.0, volume):
                found.append("the faces enclose %r, not %r" % (enclosed, volume))
        return found

    def polyhedron_volume(self, uses):
        """The volume the planar loops enclose, each coedge from its start to its end."""
        total = 0.0
        for c in self.of("coedge"):
            f = Fields(c)
            f.take()
            f.take(), f.take(), f.take()
            edge, reversed_ = f.take(), f.take()
            e = Fields(edge)
            e.take()
            start, _, end = e.take(), e.take(), e.take()
            a, b = (end, start) if reversed_ else (start, end)
            pa = Fields(Fields(a).tokens[3].value).tokens[1].value
            pb = Fields(Fields(b).tokens[3].value).tokens[1].value
            # The loop's plane normal, turned by the face's sense, times the edge's moment.
            loop = Fields(c).tokens[6].value
            face = Fields(loop).tokens[3].value
            surface = Fields(face).tokens[5].value
            normal = Fields(surface).tokens[2].value
            if Fields(face).tokens[6].value:
                normal = mul(normal, -1.0)
            root = Fields(surface).tokens[1].value
            # Green: a face's area vector is half the sum of p x q over its edges; its volume
            # share is (area . normal) * (root . normal) / 3.
            total += dot(cross(pa, pb), normal) * 0.5 * dot(root, normal) / 3.0
        return total


def main():
    doc = ezdxf.readfile(sys.argv[1])
    volumes = dict(arg.split("=") for arg in sys.argv[2:])
    bodies = [e for e in doc.modelspace() if e.dxftype() in ("3DSOLID", "REGION", "BODY")]
    findings = []
    for entity in bodies:
        handle = entity.dxf.handle
        try:
            body = Body(entity.sab)
            # ezdxf's loader (0.18) takes a shell's next-shell pointer for one to a record of
            # type "next_shell" and refuses any lump of more than one shell (a solid with a
            # void): such bodies are judged by their records alone.
            voids = any(Fields(shell).tokens[1].value.name == "shell" for shell in body.of("shell"))
            if not voids and not acis.load_dxf(entity):
                findings.append("%s %s: no body" % (entity.dxftype(), handle))
                continue
            volume = float(volumes[handle]) if handle in volumes else None
            for finding in body.findings(entity.dxftype() == "3DSOLID", volume):
                findings.append("%s %s: %s" % (entity.dxftype(), handle, finding))
        except Exception as error:  # a body ezdxf cannot read is a finding
            findings.append("%s %s: %s: %s" % (entity.dxftype(), handle, type(error).__name__,
                                               error))
    for handle in volumes:
        if handle not in {e.dxf.handle for e in bodies}:
            findings.append("no body of handle " + handle)
    for finding in findings:
        print(finding)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
