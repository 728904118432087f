"""Prints the display preferences a drawing keeps, as ezdxf reads them from the xrecord
OV_VELKO_CUST_PREF of dictionary OV_VELKO_APP: one line of "NAME=value" pairs in the record's
order, each name without its prefix "OV_VELKO_CUST_PREF_"; "no preferences" without the
record.

usage: check_prefs.py drawing.dxf"""
import sys

import ezdxf

PREFIX = "OV_VELKO_CUST_PREF_"


def pairs(tags):
    """The field name and value of each "2:{ 1:name <code>:value 2:}" group."""
    out = []
    name = None
    for tag in tags:
        if tag.code == 1 and name is None and str(tag.value).startswith(PREFIX):
            name = tag.value[len(PREFIX):]
        elif tag.code == 2:
            name = None
        elif name is not None:
            value = tag.value
            out.append("%s=%s" % (name, "%g" % value if isinstance(value, float) else value))
            name = None
    return out


def main(path):
    doc = ezdxf.readfile(path)
    app = doc.rootdict.get("OV_VELKO_APP")
    record = app.get("OV_VELKO_CUST_PREF") if app is not None else None
    if record is None:
        print("no preferences")
        return
    print(" ".join(pairs(record.tags)))


if __name__ == "__main__":
    main(sys.argv[1])
