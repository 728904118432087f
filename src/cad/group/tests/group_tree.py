"""Prints the plant groups of a DXF file as ezdxf reads them, with handles replaced by the
names given as name=handle arguments and container-group names by "OV_CN":
  group <key> <description> <members in group order>
  object <key> <OV_GRP fields of the group object>
  entity <name> <OV_GRP fields> / <OV_SUBGRP fields>
Fields print as NAME=value,value; a value stored as a handle (code 1005) gets a "#"."""
import sys

import ezdxf
from ezdxf.lldxf.tagger import ascii_tags_loader

names = dict(reversed(arg.split("=", 1)) for arg in sys.argv[2:])


def value(tag):
    text = str(tag.value)
    if text.startswith("OV_CN_"):
        text = "OV_CN"
    text = names.get(text, text)
    return "#" + text if tag.code == 1005 else text


def fields(entity, app):
    if not entity.has_xdata(app):
        return "-"
    out, depth, current = [], 0, None
    for tag in entity.get_xdata(app):
        if tag.code == 1002:
            depth += 1 if tag.value == "{" else -1
            if depth == 0 and current is not None:
                out.append(current[0] + "=" + ",".join(current[1:]))
                current = None
        elif depth > 0 and current is None:
            current = [tag.value]
        elif depth > 0:
            current.append(value(tag))
    return " ".join(out)


def member_order(path):
    """Member handles of each GROUP record in file order: the group entity of ezdxf keeps
    its members in no fixed order, its low-level tag reader reads them as written."""
    order, handle, members = {}, None, None
    with open(path, encoding="utf-8", errors="replace") as stream:
        for tag in ascii_tags_loader(stream):
            if tag.code == 0:
                if members is not None and handle:
                    order[handle] = members
                members = [] if tag.value == "GROUP" else None
                handle = None
            elif members is not None and tag.code == 5:
                handle = tag.value
            elif members is not None and tag.code == 340:
                members.append(tag.value)
    return order


doc = ezdxf.readfile(sys.argv[1])
order = member_order(sys.argv[1])
for key, group in doc.rootdict["ACAD_GROUP"].items():
    shown = "OV_CN" if key.startswith("OV_CN_") else key
    members = ",".join(names.get(h, h) for h in order.get(group.dxf.handle, []))
    print("group %s %s %s" % (shown, group.dxf.description, members))
    print("object %s %s" % (shown, fields(group, "OV_GRP")))
for handle, name in sorted(names.items(), key=lambda item: item[1]):
    entity = doc.entitydb[handle]
    print("entity %s %s / %s" % (name, fields(entity, "OV_GRP"), fields(entity, "OV_SUBGRP")))
