"""Prints what ezdxf finds of the lines and layers the identifier forms changed, with the
lines named by name=handle arguments, one a line:
  line <name> layer=<layer> colour=<index> linetype=<name> scale=<factor> invisible=<0|1>
       OVT_APP=<code:value ...>       (or "line <name> erased" when it is not in the drawing)
  layer <name> off=<0|1> frozen=<0|1> locked=<0|1>
  linetype DASHED <0|1>"""
import sys

import ezdxf

names = [arg.split("=", 1) for arg in sys.argv[2:]]


def xdata(entity):
    if not entity.has_xdata("OVT_APP"):
        return "-"
    return " ".join("%d:%s" % (tag.code, tuple(tag.value) if tag.code == 1010 else tag.value)
                    for tag in entity.get_xdata("OVT_APP"))


def main(path):
    doc = ezdxf.readfile(path)
    for name, handle in names:
        line = doc.entitydb.get(handle)
        if line is None or line.is_alive is False or line.dxf.owner != doc.modelspace().block_record_handle:
            print("line %s erased" % name)
            continue
        print("line %s layer=%s colour=%d linetype=%s scale=%g invisible=%d OVT_APP=%s" % (
            name, line.dxf.layer, line.dxf.get("color", 256), line.dxf.get("linetype", "BYLAYER"),
            line.dxf.get("ltscale", 1.0), line.dxf.get("invisible", 0), xdata(line)))
    for layer in ("PIPES", "STEEL"):
        record = doc.layers.get(layer)
        print("layer %s off=%d frozen=%d locked=%d" % (
            layer, record.is_off(), record.is_frozen(), record.is_locked()))
    print("linetype DASHED %d" % ("DASHED" in doc.linetypes))


if __name__ == "__main__":
    main(sys.argv[1])
