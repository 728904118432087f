"""roundtrip_judge.py - judges a DXF file the host opened and saved back against the file it
read, entity by entity and group by group, as ezdxf reads both.

roundtrip_judge.py --compare <original> <saved> [--compare-drawing <original> <saved>] ...:
as dxf_judge.py tells. The saved file must load strictly with a clean audit that mends no
owner (an object a dictionary lists names it as its owner) and name no
missing object; its header variables and table records must hold those read (dxf_writers.py
judges them); and each entity read (in every block and layout, matched by its place in its
block) must be saved as the same type with every attribute ezdxf reads of it at the value
read (an attribute the save leaves out at its default), and with what ezdxf reads as the
entity's structure at the values read: a polyline's vertices, a hatch's paths, pattern,
seeds (saved by x and y alone, as the DXF reference gives them) and gradient, a spline's
knots, weights, points and tangents (zero ones too, which ezdxf drops), an ellipse's span, a
viewport's frozen layers (those of groups 341 too, which ezdxf does not read), the groups
no attribute of ezdxf reads in the part (subclass) of a plain entity they were read in, a
reference's attributes, the SEQEND after a polyline's vertices or a reference's attributes,
extended data, the body data of a 3D solid (in the ACDSDATA section from release 2013 on),
byte for byte; a body a file before release 2013 gives as text in the binary form in that
section, where ezdxf's ACIS loader reads the same body face for face. A vertex's flags are
those read; one read without them is saved with its polyline's kind.
A BLOCK record keeps its attributes too; a DICTIONARY its flags. The CLASSES entries the save
writes hold the values read (the count of instances the number of records of the class), and
the entry of each class whose records ezdxf does not know is saved. A file may give two table
records one name: records are matched by their handles, an entity's layer and linetype must
be the record of the first of that name, and blocks of one name are matched by the block
records their BLOCK records name (ezdxf puts the entities of both into the last)."""
import math
import sys

import dxf_judge
import dxf_writers
import ezdxf
from ezdxf.acis import api as acis
from ezdxf.audit import AuditError
from ezdxf.entities.factory import ENTITY_CLASSES
from ezdxf.lldxf.tagger import ascii_tags_loader
from ezdxf.math import Vec3

# The attributes the save sets itself: the record's own handle and owner.
SELF = {"handle", "owner"}
# The bits of a vertex's flags that say which kind of polyline it belongs to (3D polyline,
# polygon mesh, polyface mesh): a vertex that gives no flags is saved with its polyline's kind.
VERTEX_KIND_BITS = 32 | 64 | 128
# The values DXF gives a group a record leaves out where ezdxf has no default of its own (an
# ellipse's extrusion, a polyline's smooth surface type, a block's external reference path).
DXF_DEFAULTS = {"extrusion": (0.0, 0.0, 1.0), "smooth_type": 0, "xref_path": ""}
# The records of texts with an insertion and an alignment point.
TEXTS = {"TEXT", "ATTRIB", "ATTDEF"}
# Attributes naming table records, found without case.
NAMES = {"layer", "linetype", "style", "name", "dimstyle", "plotstyle_handle"}
# The entities whose bodies files of release 2013 on hold in the ACDSDATA section.
ACIS_TYPES = {"3DSOLID", "REGION", "BODY", "SURFACE", "EXTRUDEDSURFACE", "LOFTEDSURFACE",
              "REVOLVEDSURFACE", "SWEPTSURFACE", "PLANESURFACE"}
# The attributes of the record of a body given as text before release 2013 that a save of a
# later release sets as that release has them: the modeler's version left out, a flag and an
# identifier given.
BODY_FORM = frozenset({"version", "flags", "uid"})
TOLERANCE = 1e-9
BINARY_SENTINEL = b"AutoCAD Binary DXF"


def is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def is_point(value):
    """True for a point: ezdxf's vector, or two or three numbers."""
    return hasattr(value, "xyz") or (isinstance(value, (list, tuple)) and len(value) in (2, 3)
                                     and all(is_number(c) for c in value))


def same(a, b):
    """True for equal values: numbers and points to a relative tolerance (a point of two
    coordinates as the point at z 0), lists item by item, anything else exactly."""
    if a is None or b is None:
        return a is b
    if is_number(a) and is_number(b):
        return math.isclose(a, b, rel_tol=TOLERANCE, abs_tol=TOLERANCE)
    if is_point(a) and is_point(b):
        return all(same(p, q) for p, q in zip(ezdxf.math.Vec3(a), ezdxf.math.Vec3(b)))
    if isinstance(a, (list, tuple)) and isinstance(b, (list, tuple)):
        return len(a) == len(b) and all(same(p, q) for p, q in zip(a, b))
    if isinstance(a, dict) and isinstance(b, dict):
        return a.keys() == b.keys() and all(same(a[key], b[key]) for key in a)
    return a == b


def missing(entity, key):
    """The value a reader takes for the attribute when the record leaves it out: a text's
    alignment point is its insertion point (which is all a text aligned at the left of its
    base line uses)."""
    if key == "align_point" and entity.dxftype() in TEXTS:
        return entity.dxf.get("insert")
    value = entity.dxf.get_default(key)
    return DXF_DEFAULTS.get(key) if value is None else value


# An ellipse's parameters name the same curve a whole turn apart: its start and its span are
# compared (structure), not the numbers given.
ELLIPSE_PARAMETERS = {"start_param", "end_param"}
# A SEQEND record is written on the layer of the entity whose records it ends, which it
# follows: its layer is that entity's.
SEQEND_LAYER = {"layer"}


# The attributes naming a table record, by the record's type.
RECORD_OF = {"layer": "LAYER", "linetype": "LTYPE"}


def tags(path):
    """The groups of a text DXF file."""
    with open(path, encoding="utf-8", errors="replace") as file:
        return list(ascii_tags_loader(file))


def first_records(doc, path):
    """The handle of the first record of each name (in capitals) of the LAYER and LTYPE
    tables the file gives (not those ezdxf makes), in the file's order, by the record's type:
    entities name the first."""
    given = {tag.value.upper() for tag in tags(path) if tag.code == 5}
    found = {kind: {} for kind in RECORD_OF.values()}
    for entity in doc.entitydb.values():
        if entity.dxftype() in found and entity.dxf.handle.upper() in given:
            found[entity.dxftype()].setdefault(entity.dxf.name.upper(), entity.dxf.handle)
    return found


def attributes(where, read, saved, passed=frozenset(), records=None):
    """The attributes of the entity read that the save lacks or gives another value, and
    those the save adds that differ from the read entity's default; those passed are not
    compared. With records (the first records of the original and the saved file,
    first_records), a layer or linetype must name the record of the handle the original's name
    gives."""
    problems = []
    given = read.dxf.all_existing_dxf_attribs()
    written = saved.dxf.all_existing_dxf_attribs()
    if read.dxftype() == "ELLIPSE":
        passed = passed | ELLIPSE_PARAMETERS
    for key in sorted(set(given) | set(written)):
        if key in SELF or key in passed:
            continue
        # An attribute a record leaves out has its DXF default (None without one).
        before = given[key] if key in given else missing(read, key)
        after = written[key] if key in written else missing(saved, key)
        if key in NAMES and isinstance(before, str) and isinstance(after, str):
            before, after = before.upper(), after.upper()
        if key == "extrusion" and before is not None and ezdxf.math.Vec3(before).is_null:
            # A zero extrusion is none given: ezdxf's audit of the save discards it.
            before = DXF_DEFAULTS[key]
        if read.dxftype() == "VERTEX" and key == "flags" and key not in given:
            after = after & ~VERTEX_KIND_BITS if is_number(after) else after
        if not same(before, after):
            problems.append(f"{where} {key}: {after!r} saved, {before!r} read")
        elif records and key in RECORD_OF and isinstance(before, str):
            first, second = (found[RECORD_OF[key]] for found in records)
            if before in first and first[before] != second.get(after):
                problems.append(f"{where} {key}: {after!r} saved names record "
                                f"{second.get(after)}, record {first[before]} read")
    return problems


def edge_values(edge):
    """An edge of a hatch's boundary path as its kind and values."""
    names = ("start", "end", "center", "radius", "start_angle", "end_angle", "ccw", "major_axis",
             "ratio", "degree", "rational", "periodic", "knot_values", "control_points",
             "weights", "fit_points", "start_tangent", "end_tangent")
    values = {name: getattr(edge, name) for name in names if hasattr(edge, name)}
    for name, value in values.items():
        if isinstance(value, (list, tuple)) and value and not isinstance(value[0], (int, float)):
            values[name] = [tuple(item) for item in value]
    return type(edge).__name__, values


def path_values(path):
    """A hatch's boundary path as its kind, flags, and edges or vertices."""
    values = {"type": type(path).__name__, "flags": path.path_type_flags,
              "sources": list(getattr(path, "source_boundary_objects", []))}
    if hasattr(path, "vertices"):
        values["vertices"] = [tuple(vertex) for vertex in path.vertices]
        values["closed"] = path.is_closed
    else:
        values["edges"] = [edge_values(edge) for edge in path.edges]
    return values


def hatch_values(hatch):
    pattern = [(line.angle, tuple(line.base_point), tuple(line.offset), list(line.dash_length_items))
               for line in hatch.pattern.lines] if hatch.pattern else []
    gradient = None
    if hatch.gradient is not None:
        g = hatch.gradient
        gradient = (g.kind, g.color1, g.color2, g.aci1, g.aci2, g.one_color, g.tint, g.rotation,
                    g.centered, g.name, g.number_of_colors)
    return {"paths": [path_values(path) for path in hatch.paths], "pattern": pattern,
            "seeds": [tuple(seed) for seed in hatch.seeds], "gradient": gradient}


def structure(entity):
    """What ezdxf reads of the entity beyond its attributes, by name."""
    kind = entity.dxftype()
    values = {}
    if kind in ("HATCH", "MPOLYGON"):
        values.update(hatch_values(entity))
    elif kind == "SPLINE":
        values = {"knots": list(entity.knots), "weights": list(entity.weights),
                  "controls": [tuple(p) for p in entity.control_points],
                  "fits": [tuple(p) for p in entity.fit_points]}
    elif kind == "ELLIPSE":
        start = entity.dxf.start_param % math.tau
        if math.isclose(start, math.tau, abs_tol=TOLERANCE):
            start = 0.0
        values = {"start": start,
                  "span": ezdxf.math.ellipse_param_span(entity.dxf.start_param,
                                                         entity.dxf.end_param)}
    elif kind == "LWPOLYLINE":
        values = {"points": [tuple(point) for point in entity.get_points()]}
    elif kind == "VIEWPORT":
        values = {"frozen": [name.upper() for name in entity.frozen_layers]}
    elif kind in ("LEADER",):
        values = {"vertices": [tuple(v) for v in entity.vertices]}
    if entity.xdata is not None:
        values["xdata"] = {name: [(tag.code, tag.value) for tag in tags]
                           for name, tags in entity.xdata.data.items()}
    return values


def subentities(entity):
    """The records that follow the entity: a polyline's vertices, a reference's attributes."""
    if entity.dxftype() == "POLYLINE":
        return list(entity.vertices)
    if entity.dxftype() == "INSERT":
        return list(entity.attribs)
    return []


def fitted_through_tangents(where, read, saved):
    """What differs between the curve saved of a spline read by its fit points and both end
    tangents and the one ezdxf fits through them: the control points, and the knots to the
    scale of ezdxf's (which run from 0 to 1). A zero tangent is none given."""
    ends = ("start_tangent", "end_tangent")
    if not all(read.dxf.hasattr(end) and not Vec3(read.dxf.get(end)).is_null for end in ends):
        return []
    fitted = read.construction_tool()
    knots = list(saved.knots)
    if not knots or knots[-1] <= knots[0]:
        return [f"{where}: no knots saved for the fit through its tangents"]
    found = {"controls": [tuple(p) for p in saved.control_points],
             "knots": [(k - knots[0]) / (knots[-1] - knots[0]) for k in knots]}
    wanted = {"controls": [tuple(p) for p in fitted.control_points],
              "knots": list(fitted.knots())}
    return [f"{where} fitted {key}: {found[key]!r} saved, {wanted[key]!r} fitted by ezdxf"
            for key in found if not same(found[key], wanted[key])]


def body_form(read, saved):
    """The attributes the save sets of an entity whose body the file read gave as text and
    the save as binary (BODY_FORM); none for any other."""
    text = read.dxftype() in ACIS_TYPES and read.doc.dxfversion < ezdxf.const.DXF2013
    binary = saved.doc is not None and saved.doc.dxfversion >= ezdxf.const.DXF2013
    return BODY_FORM if text and binary else frozenset()


def compare_entity(where, read, saved, records=None):
    if read.dxftype() != saved.dxftype():
        return [f"{where}: {saved.dxftype()} saved, {read.dxftype()} read"]
    where = f"{where} {read.dxftype()}"
    problems = attributes(where, read, saved, body_form(read, saved), records=records)
    before, after = structure(read), structure(saved)
    if read.dxftype() == "SPLINE" and not before["controls"]:
        # A spline given by its fit points alone is saved with the control points and knots
        # the host fits through them: the same curve, which readers of control points draw;
        # given its end tangents too, the curve ezdxf fits through them.
        for key in ("controls", "knots", "weights"):
            before.pop(key)
            after.pop(key)
        problems += fitted_through_tangents(where, read, saved)
    for key in sorted(set(before) | set(after)):
        if not same(before.get(key), after.get(key)):
            problems.append(f"{where} {key}: {after.get(key)!r} saved, {before.get(key)!r} read")
    inner_read, inner_saved = subentities(read), subentities(saved)
    if len(inner_read) != len(inner_saved):
        problems.append(f"{where}: {len(inner_saved)} records follow it saved, "
                        f"{len(inner_read)} read")
    for at, (first, second) in enumerate(zip(inner_read, inner_saved)):
        problems += compare_entity(f"{where} #{at}", first, second, records)
    end_read, end_saved = getattr(read, "seqend", None), getattr(saved, "seqend", None)
    if end_read is not None and end_saved is not None:
        problems += attributes(f"{where} SEQEND", end_read, end_saved, SEQEND_LAYER)
    elif end_read is not None and inner_read:
        problems.append(f"{where}: no SEQEND saved")
    return problems


def spaces(doc):
    """Each block of the drawing (layouts' blocks among them) by its name in capitals; model
    and paper space by their role (files of release 12 name them otherwise)."""
    found = {}
    for block in doc.blocks:
        name = block.name.upper()
        if block.block_record.is_modelspace:
            name = "*MODEL_SPACE"
        elif name.startswith("*PAPER_SPACE"):
            name = "*PAPER_SPACE" + name[len("*PAPER_SPACE"):]
        found[name] = block
    return found


def text_records(path):
    """The records of a text DXF file, each its type and its groups (code and value as text)
    in order; none for a binary one."""
    with open(path, "rb") as file:
        if file.read(len(BINARY_SENTINEL)) == BINARY_SENTINEL:
            return []
    records, record = [], None
    for tag in tags(path):
        if tag.code == 0:
            record = {"type": tag.value, "groups": []}
            records.append(record)
        elif record is not None:
            record["groups"].append((tag.code, tag.value))
    return records


def frozen_in_341(path):
    """The layers each VIEWPORT record of a text DXF file freezes in groups 341 (ezdxf reads
    only those of group 331), by the record's handle: their names in capitals, or the handles
    that name no layer."""
    layers, frozen = {}, {}
    for record in text_records(path):
        values = dict(reversed(record["groups"]))  # the first group of each code
        if record["type"] == "LAYER" and 5 in values and 2 in values:
            layers[values[5].upper()] = values[2].upper()
        elif record["type"] == "VIEWPORT" and 5 in values:
            frozen[values[5].upper()] = [value for code, value in record["groups"]
                                         if code == 341]
    return {handle: [layers.get(value.upper(), value) for value in values]
            for handle, values in frozen.items()}


def zero_tangents(path):
    """The end tangents (12 start, 13 end) each SPLINE record of a text DXF file gives as zero
    (ezdxf's reader drops them), by the record's handle in capitals."""
    found = {}
    for record in text_records(path):
        values = dict(reversed(record["groups"]))  # the first group of each code
        if record["type"] != "SPLINE" or 5 not in values:
            continue
        zero = [code for code in (12, 13)
                if code in values and all(is_zero(values.get(code + axis, "0"))
                                          for axis in (0, 10, 20))]
        if zero:
            found[values[5].upper()] = zero
    return found


def is_zero(text):
    """True for a group's value that reads as the number 0."""
    try:
        return float(text) == 0.0
    except ValueError:
        return False


def seeds_with_z(path):
    """The handles of the HATCH records of a text DXF file that give a seed point a z group
    (30): the DXF reference gives a seed by its x and y groups (10, 20) alone."""
    with open(path, "rb") as file:
        if file.read(len(BINARY_SENTINEL)) == BINARY_SENTINEL:
            return []
    found, record, handle, in_seeds = [], None, None, False
    for tag in tags(path):
        if tag.code == 0:
            record, handle, in_seeds = tag.value, None, False
        elif record != "HATCH":
            continue
        elif tag.code == 5 and handle is None:
            handle = tag.value.upper()
        elif tag.code == 98:
            in_seeds = True
        elif in_seeds and tag.code == 30:
            found.append(handle)
            in_seeds = False
        elif tag.code not in (10, 20):
            in_seeds = False
    return found


def dictionaries_in(path):
    """The handles of the DICTIONARY records of a text DXF file, in capitals (None for a binary
    one: every dictionary is taken to be the file's)."""
    with open(path, "rb") as file:
        if file.read(len(BINARY_SENTINEL)) == BINARY_SENTINEL:
            return None
    found = tags(path)
    return {found[at + 1].value.upper() for at in range(len(found) - 1)
            if found[at] == (0, "DICTIONARY") and found[at + 1].code == 5}


# The types whose every group ezdxf reads as one of its attributes: a group of another code is
# one no reader takes, which a save keeps in the part (subclass) it was read in.
PLAIN_TYPES = {"LINE", "CIRCLE", "ARC", "POINT", "TEXT", "ATTRIB", "ATTDEF", "INSERT",
               "ELLIPSE", "SOLID", "TRACE", "3DFACE", "XLINE", "RAY"}
# The codes of a record's structure: markers, application groups, handle and owner.
STRUCTURE_CODES = {0, 5, 100, 102, 330}
FIRST_EXTENDED_DATA_CODE = 1000


def attribute_codes(kind):
    """The codes of the groups ezdxf reads as attributes of an entity type (a point's y and z
    with its x)."""
    codes = set()
    for attribute in ENTITY_CLASSES[kind].DXFATTRIBS._attribs.values():
        codes.add(attribute.code)
        if 10 <= attribute.code % 100 < 20:
            codes.update({attribute.code + 10, attribute.code + 20})
    return codes


def group_value(value):
    """A group's value as compared: a number as the number it reads as."""
    try:
        return float(value)
    except ValueError:
        return value.strip()


def unread_in_parts(path):
    """The groups no attribute of ezdxf reads that each record of a PLAIN_TYPES type of a text
    DXF file gives in the parts of its class (after a marker other than AcDbEntity), by the
    record's handle (in capitals) and the marker: (code, value) in the file's order."""
    with open(path, "rb") as file:
        if file.read(len(BINARY_SENTINEL)) == BINARY_SENTINEL:
            return {}
    found, groups, handle, marker, known = {}, None, None, None, set()
    for tag in tags(path):
        if tag.code == 0:
            groups = {} if tag.value in PLAIN_TYPES else None
            known = attribute_codes(tag.value) if groups is not None else set()
            handle, marker = None, None
        elif groups is None or tag.code >= FIRST_EXTENDED_DATA_CODE:
            continue
        elif tag.code == 5 and handle is None:
            handle = tag.value.upper()
            found[handle] = groups
        elif tag.code == 100:
            marker = None if tag.value.strip() == "AcDbEntity" else tag.value.strip()
        elif marker is not None and tag.code not in known | STRUCTURE_CODES:
            groups.setdefault(marker, []).append((tag.code, group_value(tag.value)))
    return found


def parts_kept(where, read, saved):
    """The groups of read (those of one record by marker, unread_in_parts) that saved lacks in
    the part of that marker."""
    problems = []
    for marker, groups in read.items():
        left = list(saved.get(marker, []))
        for group in groups:
            if group in left:
                left.remove(group)
            else:
                problems.append(f"{where} group {group[0]} {group[1]!r} not saved in part "
                                f"{marker}")
    return problems


# Records that belong to the entity before them, compared with it.
FOLLOWING = {"VERTEX", "ATTRIB", "SEQEND"}


def raw_blocks(path):
    """The BLOCK records of the file in its order, each with its name in capitals, the handle
    of the block record it names (owner), its handle, its ENDBLK's handle (end) and the
    handles of the entities between them (but those that follow an entity)."""
    found, block, kind = [], None, None
    for tag in tags(path):
        if tag.code == 0:
            kind = tag.value
            if kind == "ENDSEC" and block is not None:
                break
            if kind == "BLOCK":
                block = {"name": None, "owner": None, "handle": None, "end": None,
                         "entities": []}
                found.append(block)
            elif block is not None and kind != "ENDBLK" and kind not in FOLLOWING:
                block["entities"].append(None)
        elif block is None:
            continue
        elif kind == "BLOCK" and tag.code in (2, 5, 330):
            key = {2: "name", 5: "handle", 330: "owner"}[tag.code]
            if block[key] is None:
                block[key] = tag.value.upper()
        elif kind == "ENDBLK" and tag.code == 5:
            block["end"] = tag.value.upper()
        elif kind not in FOLLOWING and tag.code == 5 and block["entities"]:
            block["entities"][-1] = block["entities"][-1] or tag.value.upper()
    for block in found:
        block["entities"] = [handle for handle in block["entities"] if handle is not None]
    return found


def named_twice(path):
    """The names (in capitals) the file gives more than one block record."""
    counts = {}
    kind = None
    for tag in tags(path):
        if tag.code == 0:
            kind = tag.value
        elif tag.code == 2 and kind == "BLOCK_RECORD":
            counts[tag.value.upper()] = counts.get(tag.value.upper(), 0) + 1
            kind = None
    return {name for name, count in counts.items() if count > 1}


def blocks_named_twice(before, after, original, records):
    """Blocks of a name the original gives more than one block record, each matched by the
    block record its BLOCK names: the save keeps its entities and the handles of its BLOCK
    and ENDBLK."""
    problems = []
    twice = named_twice(original)
    for block in raw_blocks(original):
        if block["name"] not in twice:
            continue
        where = f"block {block['name']} of record {block['owner']}"
        record = after.entitydb.get(block["owner"]) if block["owner"] else None
        if record is None or record.dxftype() != "BLOCK_RECORD":
            problems.append(f"{where}: record not saved")
            continue
        if (record.block.dxf.handle, record.endblk.dxf.handle) != (block["handle"],
                                                                   block["end"]):
            problems.append(f"{where}: BLOCK and ENDBLK {record.block.dxf.handle} and "
                            f"{record.endblk.dxf.handle} saved, {block['handle']} and "
                            f"{block['end']} read")
        first = [before.entitydb[handle] for handle in block["entities"]]
        second = list(record.entity_space)
        if len(first) != len(second):
            problems.append(f"{where}: {len(second)} entities saved, {len(first)} read")
        for at, (entity, twin) in enumerate(zip(first, second)):
            problems += compare_entity(f"{where} #{at}", entity, twin, records)
    return problems, twice


def class_entries(path):
    """The CLASS entries of the file by their DXF name, each as its groups by code."""
    found, entry = {}, None
    for tag in tags(path):
        if tag.code == 0:
            entry = {} if tag.value == "CLASS" else None
            if tag.value == "ENDSEC" and found:
                break
        elif entry is not None:
            entry[tag.code] = tag.value.strip()
            if tag.code == 1:
                found[tag.value.strip()] = entry
    return found


def record_counts(path):
    """The number of records of each type of the file's sections after CLASSES."""
    counts, section = {}, None
    at_section = False
    for tag in tags(path):
        if tag.code == 0:
            at_section = tag.value == "SECTION"
            if not at_section and section not in (None, "HEADER", "CLASSES"):
                counts[tag.value] = counts.get(tag.value, 0) + 1
        elif tag.code == 2 and at_section:
            section = tag.value
    return counts


# The groups of a CLASS entry: its class's name, application, proxy flags, was-a-proxy and
# is-an-entity flags; the count of instances (91) is compared apart.
CLASS_GROUPS = {2: "class name", 3: "application", 90: "proxy flags", 280: "was-a-proxy",
                281: "is-an-entity"}


def classes(original, saved):
    """The CLASSES entries of the save that differ from those read, and those read that the
    save lacks while it holds records of a type ezdxf does not know."""
    problems = []
    read, written = class_entries(original), class_entries(saved)
    counts_read, counts_saved = record_counts(original), record_counts(saved)
    for name, entry in read.items():
        if name not in written:
            if counts_saved.get(name) and name not in ENTITY_CLASSES:
                problems.append(f"class {name} not saved")
            continue
        twin = written[name]
        for code, what in CLASS_GROUPS.items():
            if entry.get(code, "0" if code != 2 and code != 3 else "") != twin.get(code):
                problems.append(f"class {name} {what}: {twin.get(code)!r} saved, "
                                f"{entry.get(code)!r} read")
        # The count read when it was the file's; else the save's own count.
        count = entry.get(91)
        if count != str(counts_read.get(name, 0)):
            count = str(counts_saved.get(name, 0))
        if twin.get(91) != count:
            problems.append(f"class {name} instances: {twin.get(91)} saved, {count} expected")
    return problems


def body_shape(bodies):
    """What ezdxf's ACIS loader reads of bodies, face for face: each face's loops, each loop's
    coedges with their edge's vertices' points, the senses, and the surface's place."""
    shape = []
    for body in bodies:
        for lump in body.lumps():
            for shell in lump.shells():
                for face in shell.faces():
                    loops = []
                    for loop in face.loops():
                        loops.append([(coedge.sense, coedge.edge.sense,
                                       tuple(vertex.point.location for vertex in
                                             (coedge.edge.start_vertex, coedge.edge.end_vertex)))
                                      for coedge in loop.coedges()])
                    surface = face.surface
                    shape.append((face.sense, face.double_sided, surface.type,
                                  getattr(surface, "origin", None),
                                  getattr(surface, "normal", None), loops))
    return shape


def same_body(read, saved):
    """True when ezdxf's ACIS loader reads the same body, face for face, from the entity read
    and the entity saved, whichever form (text or binary) each gives it in."""
    return same(body_shape(acis.load_dxf(saved)), body_shape(acis.load_dxf(read)))


def text_bodies(before, after):
    """The body each 3D solid, region and body of a file before release 2013 gives as text
    (that ezdxf's ACIS loader reads) must be saved as the binary form in the ACDSDATA section,
    under the handle of an entity of the same type, where ezdxf's loader reads the same body
    face for face."""
    problems = []
    for entity in before.entitydb.values():
        if entity.dxftype() not in ACIS_TYPES or not entity.sat:
            continue
        handle = entity.dxf.handle
        twin = after.entitydb.get(handle)
        if twin is None or twin.dxftype() != entity.dxftype():
            problems.append(f"{entity.dxftype()} {handle} with its body not saved")
            continue
        if not after.acdsdata.get_acis_data(handle):
            problems.append(f"{entity.dxftype()} {handle}: no body in the ACDSDATA section")
        elif not same_body(entity, twin):
            problems.append(f"{entity.dxftype()} {handle}: the body saved is not the one read")
    return problems


def bodies(before, after):
    """The body data of each 3D solid, region, body and surface read (release 2013 on: in the
    ACDSDATA section, under its handle): the save holds the same bytes for the entity of that
    handle, which is of the same type. A body a file before release 2013 gives as text:
    text_bodies."""
    if not hasattr(before, "acdsdata") or before.dxfversion < ezdxf.const.DXF2013:
        return text_bodies(before, after) if before.dxfversion >= ezdxf.const.DXF2000 else []
    problems = []
    for entity in before.entitydb.values():
        if entity.dxftype() not in ACIS_TYPES:
            continue
        handle = entity.dxf.handle
        data = before.acdsdata.get_acis_data(handle)
        if not data:
            continue
        twin = after.entitydb.get(handle)
        if twin is None or twin.dxftype() != entity.dxftype():
            problems.append(f"{entity.dxftype()} {handle} with its body not saved")
        elif after.acdsdata.get_acis_data(handle) != data:
            problems.append(f"{entity.dxftype()} {handle}: "
                            f"{len(after.acdsdata.get_acis_data(handle))} bytes of body saved, "
                            f"{len(data)} read")
    return problems


def compare(original, saved, _drawing):
    problems = dxf_writers.dangling(saved)
    before = dxf_writers.read_original(original)
    after, faults = dxf_judge.strict_read(saved, fixes={AuditError.INVALID_OWNER_HANDLE})
    problems += faults
    problems += dxf_writers.header_variables(original, saved, before, after)
    problems += dxf_writers.table_records(original, saved, before, after)
    problems += classes(original, saved)
    problems += [f"HATCH {handle}: a seed point saved with a z group (30)"
                 for handle in seeds_with_z(saved)]
    problems += bodies(before, after)
    handles = before.dxfversion > ezdxf.const.DXF12
    records = (first_records(before, original), first_records(after, saved)) if handles else None
    twice = set()
    if handles:
        found, twice = blocks_named_twice(before, after, original, records)
        problems += found
    read, written = spaces(before), spaces(after)
    frozen_read, frozen_saved = frozen_in_341(original), frozen_in_341(saved)
    zero_read, zero_saved = zero_tangents(original), zero_tangents(saved)
    unread_read, unread_saved = unread_in_parts(original), unread_in_parts(saved)
    for name, block in read.items():
        if name in twice:
            continue  # compared by their block records
        match = written.get(name)
        if match is None:
            problems.append(f"block {name} not saved")
            continue
        if not name.startswith("*"):
            problems += attributes(f"block {name}", block.block, match.block)
            problems += attributes(f"block {name} end", block.endblk, match.endblk)
        first, second = list(block), list(match)
        if len(first) != len(second):
            problems.append(f"block {name}: {len(second)} entities saved, {len(first)} read")
        for at, (entity, twin) in enumerate(zip(first, second)):
            problems += compare_entity(f"{name} #{at}", entity, twin, records)
            unread = unread_read.get(entity.dxf.handle.upper()) if entity.dxf.handle else None
            if unread and twin.dxf.handle:
                problems += parts_kept(f"{name} #{at} {entity.dxftype()}", unread,
                                       unread_saved.get(twin.dxf.handle.upper(), {}))
            zero = zero_read.get(entity.dxf.handle.upper()) if entity.dxf.handle else None
            kept = zero_saved.get((twin.dxf.handle or "").upper())
            if zero is not None and kept != zero:
                problems.append(f"{name} #{at} SPLINE zero tangents: {kept!r} saved, "
                                f"{zero!r} read")
            frozen = frozen_read.get(entity.dxf.handle.upper()) if entity.dxf.handle else None
            if frozen is not None and entity.dxftype() == "VIEWPORT":
                kept = frozen_saved.get((twin.dxf.handle or "").upper())
                if kept != frozen:
                    problems.append(f"{name} #{at} VIEWPORT frozen (341): {kept!r} saved, "
                                    f"{frozen!r} read")
    saved_objects = {obj.dxf.handle: obj for obj in after.objects}
    # The dictionaries a file lacks ezdxf makes itself, under handles the save may give objects
    # of its own: only the file's are compared.
    in_file = dictionaries_in(original)
    for obj in before.objects:
        twin = saved_objects.get(obj.dxf.handle)
        if obj.dxftype() != "DICTIONARY" or twin is None or twin.dxftype() != "DICTIONARY":
            continue
        if in_file is not None and obj.dxf.handle.upper() not in in_file:
            continue
        problems += attributes(f"DICTIONARY {obj.dxf.handle}", obj, twin)
    return problems


if __name__ == "__main__":
    sys.exit(dxf_judge.main(lambda folder: None, compare))
