"""Prints the dictionaries and extension records of a DXF file that no owner holds: each one
whose owner handle (330) is missing or names no dictionary listing it (the named-objects
dictionary has no owner by rule); then what ezdxf's audit of the file finds or fixes."""
import sys

import ezdxf

KINDS = ("DICTIONARY", "XRECORD")


def main(path):
    doc = ezdxf.readfile(path)
    holders = {}
    for obj in doc.objects.query("DICTIONARY"):
        for _, entry in obj.items():
            handle = entry.dxf.handle if hasattr(entry, "dxf") else entry
            holders.setdefault(handle, set()).add(obj.dxf.handle)
    for obj in doc.objects:
        handle = obj.dxf.handle
        if obj.dxftype() not in KINDS or handle == doc.rootdict.dxf.handle:
            continue
        owner = obj.dxf.get("owner")
        if owner not in holders.get(handle, ()):
            print("%s %s owner %s" % (obj.dxftype(), handle, owner))
    auditor = doc.audit()
    for entry in auditor.errors + auditor.fixes:
        print("audit: %s" % entry.message)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
