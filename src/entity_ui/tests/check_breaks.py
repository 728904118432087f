"""Prints the entries of a drawing's broken-pipe dictionary as an outside reader (ezdxf)
finds them: one line per entry, "key: code=value code=value ...", in key order. With
--owners each line starts with what the key's handle names in the drawing: the entity's
type and the block that holds it ("none" when the handle names nothing)."""
import sys

import ezdxf


def owner_of(doc, key):
    entity = doc.entitydb.get(key.split("$")[0])
    if entity is None:
        return "none "
    block = doc.entitydb.get(entity.dxf.get("owner"))
    name = block.dxf.name if block is not None and block.dxf.hasattr("name") else "-"
    return "%s in %s " % (entity.dxftype(), name)


def main(path, owners):
    doc = ezdxf.readfile(path)
    breaks = doc.rootdict.get("OV_BROKENPIPE")
    if breaks is None:
        print("no OV_BROKENPIPE")
        return 0
    for key in sorted(breaks.keys()):
        record = breaks[key]
        values = " ".join("%d=%s" % (tag.code, tag.value) for tag in record.tags)
        print("%s%s: %s" % (owner_of(doc, key) if owners else "", key, values))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[-1], "--owners" in sys.argv[1:-1]))
