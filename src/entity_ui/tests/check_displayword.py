"""Prints the display word of the custom entities of a DXF file as an outside reader (ezdxf)
finds it: one line per entity, "TYPE handle word", the word being the group given on the
command line in the entity's own subclass."""
import sys

import ezdxf


def main(path, code):
    doc = ezdxf.readfile(path)
    for entity in doc.modelspace():
        if not entity.dxftype().startswith("OV_"):
            continue
        words = [tag.value for tag in entity.xtags.subclasses[-1] if tag.code == code]
        print("%s %s %s" % (entity.dxftype(), entity.dxf.handle, " ".join(map(str, words))))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2])))
