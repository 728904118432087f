"""Reads a DXF file written by the entity tests with ezdxf and checks, for each entity type
given, that one entity of it is in model space and that its subclass holds exactly the
groups given, in that order.

usage: check_entity_dxf.py <file.dxf> <DXFNAME>:<Subclass>:<code,code,...> ...
Prints what differs and exits 1; exits 0 when all is as expected."""
import sys

import ezdxf


def main():
    msp = ezdxf.readfile(sys.argv[1]).modelspace()
    failures = []
    for item in sys.argv[2:]:
        dxfname, subclass, codes = item.split(":")
        expected = [int(code) for code in codes.split(",")]
        found = msp.query(dxfname)
        if len(found) != 1:
            failures.append(f"{dxfname}: {len(found)} entities")
            continue
        tags = [tag.code for tag in found[0].xtags.get_subclass(subclass)]
        if tags[1:] != expected:  # the first tag is the 100 marker itself
            failures.append(f"{dxfname}: groups {tags[1:]}, expected {expected}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
