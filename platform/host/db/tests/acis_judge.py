"""acis_judge.py - judges the bodies of the 3D solids, regions and bodies of DXF files as a
reader of ACIS bodies finds them.

acis_judge.py [--tolerance <t>] [--volume <handle>=<volume>] ... [--places <file>]
<file.dxf> ...: for each file
prints "== <file>", then one line per finding, and exits 1 when anything was found, else 0
(2, and the usage, on a wrong command line).
For every 3DSOLID, REGION and BODY of the file (in any layout or block): its body data (the
binary form, from release 2013 on in the ACDSDATA section, or the text form) loads with
ezdxf's ACIS loader and holds a body (a lump of several shells, a solid with a void, which
that loader refuses by a fault of its own, is loaded with that fault mended), every body
holds a lump, every lump a shell, every shell a face; a planar face's loops turn
anticlockwise about its normal; the links of the topology agree (a face's shell, a loop's
face, a coedge's loop, its next and previous ones, closed loops); each coedge ends where the
next one of its loop starts, in the coedge's sense of its edge; every edge of a solid's
shell is used by two coedges of opposite senses that are each other's partners (a region's
or a body's edges by one or two); every vertex lies on the curves of its edges and the
surfaces of its faces, the curve of an edge at its parameters (negated where the edge runs
against the curve) gives the edge's vertices, and points along every edge lie on the
surfaces of the faces it bounds, all within the tolerance (1e-6 unless given) times the
body's size (at least 1); a spline said to be closed is. The surfaces and curves are
evaluated by acis_geometry.py; a record of another kind is a finding. The entity of a handle
given with a volume (in every file) must be a polyhedron, its faces planes and its edges
straight, whose faces enclose that volume (its voids' faces, facing into them, taking theirs
away) within the tolerance times the volume (at least 1).
With --places, a file of lines "<handle> placed|made-there|either x0 y0 z0 x1 y1 z1" (the
solid's extents as the host gives them), the entity of each handle (in every file) must have a
body with a transform record (placed) or without one (made-there), and every point of its edges,
placed by that transform, must lie within the extents grown by the tolerance times their
largest side: a body its transform puts anywhere else, rigidly or not, is a finding.
acis_judge.py --write <folder>: writes the judge's own cases (acis_cases.py)."""
import math
import re
import sys

import acis_geometry
import ezdxf
from ezdxf.acis import api as acis
from ezdxf.acis import entities as acis_entities
from ezdxf.acis.const import ParsingError

KINDS = {"3DSOLID", "REGION", "BODY"}
HANDLE = re.compile(r"^[0-9A-Fa-f]+$")
DEFAULT_TOLERANCE = 1e-6
# Points along an edge checked on the surfaces of its faces, besides its ends.
EDGE_SAMPLES = 5
# What the words of a file of --places say of a body's transform record: that it has one,
# none, or either.
PLACES = {"placed": True, "made-there": False, "either": None}
# Findings reported for one entity before the rest are counted only.
MOST_FINDINGS = 20
USAGE = ("usage: acis_judge.py [--tolerance <t>] [--volume <handle>=<volume>] ... "
         "[--places <file>] <file.dxf> ...\n"
         "       acis_judge.py --write <folder>")


def chain(first, link, what, faults):
    """The entities from the first along the link, stopping at the end or where the chain
    comes back to one it gave (a cycle not through the first is a fault)."""
    found, seen = [], set()
    entity = first
    while not entity.is_none:
        if id(entity) in seen:
            if entity is not first:
                faults.append(f"{what} chain runs in a cycle not through its first")
            break
        seen.add(id(entity))
        found.append(entity)
        entity = getattr(entity, link)
    return found


class Body:
    """One entity's bodies under judgement: its findings, and the geometry of its records."""

    def __init__(self, kind, raw_of, tolerance):
        self.solid = kind == "3DSOLID"
        self.raw_of = raw_of
        self.tolerance = tolerance
        # Points placed are judged within the tolerance given times the extents' size.
        self.place_tolerance = tolerance
        self.findings = []
        self.geometries = {}
        self.edge_curves = {}
        self.edges = {}
        self.transform = None
        # The volume its planar faces enclose, and the first face or edge that is not flat
        # (a face not on a plane or without loops, an edge not straight), which leaves the
        # body no polyhedron.
        self.enclosed = 0.0
        self.not_flat = None

    def find(self, text):
        self.findings.append(text)

    def kind_of(self, entity):
        """The record type of a surface or curve (ezdxf models few of them)."""
        return self.raw_of[id(entity)].name

    def described(self, entity, what):
        return f"no {what}" if entity.is_none else f"{what} {self.kind_of(entity)}"

    def geometry(self, entity, owner):
        """The evaluated surface or curve of the entity; None (and a finding, once) when it
        has none or one this judge cannot evaluate."""
        if id(entity) in self.geometries:
            return self.geometries[id(entity)]
        geometry = None
        if entity.is_none:
            self.find(f"{owner} without geometry")
        else:
            try:
                geometry = acis_geometry.geometry_of(self.raw_of[id(entity)])
            except acis_geometry.Unjudged as why:
                self.find(f"{owner}: {why}")
            if geometry is not None and hasattr(geometry, "faults"):
                for fault in geometry.faults(self.tolerance):
                    self.find(f"{owner}: {fault}")
        self.geometries[id(entity)] = geometry
        return geometry

    def judge(self, body):
        faults = []
        self.transform = body.transform
        lumps = chain(body.lump, "next_lump", "lump", faults)
        if not lumps:
            self.find("a body without a lump")
        shells = []
        for lump in lumps:
            own = chain(lump.shell, "next_shell", "shell", faults)
            if not own:
                self.find("a lump without a shell")
            shells += own
        points = [v.point.location for s in shells for f in chain(s.face, "next_face", "", [])
                  for lp in chain(f.loop, "next_loop", "", [])
                  for c in chain(lp.coedge, "next_coedge", "", [])
                  for v in (c.edge.start_vertex, c.edge.end_vertex)
                  if not c.edge.is_none and not v.is_none and not v.point.is_none]
        if points:
            size = max((max(p[k] for p in points) - min(p[k] for p in points) for k in range(3)))
            self.tolerance *= max(1.0, size)
        for shell in shells:
            self.judge_shell(shell, faults)
        for fault in faults:
            self.find(fault)

    def judge_shell(self, shell, faults):
        faces = chain(shell.face, "next_face", "face", faults)
        if not faces:
            self.find("a shell without a face")
        uses = {}
        for number, face in enumerate(faces):
            name = f"face {number}"
            if face.shell is not shell:
                self.find(f"{name} names another shell")
            surface = self.geometry(face.surface, name)
            loops = []
            for loop in chain(face.loop, "next_loop", "loop", faults):
                if loop.face is not face:
                    self.find(f"a loop of {name} names another face")
                coedges = self.judge_loop(loop, name, faults)
                loops.append(coedges)
                for coedge in coedges:
                    uses.setdefault(id(coedge.edge), []).append(coedge)
                    if surface is not None:
                        self.on_surface(coedge.edge, face, surface, name)
            if isinstance(surface, acis_geometry.Plane) and any(loops):
                normal = surface.normal * (-1.0 if face.sense else 1.0)
                area = self.judge_turning(normal, loops, name)
                # Its share of the volume (the divergence theorem): the cone from the
                # origin over the face.
                self.enclosed += area * surface.origin.dot(normal) / 3
            elif self.not_flat is None:
                shape = "without loops" if isinstance(surface, acis_geometry.Plane) else \
                    "on " + self.described(face.surface, "surface")
                self.not_flat = f"{name} {shape}"
        for coedges in uses.values():
            self.judge_edge_uses(coedges)

    def judge_loop(self, loop, name, faults):
        """The coedges of the loop, their links and ends judged."""
        coedges = chain(loop.coedge, "next_coedge", "coedge", faults)
        if not coedges:
            self.find(f"a loop of {name} without coedges")
            return []
        if coedges[-1].next_coedge is not coedges[0]:
            self.find(f"an open loop of {name}")
        for before, coedge in zip(coedges[-1:] + coedges, coedges):
            if coedge.loop is not loop:
                self.find(f"a coedge of {name} names another loop")
            if coedge.prev_coedge is not before:
                self.find(f"a coedge of {name} whose previous one is not the one before it")
        coedges = [c for c in coedges if self.edge_judged(c, name)]
        for coedge, after in zip(coedges, coedges[1:] + coedges[:1]):
            end = coedge.edge.start_vertex if coedge.sense else coedge.edge.end_vertex
            start = after.edge.end_vertex if after.sense else after.edge.start_vertex
            if end is not start:
                self.find(f"a coedge of {name} ends at {end.point.location}, the next one "
                          f"starts at {start.point.location}")
        return coedges

    def edge_judged(self, coedge, name):
        """True when the coedge has an edge with its vertices, which is then judged."""
        edge = coedge.edge
        if edge.is_none or edge.start_vertex.is_none or edge.end_vertex.is_none or \
                edge.start_vertex.point.is_none or edge.end_vertex.point.is_none:
            self.find(f"a coedge of {name} without an edge and its vertices")
            return False
        self.judge_edge(edge)
        return True

    def judge_edge(self, edge):
        """The edge's vertices lie on its curve, which gives them at its parameters."""
        if id(edge) in self.edge_curves:
            return
        self.edges[id(edge)] = edge
        curve = self.geometry(edge.curve, "an edge")
        self.edge_curves[id(edge)] = curve
        if self.not_flat is None and not isinstance(curve, acis_geometry.Straight):
            self.not_flat = f"an edge on {self.described(edge.curve, 'curve')}"
        if curve is None:
            return
        sign = -1.0 if edge.sense else 1.0
        for vertex, param in ((edge.start_vertex, edge.start_param),
                              (edge.end_vertex, edge.end_param)):
            point = vertex.point.location
            off = curve.distance(point)
            if off > self.tolerance:
                self.find(f"vertex {point} off its edge's {self.kind_of(edge.curve)} by {off:.3g}")
                continue
            at = (curve.evaluate(sign * param) - point).magnitude
            if at > self.tolerance:
                self.find(f"vertex {point} is {at:.3g} from its edge's {self.kind_of(edge.curve)} at "
                          f"the edge's parameter {param}")

    def edge_points(self, edge):
        """Points of the edge from its start to its end: its vertices and, where its curve can
        be evaluated, points at parameters between its own."""
        start, end = edge.start_vertex.point.location, edge.end_vertex.point.location
        curve = self.edge_curves.get(id(edge))
        if curve is None or edge.end_param == edge.start_param:
            return [start, end]
        sign = -1.0 if edge.sense else 1.0
        between = [curve.evaluate(sign * (edge.start_param + (edge.end_param - edge.start_param) *
                                          k / (EDGE_SAMPLES + 1)))
                   for k in range(1, EDGE_SAMPLES + 1)]
        return [start] + between + [end]

    def judge_place(self, body, place):
        """The body has a transform record where the place says it is placed, none where it is
        made there (either where it says either), and its edges' points, placed by the transform, lie within the extents of
        the place."""
        placed, low, high = place
        if placed is not None and placed == self.transform.is_none:
            self.find("no transform record where one belongs" if placed else
                      "a transform record where none belongs")
        matrix = None if self.transform.is_none else self.transform.matrix
        grown = self.place_tolerance * max(h - l for l, h in zip(low, high))
        worst = 0.0
        for edge in self.edges.values():
            for point in self.edge_points(edge):
                at = point if matrix is None else matrix.transform(point)
                worst = max([worst] + [l - a for l, a in zip(low, at)] +
                            [a - h for a, h in zip(at, high)])
        if worst > grown:
            self.find(f"its edges placed by its transform lie {worst:.3g} outside its extents")

    def judge_turning(self, normal, loops, name):
        """A planar face's loops run anticlockwise about its normal (the plane's, against it
        where the face is reversed) taken together: its holes clockwise, less than its outer
        loop. Answers the area they bound, turned so."""
        turning = 0.0
        for coedges in loops:
            points = []
            for coedge in coedges:
                along = self.edge_points(coedge.edge)
                points += along[::-1][:-1] if coedge.sense else along[:-1]
            turning += sum((a.cross(b)).dot(normal)
                           for a, b in zip(points, points[1:] + points[:1])) / 2
        if turning <= 0:
            self.find(f"{name}: its loops run clockwise about its normal (area {turning:.3g})")
        return turning

    def on_surface(self, edge, face, surface, name):
        for point in self.edge_points(edge):
            off = surface.distance(point)
            if off > self.tolerance:
                self.find(f"{name}: a point {point} of its edge off its "
                          f"{self.kind_of(face.surface)} by {off:.3g}")
                return

    def judge_edge_uses(self, coedges):
        edge = coedges[0].edge
        where = f"edge {edge.start_vertex.point.location}-{edge.end_vertex.point.location}"
        wanted = (2,) if self.solid else (1, 2)
        if len(coedges) not in wanted:
            self.find(f"{where} used by {len(coedges)} coedges of its shell, not "
                      f"{' or '.join(map(str, wanted))}")
            return
        if len(coedges) == 2:
            first, second = coedges
            if first.partner_coedge is not second or second.partner_coedge is not first:
                self.find(f"{where}: its two coedges are not each other's partners")
            if first.sense == second.sense:
                self.find(f"{where}: its two coedges run the same way")
        elif not coedges[0].partner_coedge.is_none and coedges[0].partner_coedge is not coedges[0]:
            self.find(f"{where}: the coedge of a free edge names a partner")


class Shell(acis_entities.Shell):
    """A shell as ezdxf reads it, but for the pointer to the next shell of its lump, which
    ezdxf's loader takes for a record of type "next_shell" and so refuses every lump of more
    than one shell (a solid with a void): here it is read as a shell's."""

    def restore_common(self, loader, entity_factory):
        acis_entities.SupportsPattern.restore_common(self, loader, entity_factory)
        self.next_shell = acis_entities.restore_entity("shell", loader, entity_factory)
        self.subshell = acis_entities.restore_entity("subshell", loader, entity_factory)
        self.face = acis_entities.restore_entity("face", loader, entity_factory)
        self.wire = acis_entities.restore_entity("wire", loader, entity_factory)
        self.lump = acis_entities.restore_entity("lump", loader, entity_factory)


def whole_shells(loader_class):
    """The loader class of ezdxf reading shells as Shell does."""

    class Loader(loader_class):
        def entity_factory(self, raw_entity):
            if raw_entity.name == "shell" and id(raw_entity) not in self.entities:
                self.entities[id(raw_entity)] = Shell()
            return super().entity_factory(raw_entity)

    return Loader


def body_data(entity):
    """The body data of the entity: the binary form, or the text form's lines."""
    if entity.has_binary_data:
        return entity.sab
    return entity.sat


def judge_entity(entity, tolerance, volume=None, place=None):
    """The findings on one entity's bodies (and on the volume they enclose, and where they are
    placed, when given)."""
    data = body_data(entity)
    if not data:
        return ["an empty body: no body data"]
    try:
        if not acis.load_dxf(entity):
            return ["ezdxf's ACIS loader finds no body"]
    except ParsingError as error:  # what the loader refuses is the finding, but for voids
        if "'next_shell'" not in str(error):
            return [f"ezdxf's ACIS loader refuses it: {error}"]
    try:
        loader = whole_shells(acis_entities.SabLoader if isinstance(data, (bytes, bytearray))
                              else acis_entities.SatLoader)(data)
        loader.load_entities()
    except Exception as error:  # a body that loads no further is the finding
        return [f"ezdxf's ACIS loader refuses it: {type(error).__name__}: {error}"]
    raw_of = {id(loader.entities[id(record)]): record for record in loader.records}
    findings, judged = [], []
    for body in loader.bodies():
        judged.append(Body(entity.dxftype(), raw_of, tolerance))
        judged[-1].judge(body)
        if place is not None:
            judged[-1].judge_place(body, place)
        findings += judged[-1].findings
    if volume is not None:
        findings += judge_volume(judged, volume, tolerance)
    return findings


def judge_volume(bodies, volume, tolerance):
    """The finding on the volume the faces of the judged bodies enclose, if any."""
    not_flat = next((body.not_flat for body in bodies if body.not_flat), None)
    if not_flat:
        return [f"a volume asked of a body not a polyhedron: {not_flat}"]
    enclosed = sum(body.enclosed for body in bodies)
    if abs(enclosed - volume) > tolerance * max(1.0, abs(volume)):
        return [f"its faces enclose {enclosed:.9g}, not {volume:.9g}"]
    return []


def judge_file(path, tolerance, volumes, places):
    doc = ezdxf.readfile(path)
    found = []
    entities = sorted((e for e in doc.entitydb.values()
                       if e.is_alive and e.dxftype() in KINDS),
                      key=lambda e: int(e.dxf.handle, 16))
    handles = {entity.dxf.handle.upper() for entity in entities}
    found += [f"no 3DSOLID, REGION or BODY of handle {handle}"
              for handle in sorted(set(volumes) | set(places)) if handle not in handles]
    for entity in entities:
        handle = entity.dxf.handle.upper()
        findings = judge_entity(entity, tolerance, volumes.get(handle), places.get(handle))
        label = f"{entity.dxftype()} {entity.dxf.handle}"
        found += [f"{label}: {finding}" for finding in findings[:MOST_FINDINGS]]
        if len(findings) > MOST_FINDINGS:
            found.append(f"{label}: and {len(findings) - MOST_FINDINGS} more findings")
    return found


def positive(text):
    """The number the text gives, when it is one above 0; else None."""
    try:
        number = float(text)
    except ValueError:
        return None
    return number if 0 < number < math.inf else None


def read_places(path):
    """The places of the file of --places by handle (in capitals): whether placed, the low and
    the high corner; None when a line is wrong."""
    places = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            words = line.split()
            if not words:
                continue
            if len(words) != 8 or not HANDLE.match(words[0]) or \
                    words[1] not in PLACES:
                return None
            try:
                corners = [float(word) for word in words[2:]]
            except ValueError:
                return None
            if not all(math.isfinite(c) for c in corners):
                return None
            places[words[0].upper()] = (PLACES[words[1]], corners[:3], corners[3:])
    return places


def read_options(arguments):
    """The tolerance, the volumes and places by handle (in capitals) and the files of the
    command line; None when it is wrong."""
    tolerance, volumes, places = DEFAULT_TOLERANCE, {}, {}
    while arguments[:1] in (["--tolerance"], ["--volume"], ["--places"]) and len(arguments) >= 2:
        option, value, arguments = arguments[0], arguments[1], arguments[2:]
        if option == "--tolerance":
            tolerance = positive(value)
        elif option == "--places":
            places = read_places(value)
            if places is None:
                return None
        else:
            handle, _, volume = value.partition("=")
            volumes[handle.upper()] = positive(volume)
            if not HANDLE.match(handle):
                return None
        if tolerance is None or None in volumes.values():
            return None
    if not arguments or any(a.startswith("--") for a in arguments):
        return None
    return tolerance, volumes, places, arguments


def main(arguments):
    if arguments[:1] == ["--write"] and len(arguments) == 2:
        import acis_cases
        acis_cases.write(arguments[1])
        return 0
    options = read_options(arguments)
    if options is None:
        print(USAGE, file=sys.stderr)
        return 2
    tolerance, volumes, places, paths = options
    found_any = False
    for path in paths:
        print(f"== {path}")
        try:
            found = judge_file(path, tolerance, volumes, places)
        except Exception as error:  # a file ezdxf cannot read is a finding of that file
            found = [f"not read: {type(error).__name__}: {error}"]
        for line in found:
            print(line)
        found_any = found_any or bool(found)
    return 1 if found_any else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
