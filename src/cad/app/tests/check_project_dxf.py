"""Prints what ezdxf finds of the project record of a drawing the library made.

usage: check_project_dxf.py drawing.dxf
One line: "project record: code:value ..." of the xrecord OV_VELKO_APP_DB in the
dictionary OV_VELKO_APP, or "project record: none"."""
import sys

import ezdxf


def main(path):
    doc = ezdxf.readfile(path)
    app = doc.rootdict.get("OV_VELKO_APP")
    record = app.get("OV_VELKO_APP_DB") if app is not None else None
    if record is None:
        print("project record: none")
        return
    print("project record: %s" % " ".join("%d:%s" % (t.code, t.value) for t in record.tags))


if __name__ == "__main__":
    main(sys.argv[1])
