"""acis_geometry.py - the surfaces and curves of an ACIS body as the judge of bodies
(acis_judge.py) evaluates them: read from a record's values (binary or text form alike),
each answers its point at parameters and the distance of a point from it.

Planes, cones (a cylinder is a cone of sine 0), spheres and tori, straight lines and
ellipses (a circle is one of ratio 1) are measured by their formulas; an elliptic cone, an
ellipse and the spline kinds (the exact B-spline surface of a spline-surface record and the
exact B-spline curve of an intcurve-curve record, rational or not, with their knots and
multiplicities) by the nearest points of a grid of parameters refined by Newton's method.
A record this module does not know raises Unjudged with what it is."""
import functools
import math
import re

from ezdxf.acis.const import Tags
from ezdxf.math import Vec3

# How many grid points each knot span (or a quarter turn of an angle) gives the search for
# the nearest point, and how many steps of Newton's method refine it.
GRID_PER_SPAN = 8
# The most grid points in one direction, whatever the spans (Newton's method does the rest),
# and how many of the nearest grid points Newton's method starts from.
MOST_GRID = 32
STARTS = 6
NEWTON_STEPS = 30
# The step of the difference quotients, relative to the parameter range.
DIFFERENCE_STEP = 1e-7
# A step of Newton's method that moves the parameters less than this, relative to their
# range, has settled: the steps after it would move them no further.
SETTLED = 1e-12
# The closures and singularities the binary form gives as numbers.
CLOSURES = {0: "open", 1: "closed", 2: "periodic"}
FULL_SPLINE = {0, "full"}
# The spline subtypes whose data is the B-spline itself, by their short and long names (a
# long one followed by its version).
EXACT_SURFACE = {"exactsur", "exact_spl_sur"}
EXACT_CURVE = {"exactcur", "exact_int_cur"}
INTEGER = re.compile(r"^[+-]?\d+$")


class Unjudged(Exception):
    """A record whose kind or form the judge cannot evaluate."""


class Values:
    """The values of one record after its attribute pointer and identifier, read in order,
    from the binary form's tagged tokens or the text form's words alike."""

    def __init__(self, record):
        self.name = record.name
        self.items = list(record.data)
        self.at = 0

    def _next(self):
        if self.at >= len(self.items):
            raise Unjudged(f"{self.name}: fewer values than its kind has")
        item = self.items[self.at]
        self.at += 1
        return item

    def peek(self):
        return self.items[self.at] if self.at < len(self.items) else None

    def pointer(self):
        item = self._next()
        if hasattr(item, "tag"):
            if item.tag != Tags.POINTER:
                raise Unjudged(f"{self.name}: a pointer expected, {item} found")
            return item.value
        if not hasattr(item, "name"):
            raise Unjudged(f"{self.name}: a pointer expected, {item} found")
        return item

    def number(self):
        item = self._next()
        if hasattr(item, "tag"):
            if item.tag not in (Tags.INT, Tags.DOUBLE):
                raise Unjudged(f"{self.name}: a number expected, {item} found")
            return float(item.value)
        try:
            return float(item)
        except (TypeError, ValueError):
            raise Unjudged(f"{self.name}: a number expected, {item!r} found") from None

    def integer(self):
        value = self.number()
        if value != int(value):
            raise Unjudged(f"{self.name}: an integer expected, {value} found")
        return int(value)

    def vector(self):
        item = self.peek()
        if hasattr(item, "tag") and item.tag in (Tags.LOCATION_VEC, Tags.DIRECTION_VEC):
            self.at += 1
            return Vec3(item.value)
        return Vec3(self.number(), self.number(), self.number())

    def flag(self, true_word):
        """A flag: the binary form's true or false, or the text form's word."""
        item = self._next()
        if hasattr(item, "tag"):
            if item.tag not in (Tags.BOOL_TRUE, Tags.BOOL_FALSE):
                raise Unjudged(f"{self.name}: a flag expected, {item} found")
            return item.tag == Tags.BOOL_TRUE
        return item == true_word

    def word(self):
        """A word or an enumeration (a number in the binary form)."""
        item = self._next()
        if hasattr(item, "tag"):
            return item.value
        return int(item) if INTEGER.match(str(item)) else item

    def is_integer_next(self):
        item = self.peek()
        if hasattr(item, "tag"):
            return item.tag == Tags.INT
        return item is not None and bool(INTEGER.match(str(item)))

    def interval(self):
        """A bound: infinite, or finite and its value."""
        return self.number() if self.flag("F") else math.inf

    def subtype_start(self):
        item = self._next()
        if not (getattr(item, "tag", None) == Tags.SUBTYPE_START or item == "{"):
            raise Unjudged(f"{self.name}: no subtype data")


def evaluated_grid(evaluate, ranges, counts):
    """The grid points over the ranges, each as its parameters and the point they give."""
    counts = [min(count, MOST_GRID) for count in counts]
    axes = [[low + (high - low) * k / count for k in range(count + 1)]
            for (low, high), count in zip(ranges, counts)]
    grid = [[]]
    for axis in axes:
        grid = [params + [value] for params in grid for value in axis]
    return [(params, evaluate(*params)) for params in grid]


def nearest_on_grid(grid, point):
    """The parameters of the points of the evaluated grid nearest the point, nearest first."""
    return [params for params, _ in
            sorted(grid, key=lambda item: (item[1] - point).magnitude)[:STARTS]]


def refine(evaluate, point, params, ranges):
    """Newton's method (Gauss-Newton on the squared distance) from the parameters, kept in
    the ranges, until it settles; answers the distance of the point from the nearest point it went through (a
    step can overshoot where the surface bends, and the start is never lost so)."""
    params = list(params)
    nearest = math.inf
    for _ in range(NEWTON_STEPS):
        here = evaluate(*params)
        nearest = min(nearest, (here - point).magnitude)
        derivatives = []
        for k, (low, high) in enumerate(ranges):
            step = DIFFERENCE_STEP * max(high - low, 1.0)
            ahead, behind = list(params), list(params)
            ahead[k] = min(params[k] + step, high)
            behind[k] = max(params[k] - step, low)
            derivatives.append((evaluate(*ahead) - evaluate(*behind)) / (ahead[k] - behind[k]))
        off = here - point
        if len(params) == 1:
            d = derivatives[0]
            square = d.dot(d)
            if square == 0:
                break
            moves = [-off.dot(d) / square]
        else:
            du, dv = derivatives
            a, b, c = du.dot(du), du.dot(dv), dv.dot(dv)
            determinant = a * c - b * b
            if determinant == 0:
                break
            gu, gv = off.dot(du), off.dot(dv)
            moves = [(-gu * c + gv * b) / determinant, (gu * b - gv * a) / determinant]
        moved = [min(max(p + m, low), high) for p, m, (low, high) in zip(params, moves, ranges)]
        settled = all(abs(m - p) <= SETTLED * max(high - low, 1.0)
                      for p, m, (low, high) in zip(params, moved, ranges))
        params = moved
        if settled:
            break
    return min(nearest, (evaluate(*params) - point).magnitude)


def numeric_distance(evaluate, point, ranges, grid):
    """The distance of the point from the nearest point Newton's method finds from each of
    the points of the evaluated grid over the ranges nearest it (one start alone can end in
    a local minimum across a thin part, as a pipe's far wall)."""
    return min(refine(evaluate, point, start, ranges)
               for start in nearest_on_grid(grid, point))


def angle_grid(span):
    return max(4, int(GRID_PER_SPAN * span / (math.pi / 2)))


class Plane:
    def __init__(self, values):
        self.origin = values.vector()
        self.normal = values.vector().normalize()
        self.u_dir = values.vector()
        reverse_v = values.flag("reverse_v")
        v_dir = self.normal.cross(self.u_dir)
        self.v_dir = -v_dir if reverse_v else v_dir

    def evaluate(self, u, v):
        return self.origin + self.u_dir * u + self.v_dir * v

    def distance(self, point):
        return abs((point - self.origin).dot(self.normal))


def axial(point, center, axis):
    """The height of the point along the axis through the center and its distance from it."""
    offset = point - center
    height = offset.dot(axis)
    return height, (offset - axis * height).magnitude


class Cone:
    """A cone (a cylinder where its sine is 0): radius |major| at the center, growing by
    sine / cosine along the axis; an elliptic one where its ratio is not 1."""

    def __init__(self, values):
        self.center = values.vector()
        self.axis = values.vector().normalize()
        self.major = values.vector()
        self.ratio = values.number()
        values.interval(), values.interval()
        self.sine = values.number()
        self.cosine = values.number()
        values.number()  # the scale of the u parameter
        if self.cosine == 0 or self.major.magnitude == 0:
            raise Unjudged("cone-surface: a degenerate cone")
        self.slope = self.sine / self.cosine
        self.minor = self.axis.cross(self.major) * self.ratio

    def evaluate(self, u, v):
        scale = 1 + v * self.slope / self.major.magnitude
        return (self.center + self.axis * v +
                (self.major * math.cos(u) + self.minor * math.sin(u)) * scale)

    def distance(self, point):
        height, rho = axial(point, self.center, self.axis)
        if abs(self.ratio - 1) < 1e-12:
            return abs((rho - self.major.magnitude) - height * self.slope) / math.hypot(
                1, self.slope)
        reach = abs(height) + rho + self.major.magnitude
        ranges = [(0, 2 * math.pi), (height - reach, height + reach)]
        return numeric_distance(self.evaluate, point, ranges, evaluated_grid(
            self.evaluate, ranges, [angle_grid(2 * math.pi), GRID_PER_SPAN * 4]))


class Sphere:
    def __init__(self, values):
        self.center = values.vector()
        self.radius = abs(values.number())

    def distance(self, point):
        return abs((point - self.center).magnitude - self.radius)


class Torus:
    def __init__(self, values):
        self.center = values.vector()
        self.axis = values.vector().normalize()
        self.major = values.number()
        self.minor = abs(values.number())

    def distance(self, point):
        height, rho = axial(point, self.center, self.axis)
        # The nearer of the circles of centers in the half-plane of the point.
        return min(abs(math.hypot(rho - self.major, height) - self.minor),
                   abs(math.hypot(rho + self.major, height) - self.minor))


class Straight:
    def __init__(self, values):
        self.origin = values.vector()
        self.direction = values.vector()
        if self.direction.magnitude == 0:
            raise Unjudged("straight-curve: no direction")

    def evaluate(self, t):
        return self.origin + self.direction * t

    def distance(self, point):
        offset = point - self.origin
        unit = self.direction.normalize()
        return (offset - unit * offset.dot(unit)).magnitude


class Ellipse:
    def __init__(self, values):
        self.center = values.vector()
        self.normal = values.vector().normalize()
        self.major = values.vector()
        self.ratio = values.number()
        self.minor = self.normal.cross(self.major) * self.ratio

    def evaluate(self, t):
        return self.center + self.major * math.cos(t) + self.minor * math.sin(t)

    def distance(self, point):
        height, rho = axial(point, self.center, self.normal)
        if abs(self.ratio - 1) < 1e-12:
            return math.hypot(height, rho - self.major.magnitude)
        ranges = [(0, 2 * math.pi)]
        return numeric_distance(self.evaluate, point, ranges,
                                evaluated_grid(self.evaluate, ranges, [angle_grid(2 * math.pi)]))


class BSpline:
    """One direction of a B-spline: its degree, its full knot vector (the stored knots with
    their multiplicities, and the end knots once more, which the ACIS form leaves out)."""

    def __init__(self, degree, knots, multiplicities, name):
        self.degree = degree
        self.knots = [knots[0]]
        for knot, multiplicity in zip(knots, multiplicities):
            if multiplicity < 1 or multiplicity > degree + 1:
                raise Unjudged(f"{name}: a knot of multiplicity {multiplicity}")
            self.knots += [knot] * multiplicity
        self.knots.append(knots[-1])
        if any(b < a for a, b in zip(self.knots, self.knots[1:])):
            raise Unjudged(f"{name}: knots not in order")
        self.count = len(self.knots) - degree - 1
        self.range = (self.knots[degree], self.knots[self.count])
        self.spans = len(set(knots)) - 1

    def basis(self, t):
        """The index of the first of the degree + 1 basis functions not zero at t, and their
        values (de Boor's and Cox's recursion)."""
        p, knots = self.degree, self.knots
        t = min(max(t, self.range[0]), self.range[1])
        span = p
        while span < self.count - 1 and knots[span + 1] <= t:
            span += 1
        values = [1.0] + [0.0] * p
        left, right = [0.0] * (p + 1), [0.0] * (p + 1)
        for j in range(1, p + 1):
            left[j] = t - knots[span + 1 - j]
            right[j] = knots[span + j] - t
            saved = 0.0
            for r in range(j):
                denominator = right[r + 1] + left[j - r]
                term = values[r] / denominator if denominator else 0.0
                values[r] = saved + right[r + 1] * term
                saved = left[j - r] * term
            values[j] = saved
        return span - p, values


def read_bs3(values, directions):
    """The B-spline data of an exact spline: "nurbs" or "nubs", the degrees, the words of
    rationality, closure and singularity, the knot counts, the knots and multiplicities,
    then the control points (the first direction fastest), each with its weight when
    rational. Answers the directions, the points and the weights."""
    form = values.word()
    if form not in ("nurbs", "nubs"):
        raise Unjudged(f"{values.name}: a B-spline of form {form}")
    degrees = [values.integer() for _ in range(directions)]
    words = []
    while not values.is_integer_next():
        words.append(values.word())
        if len(words) > 3 * directions:
            raise Unjudged(f"{values.name}: no knot counts")
    # The closures: the u and v ones of a surface before its singularities, a curve's last.
    closures = words[-4:-2] if directions == 2 else words[-1:]
    closures = [CLOSURES.get(word, word) for word in closures]
    if len(closures) != directions or any(c not in CLOSURES.values() for c in closures):
        raise Unjudged(f"{values.name}: closures {words}")
    counts = [values.integer() for _ in range(directions)]
    splines = []
    for degree, count in zip(degrees, counts):
        knots, multiplicities = [], []
        for _ in range(count):
            knots.append(values.number())
            multiplicities.append(values.integer())
        if count < 2:
            raise Unjudged(f"{values.name}: {count} knots")
        splines.append(BSpline(degree, knots, multiplicities, values.name))
    rational = form == "nurbs"
    total = 1
    for spline in splines:
        total *= spline.count
    points, weights = [], []
    for _ in range(total):
        points.append(values.vector())
        weights.append(values.number() if rational else 1.0)
    if any(w <= 0 for w in weights):
        raise Unjudged(f"{values.name}: a weight not above 0")
    return splines, points, weights, closures


def weighted_sum(terms, coordinates, weights):
    """The rational point of the terms (basis value, control point index): the control
    points' sum weighted by their basis values and weights over the sum of those (in plain
    numbers, as the evaluations of a Newton search are many)."""
    x = y = z = total = 0.0
    for value, at in terms:
        w = value * weights[at]
        px, py, pz = coordinates[at]
        x += px * w
        y += py * w
        z += pz * w
        total += w
    return Vec3(x / total, y / total, z / total)


def read_exact(values, directions, exact):
    """The B-spline of a spline record whose subtype (one of exact) holds it in full: its
    sense, its subtype's name and version, then its data as read_bs3 answers it."""
    values.flag("reversed")
    values.subtype_start()
    kind = values.word()
    if kind not in exact:
        raise Unjudged(f"{values.name} of subtype {kind}")
    if values.is_integer_next():
        values.integer()  # the subtype's version
    if values.word() not in FULL_SPLINE:
        raise Unjudged(f"{values.name}: a spline not given in full")
    return read_bs3(values, directions)


class SplineCurve:
    def __init__(self, values):
        (self.spline,), points, self.weights, self.closures = read_exact(values, 1, EXACT_CURVE)
        self.coordinates = [tuple(point) for point in points]

    def evaluate(self, t):
        first, basis = self.spline.basis(t)
        return weighted_sum(((value, first + k) for k, value in enumerate(basis)),
                            self.coordinates, self.weights)

    def faults(self, tolerance):
        """A curve said to be closed whose ends do not meet."""
        gap = (self.evaluate(self.spline.range[0]) - self.evaluate(self.spline.range[1])).magnitude
        if self.closures[0] != "open" and gap > tolerance:
            return [f"{self.closures[0]} spline curve whose ends are {gap:.3g} apart"]
        return []

    @functools.cached_property
    def grid(self):
        """The curve's grid, evaluated once for all the points whose distance it is asked."""
        return evaluated_grid(self.evaluate, [self.spline.range],
                              [GRID_PER_SPAN * max(1, self.spline.spans)])

    def distance(self, point):
        return numeric_distance(self.evaluate, point, [self.spline.range], self.grid)


class SplineSurface:
    def __init__(self, values):
        (self.u, self.v), points, self.weights, self.closures = read_exact(values, 2,
                                                                           EXACT_SURFACE)
        self.coordinates = [tuple(point) for point in points]

    def evaluate(self, u, v):
        u_first, u_basis = self.u.basis(u)
        v_first, v_basis = self.v.basis(v)
        count = self.u.count
        return weighted_sum(((u_value * v_value, (v_first + j) * count + u_first + i)
                             for j, v_value in enumerate(v_basis)
                             for i, u_value in enumerate(u_basis)),
                            self.coordinates, self.weights)

    def faults(self, tolerance):
        """A surface said to be closed in a direction whose opposite sides do not meet."""
        found = []
        for k, (closure, spline, other) in enumerate(
                zip(self.closures, (self.u, self.v), (self.v, self.u))):
            gap = 0.0
            for step in range(GRID_PER_SPAN + 1):
                across = other.range[0] + (other.range[1] - other.range[0]) * step / GRID_PER_SPAN
                ends = [(end, across) if k == 0 else (across, end) for end in spline.range]
                gap = max(gap, (self.evaluate(*ends[0]) - self.evaluate(*ends[1])).magnitude)
            if closure != "open" and gap > tolerance:
                found.append(f"spline surface {closure} in {'uv'[k]} whose sides are "
                             f"{gap:.3g} apart")
        return found

    @functools.cached_property
    def grid(self):
        """The surface's grid, evaluated once for all the points whose distance it is asked."""
        return evaluated_grid(self.evaluate, [self.u.range, self.v.range],
                              [GRID_PER_SPAN * max(1, self.u.spans),
                               GRID_PER_SPAN * max(1, self.v.spans)])

    def distance(self, point):
        return numeric_distance(self.evaluate, point, [self.u.range, self.v.range], self.grid)


KINDS = {
    "plane-surface": Plane,
    "cone-surface": Cone,
    "sphere-surface": Sphere,
    "torus-surface": Torus,
    "spline-surface": SplineSurface,
    "straight-curve": Straight,
    "ellipse-curve": Ellipse,
    "intcurve-curve": SplineCurve,
}


def geometry_of(record):
    """The surface or curve of the record (its values after the pointer every geometry
    record starts with)."""
    kind = KINDS.get(record.name)
    if kind is None:
        raise Unjudged(f"a {record.name} record")
    values = Values(record)
    values.pointer()
    return kind(values)
