"""dxf_writers.py - small DXF files in the forms other writers give them, and the judge of
what the host saved of them.

dxf_writers.py --write <folder>: writes the files (with ezdxf, or as text laid out as those
writers lay it out) into the folder; prints their names.
dxf_writers.py --compare <original> <saved> ...: reads each pair with ezdxf and prints the
differences (entities per layout and block with their layer, linetype, texts, vertices and
grid; the names of layers, linetypes and blocks; the current layer; pointers of the saved
file to no object of it; DIMSTYLE handles outside group 105; faults ezdxf's reader reports
loading the saved file, and audit errors of it), as dxf_judge.py tells. The original is read
with its "\\U+XXXX" escapes decoded (by ezdxf's recovering reader when the strict one refuses
it). A pair after --compare-drawing is a file saved through the host's drawing file, judged
the same way."""
import io
import os
import re
import sys

import dxf_judge
import ezdxf
from ezdxf import recover
from ezdxf.filemanagement import dxf_file_info
from ezdxf.lldxf.tagger import ascii_tags_loader
from ezdxf.render.arrows import ARROWS

ESCAPE = re.compile(r"\\U\+([0-9A-Fa-f]{4})")

# Names and texts outside ASCII: in the file's code page, outside it, and both in one name.
LATIN = ("Ébauche_中文", "Σωλήνες", "Größe 中文 ✓")
GREEK = ("Σωλήνες_中文", "Κόμβοι", "Ελληνικά ✓")


def texts(doc, words):
    layer, other, text = words
    doc.layers.add(layer, color=2)
    doc.layers.add(other)
    msp = doc.modelspace()
    msp.add_text(text, dxfattribs={"layer": layer})
    msp.add_line((0, 0), (1, 1), dxfattribs={"layer": other})
    block = doc.blocks.new("Bloc_" + layer)
    block.add_circle((0, 0), 1)
    msp.add_blockref("Bloc_" + layer, (2, 2))


def layers_and_linetypes(doc):
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 0), dxfattribs={"layer": "Nowhere"})
    msp.add_circle((0, 0), 2, dxfattribs={"layer": "Nowhere", "linetype": "ByLayer"})
    msp.add_line((0, 0), (0, 1), dxfattribs={"linetype": "ByLayer"})
    msp.add_line((0, 0), (0, 2), dxfattribs={"linetype": "BYLAYER"})
    msp.add_line((0, 0), (0, 3), dxfattribs={"linetype": "ByBlock"})


def unreferenced_blocks(doc):
    for arrow in (ARROWS.closed_filled, ARROWS.dot, ARROWS.architectural_tick):
        ARROWS.create_block(doc.blocks, arrow)
    doc.blocks.new("SPARE").add_line((0, 0), (1, 1))
    doc.modelspace().add_line((0, 0), (5, 5))


def inserts(doc):
    block = doc.blocks.new("TAG")
    block.add_line((0, 0), (1, 0))
    block.add_attdef("NUMBER", (0, 1), dxfattribs={"height": 0.5})
    block.add_attdef("SIZE", (0, 2), dxfattribs={"height": 0.5})
    msp = doc.modelspace()
    msp.add_blockref("TAG", (5, 5)).add_auto_attribs({"NUMBER": "P-101", "SIZE": "DN50"})
    msp.add_blockref("TAG", (20, 20)).grid(size=(2, 3), spacing=(4, 5))
    grid = msp.add_blockref("TAG", (40, 40))
    grid.grid(size=(3, 2), spacing=(1, 1))
    grid.add_auto_attribs({"NUMBER": "M-7", "SIZE": "DN80"})


def drawing(doc):
    """What a drawing of an old release holds at once: blocks nothing references (arrowheads
    and a spare one), a dimension with its picture block, references with attributes (one
    invisible, one aligned), a grid, polylines and a polyface mesh, texts and a paper-space
    line."""
    unreferenced_blocks(doc)
    inserts(doc)
    msp = doc.modelspace()
    dim = msp.add_linear_dim(base=(0, -3), p1=(0, 0), p2=(10, 0),
                             override={"dimblk": ARROWS.closed_filled})
    dim.render()
    ref = msp.add_blockref("TAG", (60, 0), dxfattribs={"rotation": 30, "xscale": 2})
    ref.add_attrib("NUMBER", "hidden", (60, 1), dxfattribs={"flags": 1, "layer": "TAGS"})
    size = ref.add_attrib("SIZE", "centred", (60, 2), dxfattribs={"halign": 1, "valign": 2})
    size.dxf.align_point = (61, 2, 0)
    msp.add_polyline2d([(0, 0, 0, 0, 0.5), (5, 0, 0, 0, 0), (5, 5)], format="xyseb",
                       dxfattribs={"layer": "PIPES"})
    msp.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)])
    mesh = msp.add_polyface()
    mesh.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
    msp.add_text("Nozzle N1", dxfattribs={"height": 0.25, "rotation": 90})
    doc.layout("Layout1").add_line((0, 0), (10, 0))


EZDXF_FILES = [
    ("drawing-R12.dxf", "R12", None, drawing),
    ("drawing-R2000.dxf", "R2000", None, drawing),
    ("drawing-R2018.dxf", "R2018", None, drawing),
    ("texts-R12.dxf", "R12", None, lambda doc: texts(doc, LATIN)),
    ("texts-R2000.dxf", "R2000", None, lambda doc: texts(doc, LATIN)),
    ("texts-R2004-greek.dxf", "R2004", "cp1253", lambda doc: texts(doc, GREEK)),
    ("texts-R2018.dxf", "R2018", None, lambda doc: texts(doc, LATIN)),
    ("layers-R12.dxf", "R12", None, layers_and_linetypes),
    ("layers-R2010.dxf", "R2010", None, layers_and_linetypes),
    ("blocks-R12.dxf", "R12", None, unreferenced_blocks),
    ("blocks-R2013.dxf", "R2013", None, unreferenced_blocks),
    ("inserts-R12.dxf", "R12", None, inserts),
    ("inserts-R2000.dxf", "R2000", None, inserts),
]


def groups(*pairs):
    return "".join(f"{code:>3}\n{value}\n" for code, value in pairs)


def entities_file(version, records):
    """A file of a header and an ENTITIES section only, as small writers make them."""
    header = groups((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, version),
                    (0, "ENDSEC"))
    return (header + groups((0, "SECTION"), (2, "ENTITIES")) + records +
            groups((0, "ENDSEC"), (0, "EOF")))


def vertex(x, y, z, flags, layer="0"):
    return groups((0, "VERTEX"), (8, layer), (10, x), (20, y), (30, z), (70, flags))


def old_polylines():
    """POLYLINE and VERTEX records without subclass markers, with the vertex flags older
    writers give them: a 3D polyline whose vertices are flagged 0, a 2D polyline whose
    vertices carry the 3D flag; and a polyface mesh, whose flags tell faces from vertices."""
    three = groups((0, "POLYLINE"), (8, "0"), (66, 1), (10, 0), (20, 0), (30, 0), (70, 8))
    three += vertex(0, 0, 0, 0) + vertex(1, 2, 3, 0) + vertex(4, 5, 6, 0) + groups((0, "SEQEND"))
    two = groups((0, "POLYLINE"), (8, "0"), (66, 1), (10, 0), (20, 0), (30, 0), (70, 1))
    two += vertex(0, 0, 0, 32) + vertex(5, 0, 0, 32) + vertex(5, 5, 0, 32)
    two += groups((0, "SEQEND"), (8, "0"))
    face = groups((0, "POLYLINE"), (8, "0"), (66, 1), (10, 0), (20, 0), (30, 0), (70, 64),
                  (71, 3), (72, 1))
    face += vertex(0, 0, 0, 192) + vertex(1, 0, 0, 192) + vertex(1, 1, 0, 192)
    face += groups((0, "VERTEX"), (8, "0"), (10, 0), (20, 0), (30, 0), (70, 128), (71, 1),
                   (72, 2), (73, 3)) + groups((0, "SEQEND"))
    return entities_file("AC1009", three + two + face)


def survey():
    """Points, lines and texts as survey instruments write them: no handles, 2D points, an
    elevation group, texts without style records and a colour on every entity."""
    records = groups((0, "LINE"), (8, "STATIONS"), (62, 3), (38, 12.5), (10, 1000.0),
                     (20, 2000.0), (11, 1010.0), (21, 2005.0))
    records += groups((0, "TEXT"), (8, "STATIONS"), (62, 3), (10, 1000.0), (20, 2000.0),
                      (30, 12.5), (40, 0.8), (1, "ST-1"), (7, "ROMANS"))
    records += groups((0, "POINT"), (8, "STATIONS"), (10, 1000.0), (20, 2000.0), (30, 12.5))
    return entities_file("AC1009", records)


def flag_first():
    """References whose attributes follow, with the flag (66) before the reference's
    subclass marker, in the entity part, as some writers place it."""
    doc = ezdxf.new("R2000")
    inserts(doc)
    stream = io.StringIO()
    doc.write(stream)
    return stream.getvalue().replace("100\nAcDbBlockReference\n 66\n1\n",
                                     " 66\n1\n100\nAcDbBlockReference\n")


def autocad_r12():
    """A drawing as release 12 saved it with handles on: every table record, block end,
    entity, vertex, attribute and SEQEND carries one (the dimension style's in 105), the
    layouts are blocks $MODEL_SPACE and $PAPER_SPACE, 2D polylines have an elevation,
    thickness, widths, bulges and an extrusion, attributes mix their text's groups with
    theirs, and a block nothing references stays in the file."""
    handle = iter(range(0x20, 0x400))

    def h():
        return (5, f"{next(handle):X}")

    header = groups((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1009"),
                    (9, "$HANDLING"), (70, 1), (9, "$HANDSEED"), (5, "400"), (9, "$EXTMIN"),
                    (10, -6.0), (20, -11.0), (30, 0.0), (9, "$LIMMIN"), (10, 0.0), (20, 0.0),
                    (9, "$DIMBLK"), (1, ""), (9, "$TEXTSTYLE"), (7, "ROMANS"), (0, "ENDSEC"))
    tables = groups((0, "SECTION"), (2, "TABLES"), (0, "TABLE"), (2, "VPORT"), (70, 1),
                    (0, "VPORT"), h(), (2, "*ACTIVE"), (70, 0), (10, 0.0), (20, 0.0),
                    (11, 1.0), (21, 1.0), (12, 5.0), (22, 5.0), (16, 0.0), (26, 0.0),
                    (36, 1.0), (40, 20.0), (41, 1.17), (0, "ENDTAB"),
                    (0, "TABLE"), (2, "LTYPE"), (70, 1), (0, "LTYPE"), h(), (2, "CONTINUOUS"),
                    (70, 0), (3, "Solid line"), (72, 65), (73, 0), (40, 0.0), (0, "ENDTAB"),
                    (0, "TABLE"), (2, "LAYER"), (70, 2), (0, "LAYER"), h(), (2, "0"), (70, 0),
                    (62, 7), (6, "CONTINUOUS"), (0, "LAYER"), h(), (2, "T-2DPLINE-ALL"),
                    (70, 0), (62, 2), (6, "CONTINUOUS"), (0, "ENDTAB"),
                    (0, "TABLE"), (2, "STYLE"), (70, 1), (0, "STYLE"), h(), (2, "ROMANS"),
                    (70, 0), (40, 0.0), (41, 1.0), (50, 0.0), (71, 0), (42, 2.5),
                    (3, "romans"), (4, ""), (0, "ENDTAB"),
                    (0, "TABLE"), (2, "VIEW"), (70, 0), (0, "ENDTAB"),
                    (0, "TABLE"), (2, "UCS"), (70, 0), (0, "ENDTAB"),
                    (0, "TABLE"), (2, "APPID"), (70, 1), (0, "APPID"), h(), (2, "ACAD"),
                    (70, 0), (0, "ENDTAB"),
                    (0, "TABLE"), (2, "DIMSTYLE"), (70, 1), (0, "DIMSTYLE"),
                    (105, f"{next(handle):X}"), (2, "STANDARD"), (70, 0), (3, ""), (4, ""),
                    (5, ""), (6, ""), (7, ""), (40, 1.0), (41, 0.18), (0, "ENDTAB"),
                    (0, "ENDSEC"))
    blocks = groups((0, "SECTION"), (2, "BLOCKS"),
                    (0, "BLOCK"), (8, "0"), (2, "$MODEL_SPACE"), (70, 0), (10, 0.0), (20, 0.0),
                    (30, 0.0), (3, "$MODEL_SPACE"), (1, ""), (0, "ENDBLK"), h(), (8, "0"),
                    (0, "BLOCK"), (67, 1), (8, "0"), (2, "$PAPER_SPACE"), (70, 0), (10, 0.0),
                    (20, 0.0), (30, 0.0), (3, "$PAPER_SPACE"), (1, ""), (0, "ENDBLK"), h(),
                    (67, 1), (8, "0"),
                    (0, "BLOCK"), (8, "0"), (2, "VALVE"), (70, 2), (10, 0.0), (20, 0.0),
                    (30, 0.0), (3, "VALVE"), (1, ""), (0, "LINE"), h(), (8, "0"), (10, 0.0),
                    (20, 0.0), (30, 0.0), (11, 1.0), (21, 0.0), (31, 0.0), (0, "ATTDEF"), h(),
                    (8, "0"), (10, 0.0), (20, 1.0), (30, 0.0), (40, 0.5), (1, ""), (3, "Tag?"),
                    (2, "NO"), (70, 0), (0, "ENDBLK"), h(), (8, "0"),
                    (0, "BLOCK"), (8, "0"), (2, "UNUSED"), (70, 0), (10, 0.0), (20, 0.0),
                    (30, 0.0), (3, "UNUSED"), (1, ""), (0, "CIRCLE"), h(), (8, "0"), (10, 0.0),
                    (20, 0.0), (30, 0.0), (40, 1.0), (0, "ENDBLK"), h(), (8, "0"),
                    (0, "ENDSEC"))
    layer = (8, "T-2DPLINE-ALL")
    records = groups((0, "POLYLINE"), h(), layer, (62, 20), (66, 1), (10, 0.0), (20, 0.0),
                     (30, 3.5), (39, 1.5), (40, 3.0), (41, 1.2), (70, 1), (210, 0.0207),
                     (220, 0.3239), (230, 0.9458))
    for x, y, bulge in ((-6.2, -5.5, 0.0), (-6.8, -5.6, 1.02), (-17.3, -5.3, 0.0)):
        records += groups((0, "VERTEX"), h(), layer, (62, 20), (10, x), (20, y), (30, 3.5),
                          (40, 1.2), (42, bulge))
    records += groups((0, "SEQEND"), h(), layer, (62, 20))
    records += groups((0, "INSERT"), h(), (8, "0"), (66, 1), (2, "VALVE"), (10, 4.0),
                      (20, 5.0), (30, 0.0), (41, 2.0), (50, 45.0))
    records += groups((0, "ATTRIB"), h(), (8, "0"), (10, 4.0), (20, 6.0), (30, 0.0), (40, 0.5),
                      (1, "V-12"), (2, "NO"), (70, 0), (73, 0), (50, 45.0), (41, 1.0),
                      (7, "ROMANS"), (72, 1), (11, 4.5), (21, 6.0), (31, 0.0), (74, 2))
    records += groups((0, "SEQEND"), h(), (8, "0"))
    records += groups((0, "3DFACE"), h(), (8, "0"), (62, 7), (10, -6.0), (20, 13.0),
                      (30, 0.0), (11, 18.0), (21, 13.0), (31, 0.0), (12, 18.0), (22, -11.0),
                      (32, 0.0), (13, -6.0), (23, -11.0), (33, 0.0))
    return (header + tables + blocks + groups((0, "SECTION"), (2, "ENTITIES")) + records +
            groups((0, "ENDSEC"), (0, "EOF")))


TEXT_FILES = [
    ("autocad-R12.dxf", autocad_r12),
    ("inserts-flag-first.dxf", flag_first),
    ("polylines-old.dxf", old_polylines),
    ("survey.dxf", survey),
]


def write(folder):
    for name, version, encoding, fill in EZDXF_FILES:
        doc = ezdxf.new(version)
        if encoding:
            doc.encoding = encoding
            doc.header["$DWGCODEPAGE"] = "ANSI_" + encoding[2:]
        fill(doc)
        path = os.path.join(folder, name)
        doc.saveas(path)
        print(path)
    for name, text in TEXT_FILES:
        path = os.path.join(folder, name)
        with open(path, "w", encoding="ascii", newline="\n") as out:
            out.write(text())
        print(path)


def plain(text):
    return ESCAPE.sub(lambda match: chr(int(match.group(1), 16)), text or "")


def described(entity):
    attribs = entity.dxf
    words = [entity.dxftype(), "layer=" + plain(attribs.layer)]
    linetype = plain(attribs.linetype) if attribs.hasattr("linetype") else ""
    if linetype:
        words.append("linetype=" + linetype)
    if attribs.hasattr("text"):
        words.append("text=" + plain(attribs.text))
    if entity.dxftype() == "POLYLINE":
        words.append(f"{entity.get_mode()} vertices={len(entity.vertices)}")
    if entity.dxftype() == "INSERT":
        words.append(f"block={plain(attribs.name)} grid={attribs.row_count}x{attribs.column_count}")
        words += [f"{plain(a.dxf.tag)}={plain(a.dxf.text)}" for a in entity.attribs]
    return " ".join(words)


def kinds(doc):
    found = {}
    places = [(layout.name, layout) for layout in doc.layouts]
    places += [(plain(block.name), block) for block in doc.blocks if not block.is_any_layout]
    for place, entities in places:
        for entity in entities:
            key = f"{place}: {described(entity)}"
            found[key] = found.get(key, 0) + 1
    return found


def names(doc):
    found = {f"layer {plain(layer.dxf.name)}" for layer in doc.layers}
    found |= {f"linetype {plain(linetype.dxf.name)}" for linetype in doc.linetypes}
    found |= {f"block {plain(block.name)}" for block in doc.blocks}
    return found


def read_original(path):
    """The drawing of a file another program wrote: its text in its code page, with the
    escapes decoded (of either case, as writers write them)."""
    with open(path, "rb") as file:
        data = file.read()
    if data.startswith(b"AutoCAD Binary DXF"):
        return ezdxf.readfile(path)
    text = data.decode(dxf_file_info(path).encoding, errors="replace")
    try:
        return ezdxf.read(io.StringIO(plain(text)))
    except ezdxf.DXFStructureError:
        # Points as the earliest releases wrote them (every x, then every y) only the
        # recovering reader takes.
        return recover.readfile(path)[0]


def dangling(saved):
    """The pointer groups of a saved file that name no object of the file."""
    with open(saved, encoding="utf-8", errors="replace") as file:
        tags = list(ascii_tags_loader(file))
    handles = {tag.value.upper() for tag in tags if tag.code in (5, 105)}
    pointers = [tag for tag in tags
                if (320 <= tag.code <= 369 or 390 <= tag.code <= 399 or tag.code in (480, 481))
                and tag.value != "0"]
    return [f"group {tag.code} names {tag.value}, which the file does not hold"
            for tag in pointers if tag.value.upper() not in handles]


def dimstyle_handles(saved):
    """The DIMSTYLE records of a saved file of release 13 or later whose handle is not in
    group 105, where DXF has it."""
    with open(saved, encoding="utf-8", errors="replace") as file:
        tags = list(ascii_tags_loader(file))
    return [f"DIMSTYLE record with its handle in group {tags[at + 1].code}"
            for at in range(len(tags) - 1)
            if tags[at].code == 0 and tags[at].value == "DIMSTYLE" and tags[at + 1].code != 105]


# The header variables a save sets itself, whatever the drawing read gave (the extents it
# works out from the entities).
SET_BY_SAVE = {"$ACADVER", "$ACADMAINTVER", "$DWGCODEPAGE", "$HANDSEED", "$TDUPDATE",
               "$TDUUPDATE", "$VERSIONGUID", "$LASTSAVEDBY", "$EXTMIN", "$EXTMAX"}

# The tables whose records are compared, by their record names in DXF; the attributes of
# their records that name themselves (compared by the record's name instead).
TABLES = {"LAYER": "layers", "LTYPE": "linetypes", "STYLE": "styles", "DIMSTYLE": "dimstyles",
          "VIEW": "views", "UCS": "ucs", "VPORT": "viewports", "APPID": "appids",
          "BLOCK_RECORD": "block_records"}
SELF = {"handle", "owner"}
# The attributes ezdxf sets itself as it loads a file (a layer's material), and the header
# variables.
SET_BY_EZDXF = {"material_handle"}
HEADER_SET_BY_EZDXF = {"$TDCREATE"}


def header_groups(path):
    """The header variables the file gives (ezdxf adds its own to a drawing of an early
    release), each with its groups (code, value as written)."""
    variables = {}
    with open(path, encoding="utf-8", errors="replace") as file:
        for tag in ascii_tags_loader(file):
            if tag.code == 0 and tag.value == "ENDSEC":
                break
            if tag.code == 9:
                groups = variables.setdefault(tag.value, [])
            elif tag.code != 0 and variables:
                groups.append((tag.code, number(tag.value)))
    return variables


def number(text):
    """A value as written: the number it reads as, or the text."""
    try:
        return float(text)
    except ValueError:
        return text


def same_value(a, b):
    """True for equal values, a point of two coordinates as the point at z 0."""
    if isinstance(a, tuple) or isinstance(b, tuple) or hasattr(a, "xyz"):
        try:
            return ezdxf.math.Vec3(a) == ezdxf.math.Vec3(b)
        except (TypeError, ValueError, IndexError):
            return False
    return a == b


def header_variables(original, saved, before, after):
    """The header variables of the original file that the save lacks or gives another
    value (as ezdxf reads them; those ezdxf sets itself as it loads, as the files give
    them)."""
    problems = []
    read, written = header_groups(original), header_groups(saved)
    for name in read:
        if name in SET_BY_SAVE:
            continue
        if name in HEADER_SET_BY_EZDXF:
            if written.get(name) != read[name]:
                problems.append(f"header variable {name}: {written.get(name)} saved, "
                                f"{read[name]} read")
        elif name not in after.header:
            problems.append(f"header variable {name} not saved")
        elif not same_value(after.header[name], before.header[name]):
            problems.append(f"header variable {name}: {after.header[name]!r} saved, "
                            f"{before.header[name]!r} read")
    return problems


def record_groups(path):
    """The groups (code, value) of each table record of the file, by its table's name in
    ezdxf and its name (in capitals; the first record of a name), and by its table's name and
    handle (in capitals) when it has one."""
    with open(path, encoding="utf-8", errors="replace") as file:
        tags = list(ascii_tags_loader(file))
    found, groups, named, kind = {}, None, False, None
    for tag in tags:
        if tag.code == 0:
            groups = [] if tag.value in TABLES else None
            kind, named = tag.value, False
        elif groups is not None:
            handle_code = 105 if kind == "DIMSTYLE" else 5
            if tag.code == 2 and not named:
                found.setdefault((TABLES[kind], tag.value.upper()), groups)
                named = True
            elif tag.code == handle_code:
                found[(TABLES[kind], "#" + tag.value.upper())] = groups
            groups.append((tag.code, tag.value))
    return found


def pattern(linetype):
    """The groups of a linetype's dash pattern, but the kinds of plain dashes (74 0), which
    files of release 12 leave out, and the handle ezdxf gives those."""
    return [(tag.code, tag.value) for tag in linetype.pattern_tags.tags
            if (tag.code, tag.value) != (74, 0) and tag.code != 5]


# Attributes of table records that name another table's record.
RECORD_NAMES = {"linetype"}


def table_records(original, saved, before, after):
    """The groups of the table records of the original file that the save lacks or gives
    another value: each attribute ezdxf reads of a record from a group the file gave it, a
    linetype's dash pattern, and the record's extended data. Pointers of a file of release 12
    are not compared: ezdxf makes the objects they name. Records of a file with handles are
    matched by their handles: a file may give two records of a table one name (ezdxf keeps
    the last in its table), and the save gives the later ones names of their own, with a note
    (their names are not compared)."""
    read, written = record_groups(original), record_groups(saved)
    handles = before.dxfversion > ezdxf.const.DXF12
    problems = []
    for table in TABLES.values():
        saved = {}
        for record in getattr(after, table):
            saved.setdefault(record.dxf.name.upper(), record)
        if handles:
            kinds = [kind for kind, name in TABLES.items() if name == table]
            records = [entity for entity in before.entitydb.values()
                       if entity.dxftype() in kinds]
        else:
            records = list(getattr(before, table))
        names_seen = set()
        for record in records:
            name = record.dxf.name
            renamed = name.upper() in names_seen
            names_seen.add(name.upper())
            place = (table, "#" + record.dxf.handle.upper())
            if not handles or place not in read:
                place = (table, name.upper())  # a record without a handle: by its name
            groups = read.get(place)
            if groups is None:
                continue  # made by ezdxf
            given = {code for code, _ in groups}
            match = after.entitydb.get(record.dxf.handle) if handles else None
            if match is None or match.dxftype() != record.dxftype():
                match = None if renamed else saved.get(name.upper())
            if match is None:
                problems.append(f"{table} {name} not saved")
                continue
            saved_place = (table, "#" + match.dxf.handle.upper()) if handles else place
            for key, value in record.dxf.all_existing_dxf_attribs().items():
                attribute = record.DXFATTRIBS.get(key)
                if key in SELF or attribute is None or attribute.code not in given:
                    continue
                if renamed and key == "name":
                    continue
                if key in SET_BY_EZDXF:
                    # Compared as the files give them.
                    code = attribute.code
                    values = [[value for at, value in found.get(where, []) if at == code]
                              for found, where in ((read, place), (written, saved_place))]
                    if values[0] != values[1]:
                        problems.append(f"{table} {name} group {code}: {values[1]} saved, "
                                        f"{values[0]} read")
                    continue
                if not handles and (320 <= attribute.code <= 369 or 390 <= attribute.code <= 399):
                    continue
                saved_value = match.dxf.get(key)
                if key in RECORD_NAMES and isinstance(value, str) and isinstance(saved_value, str):
                    # Names of table records are found without case: a file may spell a
                    # linetype otherwise than its record.
                    saved_value, value = saved_value.upper(), value.upper()
                if not same_value(saved_value, value):
                    problems.append(f"{table} {name} {key}: {match.dxf.get(key)!r} saved, "
                                    f"{value!r} read")
            if table == "linetypes" and pattern(match) != pattern(record):
                problems.append(f"{table} {name}: pattern {pattern(match)} saved, "
                                f"{pattern(record)} read")
            if record.xdata is not None and (match.xdata is None or
                                             match.xdata.data != record.xdata.data):
                problems.append(f"{table} {name}: extended data not saved as read")
    return problems


def compare(original, saved, _drawing):
    problems = dangling(saved) + dimstyle_handles(saved)
    before = read_original(original)
    after, faults = dxf_judge.strict_read(saved)
    problems += faults
    problems += header_variables(original, saved, before, after)
    problems += table_records(original, saved, before, after)
    wanted, found = kinds(before), kinds(after)
    for key in sorted(set(wanted) | set(found)):
        if wanted.get(key, 0) != found.get(key, 0):
            problems.append(f"{key}: {found.get(key, 0)} saved, {wanted.get(key, 0)} read")
    # Every name read is saved (compared without case); the saved file may have more (the
    # records of a new drawing, layers entities name).
    saved_names = {name.upper() for name in names(after)}
    problems += [f"{name} not saved" for name in sorted(names(before))
                 if name.upper() not in saved_names]
    if after.header.get("$CLAYER") not in after.layers:
        problems.append(f"current layer {after.header.get('$CLAYER')!r} not defined")
    for layer in {entity.dxf.layer for entity in after.modelspace()}:
        if layer not in after.layers:
            problems.append(f"layer {layer} of an entity not defined")
    return problems


if __name__ == "__main__":
    sys.exit(dxf_judge.main(write, compare))
