"""check_copied_handles.py - judges the extended-data handles of LINEs after an editing
command. Each LINE of the plain drawing carries the application LINKS: a tag (1000) and,
but for one, the handle (1005) of the LINE it links to.

For each case <name> the folder holds <name>.dxf (after the command), <name>_u.dxf (after
the command and U) and <name>_redo.dxf (after the command, U and REDO). In <name>.dxf every
link names a LINE of the partner's tag; an original's link names the partner it named in the
plain drawing; a copy's link names the partner's copy in the same block when the partner was
copied with it, else the original partner. <name>_u.dxf holds the entities of the plain
drawing, group for group, and <name>_redo.dxf those of <name>.dxf.

Run with /usr/bin/python3: check_copied_handles.py <folder> <case> [<case> ...]. Prints one
line per case, "<case>: <originals> originals, <copies> copies", then each fault found;
exits 1 when any was found."""
import os
import sys

import ezdxf

APP = "LINKS"


def lines_of(doc):
    """{handle: (block name, tag, linked handle or None, the LINE)} of every LINE with LINKS
    data, in every block and layout."""
    found = {}
    for block in doc.blocks:
        for entity in block:
            if entity.dxftype() != "LINE" or not entity.has_xdata(APP):
                continue
            tags = list(entity.get_xdata(APP))
            tag = next((value for code, value in tags if code == 1000), None)
            link = next((value for code, value in tags if code == 1005), None)
            found[entity.dxf.handle] = (block.name, tag, link, entity)
    return found


def entity_text(entity):
    """The entity's attributes and extended data, to compare two saves of it."""
    attributes = sorted((key, repr(value)) for key, value in entity.dxf.all_existing_dxf_attribs().items())
    xdata = [(app, list(entity.get_xdata(app))) for app in sorted(entity.xdata.data)] if entity.xdata else []
    return repr((entity.dxftype(), attributes, xdata))


def all_entities(doc):
    return {entity.dxf.handle: entity_text(entity) for block in doc.blocks for entity in block}


def same(found, label, expected_doc, doc):
    expected, actual = all_entities(expected_doc), all_entities(doc)
    for handle in sorted(set(expected) | set(actual)):
        if expected.get(handle) != actual.get(handle):
            found.append("%s: entity %s differs: %s / %s"
                         % (label, handle, expected.get(handle), actual.get(handle)))


def check_links(found, plain, edited):
    """Appends the faults of the edited drawing's links; answers how many LINEs of it are
    originals (their handles are the plain drawing's) and how many are copies."""
    partner = {tag: link for _, tag, link, _ in plain.values()}
    copies = {handle: value for handle, value in edited.items() if handle not in plain}
    for handle, (block, tag, link, _) in edited.items():
        target = partner.get(tag)
        if handle in copies and target is not None:
            partner_tag = plain[target][1] if target in plain else None
            copied = [h for h, (b, t, _, _) in copies.items() if t == partner_tag and b == block]
            target = copied[0] if copied else target
        if link != target:
            found.append("%s (%s, %s) links to %s, not %s"
                         % (handle, tag, "copy" if handle in copies else "original", link, target))
    return len(edited) - len(copies), len(copies)


def main():
    folder, cases = sys.argv[1], sys.argv[2:]
    plain_doc = ezdxf.readfile(os.path.join(folder, "plain.dxf"))
    plain = lines_of(plain_doc)
    faults = False
    for case in cases:
        found = []
        doc = ezdxf.readfile(os.path.join(folder, case + ".dxf"))
        counts = check_links(found, plain, lines_of(doc))
        same(found, "after U", plain_doc, ezdxf.readfile(os.path.join(folder, case + "_u.dxf")))
        same(found, "after REDO", doc, ezdxf.readfile(os.path.join(folder, case + "_redo.dxf")))
        print("%s: %d originals, %d copies" % ((case,) + counts))
        for fault in found:
            print("  " + fault)
        faults = faults or bool(found)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
