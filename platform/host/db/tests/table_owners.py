"""table_owners.py - DXF files whose tables, table records or objects name as their owner (330)
what cannot own them, and the judge of what the host saved of them.

table_owners.py --write <folder>: writes a drawing of release 2000 (ezdxf) in these forms,
each file on a line "<name> <owners named wrong>": every kind of table naming itself
(self_<TABLE>.dxf); tables naming each other in a cycle, two kept ones and one of the host's
with two kept ones; and, in wrong_kind.dxf, a table named by a layer, a layer named by another
table, a linetype named by itself, and an object (the MLINESTYLE Standard) named by a table.
table_owners.py --compare <original> <saved> ...: as roundtrip_judge.py judges them, and the
saved file's tables each name no owner (0)."""
import os
import sys

import dxf_judge
import ezdxf
import roundtrip_judge

TABLES = ["VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"]


def owner_at(lines, start):
    """The index of the value of the owner group (330, outside application groups) of the
    record whose 0 group is at lines[start]."""
    at, braced = start + 2, False
    while lines[at].strip() != "0":
        code, value = lines[at].strip(), lines[at + 1].strip()
        if code == "102":
            braced = value.startswith("{")
        elif code == "330" and not braced:
            return at + 1
        at += 2
    raise ValueError(f"record at line {start + 1} has no owner group")


def records(lines):
    """The records of the text: (type, name or table name, handle, index of the 0 group)."""
    found = []
    for at in range(0, len(lines) - 1, 2):
        if lines[at].strip() != "0":
            continue
        handle, name, end = "", "", at + 2
        while end < len(lines) - 1 and lines[end].strip() != "0":
            code, value = lines[end].strip(), lines[end + 1].strip()
            handle = value if code in ("5", "105") and not handle else handle
            name = value if code == "2" and not name else name
            end += 2
        found.append((lines[at + 1].strip(), name, handle, at))
    return found


def with_owners(lines, owners):
    """The text with the owner of each record (type, name) of owners set to the handle of the
    record (type, name) it maps to."""
    by_name = {(kind, name): (handle, at) for kind, name, handle, at in records(lines)}
    changed = list(lines)
    for record, owner in owners.items():
        changed[owner_at(lines, by_name[record][1])] = by_name[owner][0]
    return changed


def write(folder):
    doc = ezdxf.new("R2000")
    doc.layers.add("Pipes", color=3)
    doc.modelspace().add_line((0, 0), (10, 5), dxfattribs={"layer": "Pipes"})
    doc.modelspace().add_text("label")
    base = os.path.join(folder, "table_owners_base.dxf")
    doc.saveas(base)
    with open(base, encoding="utf-8") as text:
        lines = text.read().split("\n")
    forms = {f"self_{table}": {("TABLE", table): ("TABLE", table)} for table in TABLES}
    forms["cycle_VIEW_STYLE"] = {("TABLE", "VIEW"): ("TABLE", "STYLE"),
                                 ("TABLE", "STYLE"): ("TABLE", "VIEW")}
    forms["cycle_LAYER_VIEW_DIMSTYLE"] = {("TABLE", "LAYER"): ("TABLE", "VIEW"),
                                          ("TABLE", "VIEW"): ("TABLE", "DIMSTYLE"),
                                          ("TABLE", "DIMSTYLE"): ("TABLE", "LAYER")}
    forms["wrong_kind"] = {("TABLE", "VIEW"): ("LAYER", "0"),
                           ("LAYER", "Pipes"): ("TABLE", "VIEW"),
                           ("LTYPE", "Continuous"): ("LTYPE", "Continuous"),
                           ("MLINESTYLE", "Standard"): ("TABLE", "STYLE")}
    for name, owners in forms.items():
        with open(os.path.join(folder, name + ".dxf"), "w", encoding="utf-8") as text:
            text.write("\n".join(with_owners(lines, owners)))
        print(f"{name}.dxf {len(owners)}")


def compare(original, saved, drawing):
    problems = roundtrip_judge.compare(original, saved, drawing)
    doc = ezdxf.readfile(saved)
    for table in (doc.layers, doc.linetypes, doc.styles, doc.dimstyles, doc.ucs, doc.appids,
                  doc.views, doc.viewports, doc.block_records):
        owner = table.head.dxf.get("owner", "0")
        if owner != "0":
            problems.append(f"table {table.head.dxf.name} names {owner} as its owner")
    return problems


if __name__ == "__main__":
    sys.exit(dxf_judge.main(write, compare))
