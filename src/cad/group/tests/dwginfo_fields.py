"""Prints the fields of the drawing-data record DWGINFO of application OV_VELKO_APP of a DXF
file as ezdxf reads them: "NAME=value" for each, in the record's order, on one line ("none"
without the record); then what ezdxf's audit of the file finds or fixes."""
import sys

import ezdxf


def fields(record):
    out, field = [], None
    for tag in record.tags:
        if tag.code == 2 and tag.value == "{":
            field = []
        elif tag.code == 2 and tag.value == "}" and field:
            out.append("%s=%s" % (field[0], ",".join(str(v) for v in field[1:])))
            field = None
        elif field is not None:
            field.append(tag.value)
    return " ".join(out)


def main(path):
    doc = ezdxf.readfile(path)
    app = doc.rootdict.get("OV_VELKO_APP")
    record = app.get("DWGINFO") if app is not None else None
    print(fields(record) if record is not None else "none")
    auditor = doc.audit()
    for entry in auditor.errors + auditor.fixes:
        print("audit: %s" % entry.message)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
