"""xref_judge.py - drawings brought into a host by insert and by bind, and the judge of what
came.

xref_judge.py --write <folder>: writes xref_host.dxf, a drawing of a 10-unit linear
dimension; xref_taken.dxf, that drawing holding each name xref_part.dxf's named records and
entries take when bound as "part" (part$0$NAME, in capitals) with definitions of its own,
and entities of its own on, in and of them; and xref_part.dxf (release 2018): a TEXT and an
MTEXT in the text style TEXT_STYLE on the layer NOTES of the linetype LINETYPE, a line of
that linetype (romans.shx, width 0.8, oblique 15), a block with an attribute definition in
it and a reference with its attribute, a 20-unit dimension at x=100 in the dimension style
DIMENSION_STYLE (whose picture is the anonymous block *D1, as the host's), a block NEST
referenced from an anonymous block *U1 that model space references, a block "B é 中" of a
circle on the layer "L é" that model space references, a 3D solid whose body stands in the
ACDSDATA section, a second layout with a line on it, and the objects of write_objects_named.
xref_judge.py --compare <original> <saved> ...: the host (xref_host.dxf beside; xref_taken.dxf
for a save named *-taken-*) into which the original was inserted (saved named inserted-*) or
bound (bound-*; bound-taken-twice-*: bound once before, and the block then renamed) as the
block "part" and saved: the host's own entities name what they named (their layers' colours
and linetypes, styles, blocks' pictures, images' files ...); the block holds the entities of
the original's model space, entity by entity, of the same type, on its layer (of its colour
and linetype), in its linetype, text style and dimension style (bound names: part$N$NAME with
N the first number whose name the host did not hold before, 0 into xref_host.dxf, 1 into
xref_taken.dxf, 2 bound there the second time; the standard ones as they are) with their
fonts, widths, obliques, dash patterns and dimension variables,
a dimension showing its own picture, a reference of a block holding the same entities (an
anonymous block still anonymous), a 3D solid with its body; each object the entity names by a
hard pointer or an owner's handle (340 to 369) is there, of the same type (an image's
definition and its reactor, linked both ways; a multiline's and a multileader's style, under
its bound name in its dictionary, an image's definition whatever owner group it gave, one no
dictionary names as an entry of the image dictionary under the name of its file); each
linetype naming the text style of its complex dashes under its bound name, and each layer
naming by its material and plot style objects of the same types under the same keys (the
host's, where it holds them); a dimension of any kind showing its own picture in its
style; each dimension style naming arrow blocks naming their copies; each text style that
loads a shape file there; no reactor naming nothing (330 0); each table counting its records
(70); the host's dimension shows its own picture; no block of a layout came (a release 12
drawing's $MODEL_SPACE or $PAPER_SPACE among them); ezdxf reads the
save strictly with a clean audit that mends nothing.
Prints "== <saved>" and the differences, as dxf_judge.py tells."""
import io
import ntpath
import os
import re
import sys

import dxf_judge
import ezdxf
import roundtrip_judge
from ezdxf import recover
from ezdxf.lldxf import const
from ezdxf.acis import api as acis
from ezdxf.lldxf.tagger import ascii_tags_loader, binary_tags_loader
from ezdxf.math import Vec2
from ezdxf.render import forms, mleader
from ezdxf.render.arrows import ARROWS

HOST = "xref_host.dxf"
TAKEN_HOST = "xref_taken.dxf"
BLOCK = "part"
# The saves' names: how the drawing came, into which host, bound before.
SAVED = re.compile(r"(inserted|bound)(-taken)?(-twice)?-")
STANDARD = {"0", "bylayer", "byblock", "continuous", "standard"}
# Places kept to so many digits: the host writes the numbers it read.
DIGITS = 6
# The kinds of dimension records, which show a picture in a dimension style.
DIMENSIONS = {"DIMENSION", "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION"}
HANDLE = re.compile("[0-9A-Fa-f]{1,16}")
# Pointers whose objects come with what names them: hard pointers and owners' handles.
BROUGHT = range(340, 370)
# The pointers of table records to what they name by name: a linetype's text style (of its
# complex dashes), a layer's material and plot style.
RECORD_POINTERS = {"LTYPE": (340,), "LAYER": (347, 390)}
# The groups of a dimension style's arrow blocks.
ARROW_GROUPS = (341, 342, 343, 344)
# The blocks of model space and paper space in files of release 12 and before: layouts, no
# blocks to bring.
OLD_LAYOUT_BLOCKS = {const.MODEL_SPACE_R12.lower(), const.PAPER_SPACE_R12.lower()}
# Dictionaries are followed so many levels up to the root dictionary.
MAX_DEPTH = 16
# Objects entities name whose key in their dictionary is their name.
NAMED_OBJECTS = {"MLINESTYLE", "MLEADERSTYLE", "IMAGEDEF"}
# What a text style and a dimension style must keep.
STYLE_KEYS = ["font", "width", "oblique", "height", "flags", "generation_flags"]
# The names of the drawing's records and entries, letters outside ASCII among them (the taken
# host holds their bound names in capitals, so that a bound name differing from one of the
# host's only in the case of such a letter shows): a text style, a dimension style, a
# linetype, a multiline style, a multileader style, and the files of two images.
TEXT_STYLE = "MYSTYLE é"
DIMENSION_STYLE = "MYDIM λ"
LINETYPE = "DASHES ж"
MLINE_STYLE = "PIPES é"
MLEADER_STYLE = "CALLOUT λ"
IMAGE_FILE = "pipé.png"
UNLISTED_IMAGE_FILE = "images/valve ж.png"
# The arrows of the dimension style: each a block of the drawing.
ARROW_BLOCKS = [ARROWS.dot, ARROWS.open, ARROWS.origin_indicator_2, ARROWS.dot_small]
DIMSTYLE_KEYS = ["dimscale", "dimasz", "dimtxt", "dimexo", "dimdec", "dimclrd", "dimtxsty"]


def write(folder):
    host = ezdxf.new("R2018")
    host.modelspace().add_linear_dim(base=(0, 3), p1=(0, 0), p2=(10, 0)).render()
    host.saveas(os.path.join(folder, HOST))

    doc = ezdxf.new("R2018")
    doc.styles.new(TEXT_STYLE, dxfattribs={"font": "romans.shx", "width": 0.8,
                                          "oblique": 15})
    doc.styles.add_shx("shapes.shx")
    mydim = doc.dimstyles.new(DIMENSION_STYLE, dxfattribs={"dimtxsty": TEXT_STYLE, "dimasz": 0.4,
                                                   "dimtxt": 0.7, "dimscale": 2})
    # Each arrow its own block, which 341 to 344 name.
    mydim.set_arrows(blk=ARROW_BLOCKS[0], blk1=ARROW_BLOCKS[1], blk2=ARROW_BLOCKS[2],
                     ldrblk=ARROW_BLOCKS[3])
    doc.linetypes.add(LINETYPE, [0.6, 0.5, -0.1], description="- - -")
    doc.layers.add("NOTES", color=5, linetype=LINETYPE)
    msp = doc.modelspace()
    msp.add_text("note", dxfattribs={"style": TEXT_STYLE, "layer": "NOTES", "height": 2})
    msp.add_line((0, -5), (10, -5), dxfattribs={"linetype": LINETYPE})
    msp.add_mtext("two\\Plines", dxfattribs={"style": TEXT_STYLE})
    tag = doc.blocks.new("TAG")
    tag.add_attdef("NUMBER", (0, 1), dxfattribs={"style": TEXT_STYLE})
    msp.add_blockref("TAG", (5, 5)).add_auto_attribs({"NUMBER": "P-101"})
    msp.add_linear_dim(base=(100, 3), p1=(100, 0), p2=(120, 0),
                       dimstyle=DIMENSION_STYLE).render()
    nest = doc.blocks.new("NEST")
    nest.add_circle((0, 0), 1)
    # A layer and a block whose names hold letters outside ASCII (the taken host holds them in
    # the other case, so that a bound name differing only in the case of such a letter shows).
    doc.layers.add("L é", color=3)
    doc.blocks.new("B é 中").add_circle((0, 0), 2, dxfattribs={"layer": "L é"})
    msp.add_blockref("B é 中", (40, 0))
    outer = doc.blocks.new_anonymous_block("U")
    outer.add_blockref("NEST", (2, 2))
    msp.add_blockref(outer.name, (30, 0))
    acis.export_dxf(msp.add_3dsolid(), [acis.body_from_mesh(forms.cube())])
    write_objects_named(doc, msp)
    doc.layouts.new("Second").add_line((0, 0), (5, 5))
    doc.saveas(os.path.join(folder, "xref_part.dxf"))
    write_taken(folder, ezdxf.readfile(os.path.join(folder, "xref_part.dxf")))


def write_taken(folder, part):
    """xref_taken.dxf: xref_host.dxf holding under part$0$NAME (in capitals) each named
    record and entry of the drawing part as read from its file (layers, a linetype, text and
    dimension styles, blocks, multiline and multileader styles, image definitions, the one no
    dictionary lists under its file's name) with definitions of its own, and entities of its
    own on, in and of each."""
    taken = ezdxf.readfile(os.path.join(folder, HOST))
    msp = taken.modelspace()
    prefix = BLOCK + "$0$"
    taken.linetypes.add(prefix + LINETYPE.upper(), [2.0, 1.0, -1.0], description="-- --")
    for layer in part.layers:
        if layer.dxf.name.lower() not in STANDARD:
            taken.layers.add(prefix + layer.dxf.name.upper(), color=1)
    msp.add_line((0, 50), (10, 50), dxfattribs={"layer": prefix + "NOTES",
                                                "linetype": prefix + LINETYPE.upper()})
    taken.styles.new(prefix + TEXT_STYLE.upper(), dxfattribs={"font": "txt.shx", "width": 1.5})
    msp.add_text("own", dxfattribs={"style": prefix + TEXT_STYLE.upper()})
    dimension_style = prefix + DIMENSION_STYLE.upper()
    taken.dimstyles.new(dimension_style, dxfattribs={"dimasz": 3, "dimtxt": 2.5})
    msp.add_linear_dim(base=(0, 60), p1=(0, 55), p2=(5, 55), dimstyle=dimension_style).render()
    for record in part.block_records:
        name = record.dxf.name
        if not name.startswith("*") and name not in taken.blocks:
            taken.blocks.new(prefix + name.upper()).add_line((0, 0), (0, 7))
    msp.add_blockref(prefix + "NEST", (0, 70))
    taken.mline_styles.new(prefix + MLINE_STYLE.upper()).elements.append(2.0, 1)
    msp.add_mline([(0, 80), (5, 80)], dxfattribs={"style_name": prefix + MLINE_STYLE.upper()})
    taken.mleader_styles.new(prefix + MLEADER_STYLE.upper()).dxf.char_height = 3
    leader = msp.add_multileader_mtext(prefix + MLEADER_STYLE.upper())
    leader.set_content("own")
    leader.add_leader_line(mleader.ConnectionSide.left, [(20, 90)])
    leader.build(insert=Vec2(25, 92))
    for definition in part.objects.query("IMAGEDEF"):
        key = dictionary_key(part, definition.dxf.handle) or image_name(definition.dxf.filename)
        image = taken.add_image_def(filename="host-" + definition.dxf.filename,
                                    size_in_pixel=(16, 16), name=prefix + key.upper())
        msp.add_image(image, insert=(0, 100), size_in_units=(2, 2))
    taken.saveas(os.path.join(folder, TAKEN_HOST))


def write_objects_named(doc, msp):
    """Entities that name objects by handle: an image (its definition and the definition's
    reactor) and one whose definition no dictionary names, a multiline and a multileader in
    styles of their own, an arc dimension and a large radial one in DIMENSION_STYLE, a line
    in a group (whose reactor names the group); a layer naming the plot style name Thick,
    which the host lacks."""
    image = doc.add_image_def(filename=IMAGE_FILE, size_in_pixel=(64, 32))
    msp.add_image(image, insert=(40, 0), size_in_units=(6, 3))
    doc.mline_styles.new(MLINE_STYLE).elements.append(0.5, 3)
    msp.add_mline([(0, 20), (10, 20), (10, 30)], dxfattribs={"style_name": MLINE_STYLE})
    doc.mleader_styles.new(MLEADER_STYLE).dxf.char_height = 0.6
    leader = msp.add_multileader_mtext(MLEADER_STYLE)
    leader.set_content("P-101")
    leader.add_leader_line(mleader.ConnectionSide.left, [(50, 10)])
    leader.build(insert=Vec2(55, 12))
    msp.add_arc_dim_3p(base=(70, 5), center=(70, 0), p1=(73, 0), p2=(70, 3),
                       dimstyle=DIMENSION_STYLE).render()
    picture = doc.blocks.new_anonymous_block("D")
    picture.add_arc((80, 0), 4, 0, 90)
    msp.new_entity("LARGE_RADIAL_DIMENSION", {"dimstyle": DIMENSION_STYLE, "geometry": picture.name,
                                               "defpoint": (84, 0)})
    doc.groups.new("PIPING").extend([msp.add_line((0, 40), (10, 40))])
    # An image whose definition no dictionary names (its owner, the image dictionary, does
    # not), and a layer of a plot style name the host lacks.
    unlisted = doc.add_image_def(filename=UNLISTED_IMAGE_FILE, size_in_pixel=(32, 32))
    doc.rootdict["ACAD_IMAGE_DICT"].discard(UNLISTED_IMAGE_FILE)
    msp.add_image(unlisted, insert=(60, 0), size_in_units=(3, 3))
    names = doc.rootdict["ACAD_PLOTSTYLENAME"]
    names["Thick"] = doc.objects.add_placeholder(owner=names.dxf.handle)
    doc.layers.add("THICK").dxf.plotstyle_handle = names["Thick"].dxf.handle


class Records:
    """The records of a DXF file as its groups give them: in file order (type, groups), and
    by handle (in capitals)."""

    def __init__(self, path):
        with open(path, "rb") as file:
            data = file.read()
        if data.startswith(b"AutoCAD Binary DXF"):
            tags = binary_tags_loader(data)
        else:
            tags = ascii_tags_loader(io.StringIO(data.decode("utf-8", errors="replace")))
        self.all, self.by_handle = [], {}
        for tag in tags:
            if tag.code == 0:
                self.all.append((tag.value, []))
                continue
            if not self.all:
                continue
            kind, groups = self.all[-1]
            if tag.code == (105 if kind == "DIMSTYLE" else 5) and \
                    not any(code == tag.code for code, _ in groups):
                self.by_handle[str(tag.value).upper()] = self.all[-1]
            groups.append((tag.code, str(tag.value)))

    def type_of(self, handle):
        record = self.by_handle.get(handle.upper())
        return record[0] if record else None

    def name_of(self, handle):
        record = self.by_handle.get(handle.upper())
        return self.name_of_groups(record[1]) if record else None

    def pointers(self, handle):
        """The hard pointers and owners' handles of a record (outside application groups),
        in order, those of the null handle and those of no handle left out: (code, handle)."""
        record = self.by_handle.get(handle.upper())
        found, in_braces = [], False
        for code, value in record[1] if record else []:
            if code == 102:
                in_braces = value.startswith("{")
            elif code in BROUGHT and not in_braces and HANDLE.fullmatch(value) and \
                    int(value, 16) != 0:
                found.append((code, value))
        return found

    def pointed(self, handle):
        """The types of the records pointers() name, each with its group's code; None for one
        that names nothing of the file."""
        return [(code, self.type_of(value)) for code, value in self.pointers(handle)]

    def dashes(self, linetype):
        """The length and dashes (40, 49) of the linetype of the name; None when there is none."""
        groups = self.named("LTYPE").get(linetype.lower())
        return None if groups is None else \
            [round(float(value), DIGITS) for code, value in groups if code in (40, 49)]

    def named(self, kind):
        """The groups of the records of the type by their names (in small letters)."""
        return {self.name_of_groups(groups).lower(): groups
                for record_kind, groups in self.all if record_kind == kind}

    @staticmethod
    def name_of_groups(groups):
        return next((value for code, value in groups if code == 2), "")


def read_leniently(path):
    """A drawing as ezdxf reads it, or as its recovering reader does where it refuses it."""
    try:
        return ezdxf.readfile(path)
    except ezdxf.DXFStructureError:
        return recover.readfile(path)[0]


def bound_name(name, bound):
    """The name a symbol of the drawing has in the host: bound, the prefix of its bound names
    ("" when it came by insert)."""
    return bound + name if bound and name.lower() not in STANDARD else name


def rounded(value):
    if isinstance(value, (int, str)) or value is None:
        return value
    if isinstance(value, float):
        return round(value, DIGITS)
    return tuple(round(c, DIGITS) for c in value)


def picture(block):
    """What a block shows: its entities' types and points."""
    shown = []
    for entity in block:
        points = [rounded(entity.dxf.get(key)) for key in ("start", "end", "center", "insert",
                                                             "defpoint", "radius")
                  if entity.dxf.hasattr(key)]
        shown.append((entity.dxftype(), points))
    return shown


def entry(table, name):
    """The record of the name in the table; None when it has none."""
    return table.get(name) if table.has_entry(name) else None


def same_record(kind, table_of, name, original, saved, keys, expected, problems):
    """The record of the name in the saved drawing's table keeps the values of the
    original's record (a standard one those of the host's, which it joins)."""
    if name is None:
        return
    want = entry(table_of(original), name)
    got = entry(table_of(saved), expected)
    if got is None:
        problems.append(f"{kind} {expected} missing")
        return
    for key in keys if name.lower() not in STANDARD else []:
        if want is not None and rounded(want.dxf.get(key)) != rounded(got.dxf.get(key)):
            if key == "dimtxsty":
                continue  # a style's name; its record is judged by name below
            problems.append(f"{kind} {expected}: {key} {got.dxf.get(key)!r}, "
                            f"not {want.dxf.get(key)!r}")


def same_entity(want, got, original, saved, records, bound, problems):
    """One entity brought in against the one of the original."""
    kind = want.dxftype()
    if kind != got.dxftype():
        problems.append(f"{got.dxftype()} in the place of {kind}")
        return
    layer = bound_name(want.dxf.layer, bound)
    if got.dxf.layer.lower() != layer.lower():
        problems.append(f"{kind} on layer {got.dxf.layer}, not {layer}")
    want_layer, got_layer = entry(original.layers, want.dxf.layer), entry(saved.layers, layer)
    if want_layer is not None and got_layer is not None and layer.lower() not in STANDARD and (
            want_layer.dxf.color != got_layer.dxf.color or
            bound_name(want_layer.dxf.linetype, bound).lower() !=
            got_layer.dxf.linetype.lower()):
        problems.append(f"{kind} on layer {layer} of colour {got_layer.dxf.color} and linetype "
                        f"{got_layer.dxf.linetype}, not {want_layer.dxf.color} and "
                        f"{want_layer.dxf.linetype}")
    if want.dxf.hasattr("linetype"):
        linetype = bound_name(want.dxf.linetype, bound)
        before, after = records
        if got.dxf.get("linetype", "").lower() != linetype.lower():
            problems.append(f"{kind} of linetype {got.dxf.get('linetype')}, not {linetype}")
        elif linetype.lower() not in STANDARD and \
                before.dashes(want.dxf.linetype) != after.dashes(linetype):
            problems.append(f"LTYPE {linetype}: dashes {after.dashes(linetype)}, "
                            f"not {before.dashes(want.dxf.linetype)}")
    texts = [(want, got)]
    if kind == "INSERT":
        texts = list(zip(want.attribs, got.attribs))
    for want_text, got_text in texts:
        if want_text.dxf.hasattr("style") or got_text.dxf.hasattr("style"):
            style = want_text.dxf.get("style", "Standard")
            expected = bound_name(style, bound)
            if got_text.dxf.get("style", "Standard").lower() != expected.lower():
                problems.append(f"{kind} in style {got_text.dxf.style}, not {expected}")
            same_record("STYLE", lambda d: d.styles, style, original, saved, STYLE_KEYS,
                        expected, problems)
    if kind in DIMENSIONS:
        style = want.dxf.get("dimstyle", "Standard")
        expected = bound_name(style, bound)
        if got.dxf.dimstyle.lower() != expected.lower():
            problems.append(f"{kind} in style {got.dxf.dimstyle}, not {expected}")
        same_record("DIMSTYLE", lambda d: d.dimstyles, style, original, saved, DIMSTYLE_KEYS,
                    expected, problems)
        same_block(want.dxf.get("geometry"), got.dxf.get("geometry"), original, saved, bound,
                   problems)
    if kind == "INSERT":
        same_block(want.dxf.name, got.dxf.name, original, saved, bound, problems)
    same_objects(want, got, original, saved, records, bound, problems)
    # A body read as text is saved in its binary form where the save's release wants it: the
    # same body, face for face; a binary one byte for byte.
    if kind == "3DSOLID" and (want.sab, want.acis_data) != (got.sab, got.acis_data) and not (
            not want.sab and got.sab and roundtrip_judge.same_body(want, got)):
        problems.append("3DSOLID body differs")


def same_objects(want, got, original, saved, records, bound, problems):
    """The objects an entity brought in names by a hard pointer or an owner's handle are
    there, of the same types, a named one under its bound name (standard names as they are);
    an image's reactor is the image's and its definition's, which is the original's file."""
    kind = want.dxftype()
    before, after = records
    if before.type_of(want.dxf.handle) != kind:
        return  # a record the file gave no handle (ezdxf gave it one)
    wanted = [(code, value) for code, value in before.pointers(want.dxf.handle)
              if before.type_of(value)]
    found = after.pointers(got.dxf.handle)
    if [(code, before.type_of(value)) for code, value in wanted] != \
            [(code, after.type_of(value)) for code, value in found]:
        problems.append(f"{kind} names {after.pointed(got.dxf.handle)}, "
                        f"not {before.pointed(want.dxf.handle)}")
        return
    for (_, want_value), (_, value) in zip(wanted, found):
        want_key = dictionary_key(original, want_value)
        if after.type_of(value) == "IMAGEDEF" and want_key is None:
            # A definition no dictionary names is an entry of the image dictionary, under the
            # name of its file.
            images = saved.rootdict.get("ACAD_IMAGE_DICT")
            definition = saved.entitydb.get(value)
            if images is None or definition is None or definition.dxf.owner != images.dxf.handle:
                problems.append(f"{kind} names IMAGEDEF {value}, no entry of ACAD_IMAGE_DICT")
            want_key = image_name(original.entitydb[want_value].dxf.filename)
        if after.type_of(value) in NAMED_OBJECTS and want_key is not None:
            expected = bound_name(want_key, bound)
            key = dictionary_key(saved, value)
            if (key or "").lower() != expected.lower():
                problems.append(f"{kind} names {after.type_of(value)} {key}, not {expected}")
    if kind == "MLINE":
        key = dictionary_key(saved, got.dxf.style_handle)
        if (key or "").lower() != got.dxf.style_name.lower():
            problems.append(f"MLINE names the style {got.dxf.style_name}, which is {key}")
    if kind == "IMAGE":
        reactor = saved.entitydb.get(got.dxf.image_def_reactor_handle)
        definition = saved.entitydb.get(got.dxf.image_def_handle)
        if reactor is None or definition is None or \
                reactor.dxf.image_handle != got.dxf.handle or \
                reactor.dxf.handle not in definition.get_reactors():
            problems.append("IMAGE without its reactor linked to it and its definition")
        elif definition.dxf.filename != want.image_def.dxf.filename:
            problems.append(f"IMAGE of {definition.dxf.filename}, "
                            f"not {want.image_def.dxf.filename}")


def image_name(filename):
    """The name an image's file gives: without its folders and extension."""
    return os.path.splitext(ntpath.basename(filename))[0]


def dictionary_path(doc, handle):
    """The keys under which the named objects hold an object, from the root dictionary down,
    joined by "/"; None when they do not hold it."""
    keys, entity = [], doc.entitydb.get(handle)
    while entity is not None and entity is not doc.rootdict and len(keys) < MAX_DEPTH:
        key = dictionary_key(doc, entity.dxf.handle)
        if key is None:
            return None
        keys.insert(0, key)
        entity = doc.entitydb.get(entity.dxf.owner)
    return "/".join(keys) if entity is doc.rootdict else None


def dictionary_key(doc, handle):
    """The key of an object in the dictionary that owns it; None when none does."""
    entity = doc.entitydb.get(handle)
    owner = doc.entitydb.get(entity.dxf.owner) if entity is not None else None
    if owner is None or owner.dxftype() not in ("DICTIONARY", "ACDBDICTIONARYWDFLT"):
        return None
    return next((key for key, value in owner.items() if value is entity), None)


def same_tables(original, saved, records, bound, problems):
    """Each dimension style of the original naming arrow blocks (a standard one apart, which
    joins the host's) names the copies of the blocks; each text style of the original that
    loads a shape file is there; each table of the save counts its records; no reactor names
    nothing."""
    before, after = records
    saved_styles = after.named("DIMSTYLE")
    for name, groups in before.named("DIMSTYLE").items():
        if name in STANDARD:
            continue
        expected = bound_name(name, bound)
        got = saved_styles.get(expected.lower(), [])
        for code, value in groups:
            if code in ARROW_GROUPS and before.name_of(value) is not None:
                want = bound_name(before.name_of(value), bound)
                found = [after.name_of(v) for c, v in got if c == code]
                if found != [want]:
                    problems.append(f"DIMSTYLE {expected}: arrow {code} names {found}, "
                                    f"not {want}")
    shapes = [style.dxf.font for style in saved.styles if not style.dxf.name]
    for style in original.styles:
        if not style.dxf.name and style.dxf.font not in shapes:
            problems.append(f"STYLE of the shape file {style.dxf.font} missing")
    count, table = 0, None
    for kind, groups in after.all:
        if kind == "TABLE":
            count, table = 0, groups
        elif kind == "ENDTAB" and table is not None:
            name = Records.name_of_groups(table)
            given = next((int(value) for code, value in table if code == 70), None)
            if given != count:
                problems.append(f"table {name} counts {given} records, holds {count}")
            table = None
        elif table is not None:
            count += 1
        in_reactors = False
        for code, value in groups:
            if code == 102:
                in_reactors = value == "{ACAD_REACTORS"
            elif in_reactors and code == 330 and value == "0":
                problems.append(f"{kind} with a reactor of the null handle")


def same_record_pointers(original, saved, records, bound, problems):
    """Each linetype and layer of the original is there, naming by its pointers
    (RECORD_POINTERS) records of the same types under the same names (an entry of the named
    objects under the same keys from the root dictionary down, another dictionary's entry under
    its key, the host's where it holds one; a table's record under its bound name)."""
    before, after = records

    def named(doc, found, value, renamed):
        key = dictionary_path(doc, value) or dictionary_key(doc, value)
        name = found.name_of(value) or ""
        return (found.type_of(value),
                key if key is not None else bound_name(name, bound) if renamed else name)

    for kind, codes in RECORD_POINTERS.items():
        saved_records = after.named(kind)
        for name, groups in before.named(kind).items():
            expected = bound_name(name, bound)
            got = saved_records.get(expected.lower())
            if got is None:
                problems.append(f"{kind} {expected} missing")
                continue
            for code in codes:
                want = [named(original, before, value, True) for group, value in groups
                        if group == code and before.type_of(value)]
                found = [named(saved, after, value, False) for group, value in got
                         if group == code]
                if want and [(t, (n or "").lower()) for t, n in found] != \
                        [(t, (n or "").lower()) for t, n in want]:
                    problems.append(f"{kind} {expected}: {code} names {found}, not {want}")


def same_block(want_name, got_name, original, saved, bound, problems):
    """A block named by an entity brought in shows what the original's block showed: an
    anonymous one under an anonymous name of its kind."""
    if want_name is None:
        return
    want = original.blocks.get(want_name)
    got = saved.blocks.get(got_name) if got_name else None
    if want is None:
        return
    if got is None:
        problems.append(f"block {got_name} of {want_name} missing")
        return
    if want_name.startswith("*"):
        if got_name.rstrip("0123456789") != want_name.rstrip("0123456789"):
            problems.append(f"anonymous block {want_name} came as {got_name}")
    elif got_name.lower() != bound_name(want_name, bound).lower():
        problems.append(f"block {want_name} came as {got_name}")
    if picture(want) != picture(got):
        problems.append(f"block {got_name} shows {picture(got)}, not {picture(want)}")
        return
    # The blocks it references in turn (a block does not reference itself).
    for want_entity, got_entity in zip(want.query("INSERT"), got.query("INSERT")):
        same_block(want_entity.dxf.name, got_entity.dxf.name, original, saved, bound, problems)


def compare(original_path, saved_path, _drawing):
    came, taken, twice = SAVED.match(os.path.basename(saved_path)).groups()
    number = (1 if taken else 0) + (1 if twice else 0)
    bound = f"{BLOCK}${number}$" if came == "bound" else ""
    saved, problems = dxf_judge.strict_read(saved_path, fixes=True)
    original = read_leniently(original_path)
    records = Records(original_path), Records(saved_path)
    host_path = os.path.join(os.path.dirname(saved_path), TAKEN_HOST if taken else HOST)
    host = read_leniently(host_path)
    # The host's own entities name what they named.
    for want, got in zip(host.modelspace(), saved.modelspace()):
        same_entity(want, got, host, saved, (Records(host_path), records[1]), "", problems)
    block = saved.blocks.get(BLOCK)
    if block is None:
        return problems + [f"no block {BLOCK}"]
    if block.block_record.is_xref:
        problems.append(f"block {BLOCK} is still a reference")
    wanted, got = list(original.modelspace()), list(block)
    if len(wanted) != len(got):
        problems.append(f"{len(got)} entities, not {len(wanted)}: "
                        f"{[e.dxftype() for e in got]}")
    for want_entity, got_entity in zip(wanted, got):
        same_entity(want_entity, got_entity, original, saved, records, bound, problems)
    same_tables(original, saved, records, bound, problems)
    same_record_pointers(original, saved, records, bound, problems)
    layouts = {layout.block_record_handle for layout in saved.layouts}
    for record in saved.block_records:
        if record.dxf.name.lower().startswith("*paper_space") and \
                record.dxf.handle not in layouts:
            problems.append(f"block {record.dxf.name} of no layout")
        if record.dxf.name.lower().removeprefix(bound.lower()) in OLD_LAYOUT_BLOCKS:
            problems.append(f"block {record.dxf.name} of a layout")
    return problems


if __name__ == "__main__":
    sys.exit(dxf_judge.main(write, compare))
