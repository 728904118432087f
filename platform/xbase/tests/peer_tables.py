"""Peer check of the xBase engine's tables with two outside readers and one writer.

  peer_tables.py read TABLE   prints the table as python-dbf reads it (fields, then every
                              record with its deleted flag and values) after checking that
                              dbfread reads the same records, deleted and not; exit 1 when
                              the two readers disagree or either fails.
  peer_tables.py write DIR    writes DIR/fox2.dbf (FoxPro 2, memo pointers as digits) and
                              DIR/visual.dbf (Visual FoxPro, binary memo pointers), both
                              with memos and a deleted record, with python-dbf.

The printed form is the one the C++ tests make: "field NAME T W D", "record N deleted=0|1",
"  NAME=value" with numbers printed with the field's decimals, empty values for blank
numbers, logicals and dates, dates as YYYYMMDD, and bytes (in the table's code page)
outside printable ASCII as \\xHH.
"""
import datetime
import sys

import dbf
import dbfread


def escaped(raw):
    return "".join(chr(b) if 0x20 <= b < 0x7F and b != 0x5C else "\\x%02x" % b for b in raw)


def render(value, ftype, decimals, encoding):
    if value is None:
        return ""
    if ftype in "NF":
        return "%.*f" % (decimals, float(value))
    if ftype == "L":
        return "T" if value is True else "F" if value is False else ""
    if ftype == "D":
        if not value:
            return ""
        return "%04d%02d%02d" % (value.year, value.month, value.day)
    if isinstance(value, bytes):
        return escaped(value.rstrip(b" \0"))
    return escaped(str(value).rstrip(" \0").encode(encoding))


def read(path):
    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    encoding = table.codepage.name
    fields = []
    for name in table.field_names:
        info = table.field_info(name)
        ftype = chr(info.field_type) if isinstance(info.field_type, int) else str(info.field_type)
        ftype = ftype[-1].upper() if len(ftype) > 1 else ftype.upper()
        fields.append((name.upper(), ftype, info.length, info.decimal))
    lines = ["field %s %s %d %d" % f for f in fields]
    kept, deleted = [], []
    for number, record in enumerate(table, 1):
        values = [render(record[i], f[1], f[3], encoding) for i, f in enumerate(fields)]
        gone = dbf.is_deleted(record)
        (deleted if gone else kept).append(values)
        lines.append("record %d deleted=%d" % (number, 1 if gone else 0))
        lines += ["  %s=%s" % (f[0], v) for f, v in zip(fields, values)]
    table.close()

    other = dbfread.DBF(path, char_decode_errors="strict")
    other_fields = [(f.name.upper(), f.type, f.length, f.decimal_count) for f in other.fields]
    problems = []
    if other_fields != fields:
        problems.append("fields: dbf %r, dbfread %r" % (fields, other_fields))
    for label, records, expected in (("kept", other.records, kept), ("deleted", other.deleted, deleted)):
        seen = [[render(v, f[1], f[3], other.encoding) for v, f in zip(r.values(), fields)]
                for r in records]
        if seen != expected:
            problems.append("%s records: dbf %r, dbfread %r" % (label, expected, seen))
    if problems:
        sys.stderr.write("\n".join(problems) + "\n")
        return 1
    sys.stdout.write("\n".join(lines) + "\n")
    return 0


ROWS = [
    ("plain", 12.5, -3.25, True, datetime.date(2024, 3, 5), "one line"),
    ("caf\xe9", -0.125, 1000.0, False, None, "two\r\nlines \xe9"),
    ("gone", 7, 0.5, None, datetime.date(1999, 12, 31), "deleted row"),
    ("", None, None, None, None, ""),
    ("long memo", 999.999, 12345.67, True, datetime.date(2000, 2, 29), "x" * 2000),
]


def write(folder):
    for name, kind in (("fox2", "fp"), ("visual", "vfp")):
        table = dbf.Table("%s/%s.dbf" % (folder, name),
                          "NAME C(12); QTY N(9,3); RATE F(10,2); OK L; BORN D; NOTE M",
                          dbf_type=kind, codepage="cp1252")
        table.open(dbf.READ_WRITE)
        for row in ROWS:
            table.append(row)
        dbf.delete(table[2])
        table.close()
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "read":
        sys.exit(read(sys.argv[2]))
    if len(sys.argv) == 3 and sys.argv[1] == "write":
        sys.exit(write(sys.argv[2]))
    sys.stderr.write(__doc__)
    sys.exit(2)
