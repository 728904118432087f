"""Independent answers for the index tests, computed from the rows dbfread reads.

  peer_index.py TABLE SEEK...

The table has the fields ID (its record number), NAME, QTY and BORN; deleted records count
as the engine's tags count them (they have keys). Prints, in the form the C++ test makes:
  order NAMEUP: the record numbers in the order of the key UPPER(NAME)
  order QTYDOWN: ... of the key QTY, descending (equal keys: higher record first)
  order BORNNAME: ... of the key DTOS(BORN)+NAME for the records with QTY > 0
  seek TEXT: STATUS RECORD for each SEEK in the NAMEUP order, with the statuses
      0 (a key equals the text padded with blanks), 5 (a key starts with it),
      4 (on the next greater key) and 3 (none: end of file, record count + 1)
  query: the records with QTY > 500 .AND. 'AB' $ NAME, in record order
"""
import sys

import dbfread


def main():
    table = dbfread.DBF(sys.argv[1], raw=True)
    rows = {}
    for row in list(table) + list(table.deleted):
        rows[int(row["ID"])] = row
    count = len(rows)

    def qty(row):
        text = row["QTY"].strip()
        return float(text) if text else 0.0

    name_keys = {n: r["NAME"].upper() for n, r in rows.items()}
    name_order = sorted(rows, key=lambda n: (name_keys[n], n))
    print("order NAMEUP: " + " ".join(map(str, name_order)))
    qty_order = sorted(rows, key=lambda n: (qty(rows[n]), n), reverse=True)
    print("order QTYDOWN: " + " ".join(map(str, qty_order)))
    born = [n for n in rows if qty(rows[n]) > 0]
    born.sort(key=lambda n: (rows[n]["BORN"] + rows[n]["NAME"], n))
    print("order BORNNAME: " + " ".join(map(str, born)))

    width = len(name_keys[1]) if count else 0
    for text in sys.argv[2:]:
        raw = text.encode("latin-1")[:width]
        padded = raw.ljust(width)
        status, found = 3, count + 1
        for n in name_order:
            key = name_keys[n]
            if key == padded:
                status, found = 0, n
                break
        if status == 3:
            for n in name_order:
                key = name_keys[n]
                if key.startswith(raw):
                    status, found = (5 if len(raw) < width else 4), n
                    break
                if key > raw.ljust(width, b"\0"):
                    status, found = 4, n
                    break
        print("seek %s: %d %d" % (text, status, found))

    matches = [n for n in sorted(rows) if qty(rows[n]) > 500 and b"AB" in rows[n]["NAME"]]
    print("query: " + " ".join(map(str, matches)))


if __name__ == "__main__":
    main()
