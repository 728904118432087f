"""Judges the plant after entities of it were copied into blocks (BLOCK, INSERT of its drawing
file, XREF Bind of its drawing attached); prints each fault and exits with 1 when there is
one.

  check_plant_blocks.py BEFORE [EDITED COPIES UNDONE REDONE ...]

BEFORE is the plant saved before the edit; COPIES is how many plant entities EDITED holds
inside blocks. In EDITED no entity inside a block carries plant group data (OV_GRP,
OV_SUBGRP), and its extended-data handles (1005) name entities of its own block only. Every
group of BEFORE is still there, listing those of its members of BEFORE that are still in
model space; every model-space entity with group data is listed by the group its master
names, and its master handle names that master. UNDONE (the edit and U) holds the entities
and groups of BEFORE, REDONE (the edit, U and REDO) those of EDITED, in every block."""
import sys

import ezdxf

from check_plant_copies import GROUP_APP, field, groups, handles_named, text

SUBGROUP_APP = "OV_SUBGRP"


def block_entities(doc):
    """{handle: (block name, entity)} of the plant entities of the blocks that are no layout."""
    return {e.dxf.handle: (block.name, e) for block in doc.blocks if not block.is_any_layout
            for e in block if e.dxftype().startswith("OV_")}


def model_entities(doc):
    return {e.dxf.handle: e for e in doc.modelspace() if e.dxftype().startswith("OV_")}


def every_entity(doc):
    return {e.dxf.handle: text(e) for block in doc.blocks for e in block}


def same(faults, label, expected_doc, doc):
    want, got = every_entity(expected_doc), every_entity(doc)
    for handle in sorted(set(want) | set(got)):
        if want.get(handle) != got.get(handle):
            faults.append("%s: entity %s differs" % (label, handle))
    if groups(expected_doc) != groups(doc):
        faults.append("%s: groups differ: %s / %s" % (label, groups(expected_doc), groups(doc)))


def check_blocks(faults, label, copies, before_doc, doc):
    inside = block_entities(doc)
    if len(inside) != copies:
        faults.append("%s: %d plant entities in blocks, not %d" % (label, len(inside), copies))
    for handle, (block, entity) in inside.items():
        for app in (GROUP_APP, SUBGROUP_APP):
            if entity.has_xdata(app):
                faults.append("%s: %s in block %s keeps %s data" % (label, handle, block, app))
        outside = [h for h in handles_named(entity) if inside.get(h, (None,))[0] != block]
        if outside:
            faults.append("%s: %s in block %s names %s" % (label, handle, block, outside))
    model = model_entities(doc)
    for handle, entity in model_entities(before_doc).items():
        if handle in model and text(model[handle]) != text(entity):
            faults.append("%s: %s changed" % (label, handle))
    now = groups(doc)
    for name, members in groups(before_doc).items():
        if now.get(name) != [h for h in members if h in model]:
            faults.append("%s: group %s lists %s, was %s" % (label, name, now.get(name), members))
    for handle, entity in model.items():
        if not entity.has_xdata(GROUP_APP):
            continue
        master = handle if field(entity, "MT") == "MS" else field(entity, "MN")
        name = field(model[master], "GN") if master in model else None
        if handle not in now.get(name, []):
            faults.append("%s: %s claims group %s (master %s)" % (label, handle, name, master))


def main(paths):
    faults = []
    before = ezdxf.readfile(paths[0])
    for edited, copies, undone, redone in zip(*(iter(paths[1:]),) * 4):
        edited_doc = ezdxf.readfile(edited)
        check_blocks(faults, edited, int(copies), before, edited_doc)
        same(faults, undone, before, ezdxf.readfile(undone))
        same(faults, redone, edited_doc, ezdxf.readfile(redone))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
