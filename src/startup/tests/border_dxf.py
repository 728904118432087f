"""Prints what a drawing holds of border nodes, as ezdxf reads its DXF file:
  nodes: NAME=x,y,z ...      the point fields of the xrecord OV_VELKO_BORDER_NODES of the
                             dictionary OV_VELKO_APP in their order ("nodes: none" without it)
  markers: x,y,z ...         the inserts of the block OV_BORDER_SYM, sorted
  pdmode: N                  the header variable $PDMODE
A field that is not "{", a name, one point and "}" is printed as "bad:<tags>"."""
import sys

import ezdxf


def xyz(value):
    return ",".join("%g" % c for c in value)


def nodes(doc):
    app = doc.rootdict.get("OV_VELKO_APP")
    record = app.get("OV_VELKO_BORDER_NODES") if app is not None else None
    if record is None:
        return "none"
    tags = [t for t in record.tags if t.code != 280]
    out = []
    for i in range(0, len(tags), 4):
        field = tags[i:i + 4]
        codes = [t.code for t in field]
        if codes != [2, 1, 10, 2] or field[0].value != "{" or field[3].value != "}":
            out.append("bad:" + " ".join("%d:%s" % (t.code, t.value) for t in field))
        else:
            out.append("%s=%s" % (field[1].value, xyz(field[2].value)))
    return " ".join(out)


doc = ezdxf.readfile(sys.argv[1])
print("nodes: " + nodes(doc))
markers = sorted(xyz(e.dxf.insert) for e in doc.modelspace().query("INSERT")
                 if e.dxf.name == "OV_BORDER_SYM")
print("markers: " + " ".join(markers))
print("pdmode: %d" % doc.header.get("$PDMODE", 0))
