"""Reads the DXF file that the example script of the entity module saves, with ezdxf, and
checks the entities it drew: how many of each type, and the groups of the bolts and the port
circle as an outside reader finds them.

usage: check_example_dxf.py <file.dxf>
Prints what differs and exits 1; exits 0 when all is as expected."""
import sys

import ezdxf


def groups(entity, subclass):
    return {tag.code: tag.value for tag in entity.xtags.get_subclass(subclass)}


def main():
    msp = ezdxf.readfile(sys.argv[1]).modelspace()
    failures = []
    wanted = {"OV_LINE": 2, "OV_ARC": 1, "OV_CIRCLE": 1, "OV_PORTCIRCLE": 1, "OV_BOLT": 4,
              "OV_UCS": 2, "OV_DUCT": 1, "OV_SQ2RD": 1, "OV_BOX": 1, "OV_SPHERE": 1,
              "OV_DOME": 1, "OV_REPAD": 1, "OV_CYLINDER": 2,
              "OV_TORUS": 1}
    for dxftype, count in wanted.items():
        found = len(msp.query(dxftype))
        if found != count:
            failures.append(f"{dxftype}: {found} entities, expected {count}")
    for bolt in msp.query("OV_BOLT"):
        values = groups(bolt, "Ov_Bolt")
        if values.get(140) != 0.6 or values.get(141) != 0.1 or values.get(11) != (0, 1, 0):
            failures.append(f"bolt groups {values}")
    for port in msp.query("OV_PORTCIRCLE"):
        values = groups(port, "AcDbCircle")
        if values.get(40) != 0.8 or values.get(10) != (12, 10, 0):
            failures.append(f"port circle groups {values}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
