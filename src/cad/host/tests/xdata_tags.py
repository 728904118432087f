"""Prints the extended data of application OV_TEST on the drawing's line and the tags of the
xrecord DWGINFO of dictionary OV_VELKO_APP, as ezdxf reads them: one "code:value" per tag,
points as x,y,z."""
import sys

import ezdxf


def text(tags):
    out = []
    for tag in tags:
        value = tag.value
        if isinstance(value, (tuple, list)) or hasattr(value, "x"):
            value = ",".join("%g" % c for c in value)
        elif isinstance(value, float):
            value = "%g" % value
        out.append("%d:%s" % (tag.code, value))
    return " ".join(out)


doc = ezdxf.readfile(sys.argv[1])
line = next(e for e in doc.modelspace() if e.dxftype() == "LINE")
print(text(t for t in line.get_xdata("OV_TEST") if t.code != 1001))
record = doc.rootdict["OV_VELKO_APP"]["DWGINFO"]
print(text(t for t in record.tags if t.code != 280))
