"""Prints the entries of a drawing's broken-pipe dictionary as an outside reader (ezdxf)
finds them: one line per entry, "key: code=value code=value ...", in key order."""
import sys

import ezdxf


def main(path):
    doc = ezdxf.readfile(path)
    breaks = doc.rootdict.get("OV_BROKENPIPE")
    if breaks is None:
        print("no OV_BROKENPIPE")
        return 0
    for key in sorted(breaks.keys()):
        record = breaks[key]
        values = " ".join("%d=%s" % (tag.code, tag.value) for tag in record.tags)
        print("%s: %s" % (key, values))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
