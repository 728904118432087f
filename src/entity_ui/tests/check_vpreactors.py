"""Prints what an outside reader (ezdxf) finds of the viewport reactors in a DXF file: the
class of each reactor object of the named-objects dictionary, then per viewport record how
often it names the record reactor among its reactors."""
import sys

import ezdxf

KEYS = ("OV__VIEWPORT_TABLE_REACTOR", "OV__VIEWPORT_TABLERECAORD_REACTOR")


def main(path):
    doc = ezdxf.readfile(path)
    handles = {}
    for key in KEYS:
        entry = doc.rootdict.get(key)
        if entry is None:
            print("%s: none" % key)
            continue
        handles[key] = entry.dxf.handle
        print("%s: %s" % (key, entry.dxftype()))
    record_reactor = handles.get(KEYS[1])
    for vport in doc.viewports:
        print("%s: %d" % (vport.dxf.name, vport.get_reactors().count(record_reactor)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
