"""Prints the plant groups of a DXF file as ezdxf reads them: per group its key, description,
selectability and member handles (sorted: this reader keeps no member order), then the OV_GRP
extended data of the group object and of each member, one "code:value" per tag."""
import sys

import ezdxf


def tags(entity):
    if not entity.has_xdata("OV_GRP"):
        return "-"
    return " ".join("%d:%s" % (t.code, t.value) for t in entity.get_xdata("OV_GRP"))


doc = ezdxf.readfile(sys.argv[1])
for name, group in doc.rootdict["ACAD_GROUP"].items():
    handles = sorted(group.handles(), key=lambda h: int(h, 16))
    print("group %s %s selectable=%d members=%s" % (
        name, group.dxf.description, group.dxf.selectable, ",".join(handles)))
    print("object " + tags(group))
    for handle in handles:
        print(handle + " " + tags(doc.entitydb[handle]))
