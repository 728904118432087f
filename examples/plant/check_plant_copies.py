"""Judges the plant copied whole (COPY, or MIRROR keeping the source) within its drawing;
prints each fault and exits with 1 when there is one.

  check_plant_copies.py BEFORE EDITED UNDONE REDONE [EDITED UNDONE REDONE ...]

BEFORE is the plant saved before the edit. In EDITED every plant entity of BEFORE is there
as it was, and has one copy. A copy's extended-data handles (1005) name copies only, and it
is a member of a plant group ("OV_" and not "OV_CN_") of copies only, whose name no group of
BEFORE has; there are as many plant groups of copies as BEFORE has plant groups, each with
the member count of one of them, and a copied group's master names that group (GN).
UNDONE (the edit and U) and REDONE (the edit, U and REDO) are judged by check_plant_undo.py:
the entities, groups and drawing records of BEFORE and of EDITED."""
import sys

import ezdxf

from check_plant_undo import entities, groups, judge, text

GROUP_APP = "OV_GRP"


def is_plant(name):
    return name.upper().startswith("OV_") and not name.upper().startswith("OV_CN_")


def handles_named(entity):
    """The 1005 handles of every application's extended data of the entity."""
    if not entity.xdata:
        return []
    return [value for app in entity.xdata.data for code, value in entity.get_xdata(app)
            if code == 1005]


def field(entity, name):
    """The first value of a field of the entity's OV_GRP data (a field: '{', name, values)."""
    if not entity.has_xdata(GROUP_APP):
        return None
    tags = list(entity.get_xdata(GROUP_APP))
    for i, (code, value) in enumerate(tags[:-2]):
        if code == 1000 and value == name and tags[i - 1][1] == "{":
            return tags[i + 1][1]
    return None


def check_copies(faults, label, before_doc, doc):
    before, after = entities(before_doc), entities(doc)
    copies = {h: e for h, e in after.items() if h not in before}
    for handle, entity in before.items():
        if handle not in after or text(after[handle]) != text(entity):
            faults.append("%s: original %s changed" % (label, handle))
    if len(copies) != len(before):
        faults.append("%s: %d copies of %d entities" % (label, len(copies), len(before)))
    old_groups = groups(before_doc)
    new_groups = {n: m for n, m in groups(doc).items() if is_plant(n) and n not in old_groups}
    sizes = sorted(len(m) for n, m in old_groups.items() if is_plant(n))
    if sorted(len(m) for m in new_groups.values()) != sizes:
        faults.append("%s: groups of copies %s, plant groups before %s"
                      % (label, new_groups, sizes))
    for name, members in groups(doc).items():
        if is_plant(name) and name in old_groups and members != old_groups[name]:
            faults.append("%s: group %s changed" % (label, name))
    for handle, entity in copies.items():
        named = [h for h in handles_named(entity) if h not in copies]
        if named:
            faults.append("%s: copy %s names the originals %s" % (label, handle, named))
        owners = [n for n, m in new_groups.items() if handle in m]
        if len(owners) != 1:
            faults.append("%s: copy %s is in the groups of copies %s" % (label, handle, owners))
        elif field(entity, "MT") == "MS" and field(entity, "GN") != owners[0]:
            faults.append("%s: master %s names %s, not its group %s"
                          % (label, handle, field(entity, "GN"), owners[0]))


def main(paths):
    faults = []
    before = ezdxf.readfile(paths[0])
    for edited, undone, redone in zip(paths[1::3], paths[2::3], paths[3::3]):
        check_copies(faults, edited, before, ezdxf.readfile(edited))
        judge(faults, before, edited, undone, redone)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
