"""Judges edits of the plant undone and redone; prints each fault and exits with 1 when there
is one.

  check_plant_undo.py BEFORE EDITED UNDONE REDONE [EDITED UNDONE REDONE ...]

BEFORE is the plant saved before the edit, EDITED after it, UNDONE after the edit and U,
REDONE after the edit, U and REDO. UNDONE holds the plant entities, the groups and the
drawing records (the extended records under the named-object dictionary, by their path of
dictionary keys) of BEFORE, and REDONE those of EDITED. The drawing's identity record
OV_VELKO_APP/DWGINFO (its identity code and the next group code) is written outside undo:
UNDONE holds it as EDITED does, and when BEFORE had one, with the same identity code."""
import sys

import ezdxf

IDENTITY_RECORD = "OV_VELKO_APP/DWGINFO"
IDENTITY_CODE = "DWGIDCODE"


def entities(doc):
    """{handle: entity} of the plant entities of model space."""
    return {e.dxf.handle: e for e in doc.modelspace() if e.dxftype().startswith("OV_")}


def groups(doc):
    """{name: [member handles]} of the drawing's groups."""
    return {name: [e.dxf.handle for e in group] for name, group in doc.groups}


def text(entity):
    attributes = sorted((k, repr(v)) for k, v in entity.dxf.all_existing_dxf_attribs().items())
    xdata = [(a, list(entity.get_xdata(a))) for a in sorted(entity.xdata.data)] \
        if entity.xdata else []
    return repr((entity.dxftype(), attributes, xdata))


def records(doc):
    """{path: [(code, value)]} of the extended records under the named-object dictionary."""
    found = {}

    def walk(dictionary, path):
        for key, entry in dictionary.items():
            if entry.dxftype() == "DICTIONARY":
                walk(entry, path + key + "/")
            elif entry.dxftype() == "XRECORD":
                found[path + key] = [(tag.code, tag.value) for tag in entry.tags]

    walk(doc.rootdict, "")
    return found


def field(tags, name):
    """The first value of a record's field (a field: '{', name, values, '}'), or None."""
    for i, (code, value) in enumerate(tags[:-1]):
        if code == 1 and value == name and i > 0 and tags[i - 1] == (2, "{"):
            return tags[i + 1][1]
    return None


def same(faults, label, expected_doc, doc):
    """The plant entities and the groups of doc are those of expected_doc."""
    want, got = entities(expected_doc), entities(doc)
    for handle in sorted(set(want) | set(got)):
        a, b = want.get(handle), got.get(handle)
        if a is None or b is None or text(a) != text(b):
            faults.append("%s: entity %s differs" % (label, handle))
    if groups(expected_doc) != groups(doc):
        faults.append("%s: groups differ: %s / %s" % (label, groups(expected_doc), groups(doc)))


def judge(faults, before_doc, edited, undone, redone):
    """Judges the saves after the edit, after U and after REDO against BEFORE."""
    edited_doc, undone_doc, redone_doc = (ezdxf.readfile(path) for path in (edited, undone, redone))
    same(faults, undone, before_doc, undone_doc)
    same(faults, redone, edited_doc, redone_doc)
    before_records, edited_records = records(before_doc), records(edited_doc)
    undone_records, redone_records = records(undone_doc), records(redone_doc)
    if redone_records != edited_records:
        faults.append("%s: records differ: %s / %s" % (redone, edited_records, redone_records))
    written = edited_records.get(IDENTITY_RECORD)
    kept = undone_records.pop(IDENTITY_RECORD, None)
    if kept != written:
        faults.append("%s: identity record %s, the edit wrote %s" % (undone, kept, written))
    old = before_records.pop(IDENTITY_RECORD, None)
    if old is not None and field(old, IDENTITY_CODE) != field(kept or [], IDENTITY_CODE):
        faults.append("%s: identity record %s, before %s" % (undone, kept, old))
    if undone_records != before_records:
        faults.append("%s: records differ: %s / %s" % (undone, before_records, undone_records))


def main(paths):
    faults = []
    before = ezdxf.readfile(paths[0])
    for edited, undone, redone in zip(paths[1::3], paths[2::3], paths[3::3]):
        judge(faults, before, edited, undone, redone)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
