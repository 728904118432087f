"""Outside judge of the tables the table layer writes, and maker of tables it reads.

  peer_db.py rows TABLE          prints every record as python-dbf reads it, one a line:
                                 "*" for a deleted record, else " ", then NAME=value pairs
                                 separated by "|" (values without trailing blanks, numbers
                                 as python-dbf gives them), UTF-8.
  peer_db.py msgtable TABLE      writes a message table (MSG_NO C 6, MSG_NAME C 60) in code
                                 page 1252 with three messages and no index.
  peer_db.py codepages DIR       writes DIR/cp437.dbf, cp850.dbf, cp866.dbf and cp1251.dbf
                                 (NAME C 20), each marked with its code page and holding one
                                 record: "Gr\u00f6\u00dfe \u00f1" in the western pages,
                                 "\u041f\u0440\u0438\u0432\u0435\u0442" in the Cyrillic ones.
"""
import sys

import dbf


def rows(path):
    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    names = [n.upper() for n in table.field_names]
    for record in table:
        values = []
        for name, value in zip(names, record):
            if isinstance(value, str):
                value = value.rstrip()
            values.append("%s=%s" % (name, value))
        mark = "*" if dbf.is_deleted(record) else " "
        sys.stdout.buffer.write((mark + "|".join(values) + "\n").encode("utf-8"))
    table.close()


def msgtable(path):
    table = dbf.Table(path, "MSG_NO C(6); MSG_NAME C(60)", codepage="cp1252")
    table.open(dbf.READ_WRITE)
    for number, text in (("216", "Unable to allocate"), ("1085", "Defaulting to log file:"),
                         ("7", "Caf\u00e9 ouvert")):
        table.append((number, text))
    table.close()


def codepages(folder):
    for page, text in (("cp437", "Gr\u00f6\u00dfe \u00f1"), ("cp850", "Gr\u00f6\u00dfe \u00f1"),
                       ("cp866", "\u041f\u0440\u0438\u0432\u0435\u0442"),
                       ("cp1251", "\u041f\u0440\u0438\u0432\u0435\u0442")):
        table = dbf.Table("%s/%s.dbf" % (folder, page), "NAME C(20)", codepage=page)
        table.open(dbf.READ_WRITE)
        table.append((text,))
        table.close()


if __name__ == "__main__":
    {"rows": rows, "msgtable": msgtable, "codepages": codepages}[sys.argv[1]](sys.argv[2])
