"""Peer check of the xBase engine's tables with two outside readers and one writer.

  peer_tables.py read TABLE...  prints each table in turn as python-dbf reads it (fields,
                              then every record with its deleted flag and values) after
                              checking that dbfread reads the same records, deleted and not;
                              exit 1 when the two readers disagree or either fails.
  peer_tables.py write DIR    writes DIR/fox2.dbf (FoxPro 2, memo pointers as digits) and
                              DIR/visual.dbf (Visual FoxPro, binary memo pointers), both
                              with memos and a deleted record, with python-dbf.
  peer_tables.py dbfread TABLE  prints the table as dbfread alone reads it.
  peer_tables.py dbf TABLE    prints the table as python-dbf alone reads it, null values
                              as <null> (its fields as dbfread lists them).
  peer_tables.py last DIR     writes, with python-dbf and then by hand, DIR/db3flags.dbf
                              (dBASE III with stray bytes 0x07 in every descriptor's
                              reserved byte 18), DIR/vfpkeys.dbf (I, Y, B, T and memo fields with
                              negative, equal and empty values), DIR/vfpblob.dbf (a blob
                              field: a general field retyped W), DIR/vfpunknown.dbf (the
                              same retyped Z) and DIR/hdrmemo.dbf (a memo pointer that lands
                              inside the memo file's header).
  peer_tables.py forms DIR    writes, with python-dbf, DIR/vfptypes.dbf (Visual FoxPro
                              types I, Y, B, T, G), DIR/vfpnull.dbf (every field nullable,
                              some values null), DIR/db3.dbf (dBASE III, .dbt memos),
                              DIR/clipper.dbf (a character field of 300) and DIR/shape.dbf
                              (the field list ended by 0x0A).

The printed form is the one the C++ tests make: "field NAME T W D", "record N deleted=0|1",
"  NAME=value" with numbers printed with the field's decimals, empty values for blank
numbers, logicals and dates, dates as YYYYMMDD, and bytes (in the table's code page)
outside printable ASCII as \\xHH. Integers (I) print as they are, currency (Y) with 4
decimals, doubles (B) as %.17g, date-times (T) as YYYYMMDDhhmmss with .fff when there
are milliseconds. The hidden _NullFlags field is not listed.
"""
import datetime
import decimal
import sys

import dbf
import dbfread


def escaped(raw):
    return "".join(chr(b) if 0x20 <= b < 0x7F and b != 0x5C else "\\x%02x" % b for b in raw)


def render(value, ftype, decimals, encoding):
    if value is dbf.Null:
        return "<null>"
    if value is None:
        return ""
    if ftype == "I":
        return str(int(value))
    if ftype == "Y":
        return format(decimal.Decimal(value), ".4f")
    if ftype == "B" and isinstance(value, float):
        return "%.17g" % value
    if ftype == "T":
        text = "%04d%02d%02d%02d%02d%02d" % (value.year, value.month, value.day, value.hour,
                                             value.minute, value.second)
        return text + (".%03d" % (value.microsecond // 1000) if value.microsecond else "")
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


class BlobParser(dbfread.FieldParser):
    """dbfread's own parser, which reads a blob field (W) as the bytes of its memo."""

    def parseW(self, field, data):
        return self.parseG(field, data)


class BlobDBF(dbfread.DBF):
    """dbfread's table, which opens the memo file for a blob field (W) as well."""

    def _get_memofilename(self):
        if any(field.type == "W" for field in self.fields):
            return dbfread.dbf.find_memofile(self.filename)
        return super()._get_memofilename()


def dbfread_fields(path):
    table = BlobDBF(path, char_decode_errors="strict", parserclass=BlobParser)
    return table, [(f.name.upper(), f.type, f.length, f.decimal_count) for f in table.fields
                   if f.type != "0"]


def print_table(fields, rows):
    """rows: (number, deleted, values) in record order."""
    lines = ["field %s %s %d %d" % f for f in fields]
    for number, gone, values in rows:
        lines.append("record %d deleted=%d" % (number, 1 if gone else 0))
        lines += ["  %s=%s" % (f[0], v) for f, v in zip(fields, values)]
    sys.stdout.write("\n".join(lines) + "\n")
    return 0


def read_dbfread(path):
    """dbfread lists kept and deleted records apart; the raw deleted flags put them in order."""
    table, fields = dbfread_fields(path)
    kept, deleted = list(table.records), list(table.deleted)
    raw = open(path, "rb").read()
    start, size = table.header.headerlen, table.header.recordlen
    rows = []
    for number in range(1, table.header.numrecords + 1):
        gone = raw[start + (number - 1) * size] == 0x2A
        record = (deleted if gone else kept).pop(0)
        values = [render(record[f[0]] if f[0] in record else record[f[0].lower()], f[1], f[3],
                         table.encoding) for f in fields]
        rows.append((number, gone, values))
    return print_table(fields, rows)


def read_dbf(path):
    _, fields = dbfread_fields(path)
    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    encoding = table.codepage.name
    rows = []
    for number, record in enumerate(table, 1):
        values = [render(record[f[0].lower()], f[1], f[3], encoding) for f in fields]
        rows.append((number, dbf.is_deleted(record), values))
    table.close()
    return print_table(fields, rows)


def new_table(path, spec, kind, rows):
    table = dbf.Table(path, spec, dbf_type=kind, codepage="cp1252")
    table.open(dbf.READ_WRITE)
    for row in rows:
        table.append(row)
    return table


def forms(folder):
    stamp = datetime.datetime(2024, 1, 5, 10, 30, 15, 250000)
    table = new_table(folder + "/vfptypes.dbf", "ID I; PRICE Y; RATIO B; STAMP T; PIC G; NOTE M",
                      "vfp", [(7, decimal.Decimal("12.3456"), 0.1, stamp, b"\x00\x01bin", "memo"),
                              (-2147483647, decimal.Decimal("-922337203685477.5807"), -1e300,
                               datetime.datetime(1999, 12, 31, 23, 59, 59), b"", "x" * 600),
                              (0, decimal.Decimal("0"), 2.0, None, b"g" * 70, "")])
    dbf.delete(table[1])
    table.close()
    table = new_table(folder + "/vfpnull.dbf",
                      "NAME C(10) NULL; QTY N(8,2) NULL; ID I NULL; STAMP T NULL; OK L NULL",
                      "vfp", [("one", 1.5, 1, stamp, True),
                              (dbf.Null, dbf.Null, 2, dbf.Null, False),
                              ("three", 3.25, dbf.Null, stamp, dbf.Null)])
    table.close()
    table = new_table(folder + "/db3.dbf", "NAME C(12); QTY N(9,3); NOTE M", "db3",
                      [("first", 1.5, "short memo"), ("second", -2.25, "y" * 1100),
                       ("third", 0, "")])
    dbf.delete(table[2])
    table.close()
    new_table(folder + "/clipper.dbf", "NAME C(300); QTY N(5,0)", "clp",
              [("w" * 300, 5), ("narrow", -3)]).close()
    new_table(folder + "/shape.dbf", "NAME C(8); QTY N(5,1)", "db3",
              [("pt1", 1.5), ("pt2", -2.0)]).close()
    with open(folder + "/shape.dbf", "r+b") as shape:
        header = bytearray(shape.read(32))
        end = header[8] | header[9] << 8
        shape.seek(end - 1)
        assert shape.read(1) == b"\r"
        shape.seek(end - 1)
        shape.write(b"\n")
    return 0


def retype(path, field, letter):
    """Changes the type letter of the named field's descriptor."""
    with open(path, "r+b") as table:
        header = bytearray(table.read(32))
        end = header[8] | header[9] << 8
        table.seek(0)
        header = bytearray(table.read(end))
        for at in range(32, end - 31, 32):
            if header[at:at + 11].rstrip(b"\0") == field.encode():
                table.seek(at + 11)
                table.write(letter.encode())
                return
    raise KeyError(field)


def last(folder):
    table = new_table(folder + "/db3flags.dbf", "NAME C(10); QTY N(8,2); BORN D", "db3",
                      [("pump", 2.5, datetime.date(2001, 5, 1)), ("valve", -1, None),
                       ("flange", 12.25, datetime.date(1999, 1, 31)), ("pump", 0, None),
                       ("elbow", 7, datetime.date(2020, 2, 29))])
    dbf.delete(table[1])
    table.close()
    with open(folder + "/db3flags.dbf", "r+b") as flags:
        header = bytearray(flags.read(32))
        end = header[8] | header[9] << 8
        for at in range(32 + 18, end - 14, 32):
            flags.seek(at)
            flags.write(b"\x07")
    stamp = datetime.datetime(2024, 1, 5, 10, 30, 15, 250000)
    table = new_table(folder + "/vfpkeys.dbf", "ID I; PRICE Y; RATIO B; STAMP T; NOTE M", "vfp",
                      [(1, decimal.Decimal("12.5"), 0.5, stamp, "a"),
                       (-1, decimal.Decimal("-0.0001"), -2.0, None, ""),
                       (0, decimal.Decimal("0"), 0.0, datetime.datetime(1999, 12, 31, 23, 59, 59),
                        ""),
                       (2147483646, decimal.Decimal("922337203685477.5807"), 1e300, stamp, ""),
                       (-2147483647, decimal.Decimal("-12.5"), -1e-300,
                        datetime.datetime(1999, 12, 31, 0, 0, 0), ""),
                       (1, decimal.Decimal("12.5"), 0.5, datetime.datetime(2024, 1, 5, 10, 30, 15),
                        ""),
                       (256, decimal.Decimal("1000"), 3.25, datetime.datetime(1901, 1, 1, 12), "")])
    table.close()
    for name, letter in (("vfpblob", "W"), ("vfpunknown", "Z")):
        new_table(folder + "/" + name + ".dbf", "NAME C(8); BLOB G", "vfp",
                  [("bytes", b"\x00\x01\xffblob"), ("none", b""), ("long", b"b\x1a" * 100)]).close()
        retype(folder + "/" + name + ".dbf", "BLOB", letter)
    new_table(folder + "/hdrmemo.dbf", "NAME C(8); NOTE M", "vfp",
              [("first", "kept memo"), ("second", "lost memo"), ("third", "")]).close()
    with open(folder + "/hdrmemo.dbf", "r+b") as memo:
        header = bytearray(memo.read(32))
        start, size = header[8] | header[9] << 8, header[10] | header[11] << 8
        memo.seek(start + size + 1 + 8)  # record 2, after the flag and NAME
        memo.write((2).to_bytes(4, "little"))  # block 2 of 128 bytes: inside the 512-byte header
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
    if len(sys.argv) >= 3 and sys.argv[1] == "read":
        sys.exit(max(read(path) for path in sys.argv[2:]))
    if len(sys.argv) == 3 and sys.argv[1] == "write":
        sys.exit(write(sys.argv[2]))
    if len(sys.argv) == 3 and sys.argv[1] == "dbfread":
        sys.exit(read_dbfread(sys.argv[2]))
    if len(sys.argv) == 3 and sys.argv[1] == "dbf":
        sys.exit(read_dbf(sys.argv[2]))
    if len(sys.argv) == 3 and sys.argv[1] == "last":
        sys.exit(last(sys.argv[2]))
    if len(sys.argv) == 3 and sys.argv[1] == "forms":
        sys.exit(forms(sys.argv[2]))
    sys.stderr.write(__doc__)
    sys.exit(2)
