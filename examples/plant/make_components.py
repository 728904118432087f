"""Writes the plant example's component table components.dbf (dBase III, code page 1252):
one record per plant group, keyed by TAG, with the application its data is filed under.

  make_components.py [TABLE]     (default: components.dbf beside this file)
"""
import os
import sys

import dbf

FIELDS = ("TAG C(10); KIND C(8); APP C(8); DESCR C(30); SIZE N(6,1); SPEC C(8); "
          "MATERIAL C(14); WEIGHT N(9,2)")

ROWS = (
    ("P-101", "PIPE", "OV_SPEC", "Process line, main run", 4.0, "A1", "CS A106-B", 182.5),
    ("P-102", "PIPE", "OV_SPEC", "Process line, tee branch", 3.0, "A1", "CS A106-B", 41.2),
    ("V-201", "VESSEL", "OV_EQP", "Feed drum", 60.0, "V1", "CS SA516-70", 2350.0),
    ("D-301", "DUCT", "OV_SPEC", "Ventilation duct", 24.0, "HV", "Galvanised", 96.0),
)


def main(path):
    table = dbf.Table(path, FIELDS, dbf_type="db3", codepage="cp1252")
    table.open(dbf.READ_WRITE)
    for row in ROWS:
        table.append(row)
    table.close()


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else
         os.path.join(os.path.dirname(os.path.abspath(__file__)), "components.dbf"))
