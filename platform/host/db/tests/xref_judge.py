"""xref_judge.py - drawings brought into a host by insert and by bind, and the judge of what
came.

xref_judge.py --write <folder>: writes xref_host.dxf, a drawing of a 10-unit linear
dimension, and xref_part.dxf (release 2018): a TEXT and an MTEXT in the text style MYSTYLE
(romans.shx, width 0.8, oblique 15), a block with an attribute definition in it and a
reference with its attribute, a 20-unit dimension at x=100 in the dimension style MYDIM
(whose picture is the anonymous block *D1, as the host's), a block NEST referenced from an
anonymous block *U1 that model space references, a 3D solid whose body stands in the
ACDSDATA section, and a second layout with a line on it.
xref_judge.py --compare <original> <saved> ...: the host (xref_host.dxf, beside) into which
the original was inserted (saved named inserted-*) or bound (bound-*) as the block "part"
and saved: the block holds the entities of the original's model space, entity by entity, of
the same type, on its layer, in its text style and dimension style (bound names: part$0$NAME,
the standard ones as they are) with their fonts, widths, obliques and dimension variables,
a dimension showing its own picture, a reference of a block holding the same entities (an
anonymous block still anonymous), a 3D solid with its body; the host's dimension shows its
own picture; no block of a layout came; ezdxf reads the save strictly with a clean audit.
Prints "== <saved>" and the differences, as dxf_judge.py tells."""
import os
import sys

import dxf_judge
import ezdxf
import roundtrip_judge
from ezdxf import recover
from ezdxf.acis import api as acis
from ezdxf.render import forms

HOST = "xref_host.dxf"
BLOCK = "part"
PREFIX = BLOCK + "$0$"
STANDARD = {"0", "bylayer", "byblock", "continuous", "standard"}
# Places kept to so many digits: the host writes the numbers it read.
DIGITS = 6
# What a text style and a dimension style must keep.
STYLE_KEYS = ["font", "width", "oblique", "height", "flags", "generation_flags"]
DIMSTYLE_KEYS = ["dimscale", "dimasz", "dimtxt", "dimexo", "dimdec", "dimclrd", "dimtxsty"]


def write(folder):
    host = ezdxf.new("R2018")
    host.modelspace().add_linear_dim(base=(0, 3), p1=(0, 0), p2=(10, 0)).render()
    host.saveas(os.path.join(folder, HOST))

    doc = ezdxf.new("R2018")
    doc.styles.new("MYSTYLE", dxfattribs={"font": "romans.shx", "width": 0.8,
                                          "oblique": 15})
    doc.dimstyles.new("MYDIM", dxfattribs={"dimtxsty": "MYSTYLE", "dimasz": 0.4,
                                           "dimtxt": 0.7, "dimscale": 2})
    doc.layers.add("NOTES", color=5)
    msp = doc.modelspace()
    msp.add_text("note", dxfattribs={"style": "MYSTYLE", "layer": "NOTES", "height": 2})
    msp.add_mtext("two\\Plines", dxfattribs={"style": "MYSTYLE"})
    tag = doc.blocks.new("TAG")
    tag.add_attdef("NUMBER", (0, 1), dxfattribs={"style": "MYSTYLE"})
    msp.add_blockref("TAG", (5, 5)).add_auto_attribs({"NUMBER": "P-101"})
    msp.add_linear_dim(base=(100, 3), p1=(100, 0), p2=(120, 0),
                       dimstyle="MYDIM").render()
    nest = doc.blocks.new("NEST")
    nest.add_circle((0, 0), 1)
    outer = doc.blocks.new_anonymous_block("U")
    outer.add_blockref("NEST", (2, 2))
    msp.add_blockref(outer.name, (30, 0))
    acis.export_dxf(msp.add_3dsolid(), [acis.body_from_mesh(forms.cube())])
    doc.layouts.new("Second").add_line((0, 0), (5, 5))
    doc.saveas(os.path.join(folder, "xref_part.dxf"))


def read_leniently(path):
    """A drawing as ezdxf reads it, or as its recovering reader does where it refuses it."""
    try:
        return ezdxf.readfile(path)
    except ezdxf.DXFStructureError:
        return recover.readfile(path)[0]


def bound_name(name, bound):
    """The name a symbol of the drawing has in the host."""
    return PREFIX + name if bound and name.lower() not in STANDARD else name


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


def same_entity(want, got, original, saved, bound, problems):
    """One entity brought in against the one of the original."""
    kind = want.dxftype()
    if kind != got.dxftype():
        problems.append(f"{got.dxftype()} in the place of {kind}")
        return
    layer = bound_name(want.dxf.layer, bound)
    if got.dxf.layer.lower() != layer.lower():
        problems.append(f"{kind} on layer {got.dxf.layer}, not {layer}")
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
    if kind == "DIMENSION":
        style = want.dxf.get("dimstyle", "Standard")
        expected = bound_name(style, bound)
        if got.dxf.dimstyle.lower() != expected.lower():
            problems.append(f"DIMENSION in style {got.dxf.dimstyle}, not {expected}")
        same_record("DIMSTYLE", lambda d: d.dimstyles, style, original, saved, DIMSTYLE_KEYS,
                    expected, problems)
        same_block(want.dxf.get("geometry"), got.dxf.get("geometry"), original, saved, bound,
                   problems)
    if kind == "INSERT":
        same_block(want.dxf.name, got.dxf.name, original, saved, bound, problems)
    # A body read as text is saved in its binary form where the save's release wants it: the
    # same body, face for face; a binary one byte for byte.
    if kind == "3DSOLID" and (want.sab, want.acis_data) != (got.sab, got.acis_data) and not (
            not want.sab and got.sab and roundtrip_judge.same_body(want, got)):
        problems.append("3DSOLID body differs")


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
    bound = os.path.basename(saved_path).startswith("bound-")
    saved, problems = dxf_judge.strict_read(saved_path)
    original = read_leniently(original_path)
    host = read_leniently(os.path.join(os.path.dirname(saved_path), HOST))
    # The host's own dimension keeps its picture.
    for want, got in zip(host.modelspace().query("DIMENSION"),
                         saved.modelspace().query("DIMENSION")):
        same_block(want.dxf.geometry, got.dxf.geometry, host, saved, False, problems)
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
        same_entity(want_entity, got_entity, original, saved, bound, problems)
    layouts = {layout.block_record_handle for layout in saved.layouts}
    for record in saved.block_records:
        if record.dxf.name.lower().startswith("*paper_space") and \
                record.dxf.handle not in layouts:
            problems.append(f"block {record.dxf.name} of no layout")
    return problems


if __name__ == "__main__":
    sys.exit(dxf_judge.main(write, compare))
