"""Prints the model-space entities of a DXF file as an outside reader (ezdxf) finds them: one
line per entity, "TYPE handle", followed by the text values of its extended data of the
application named on the command line, if any."""
import sys

import ezdxf


def main(path, application):
    doc = ezdxf.readfile(path)
    for entity in doc.modelspace():
        line = "%s %s" % (entity.dxftype(), entity.dxf.handle)
        if entity.has_xdata(application):
            line += " " + " ".join(str(tag.value) for tag in entity.get_xdata(application))
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
