"""Judges plant drawings whose run P-101 was stretched 1 unit along its axis by a crossing
window round its reducer; prints each difference and exits with 1 when there is one.

  check_plant_stretch.py DXF...

In each drawing the straight below the reducer ends 1 unit further, the reducer has moved
by 1 and the straight above starts 1 unit further; every drawing holds the same plant
entities at the same points as the first one."""
import sys

import ezdxf

# (DXF type, the points of codes 10 and 11 of its own subclass) after the stretch.
STRETCHED = (("OV_CYLINDER", (12, 2, 0), (12, 7, 0)),
             ("OV_CONE", (12, 7, 0), (12, 9, 0)),
             ("OV_CYLINDER", (12, 9, 0), (12, 14, 0)))

faults = []


def placed(path):
    """The plant entities of a drawing as (type, point 10, point 11), sorted."""
    found = []
    for entity in ezdxf.readfile(path).modelspace():
        if not entity.dxftype().startswith("OV_"):
            continue
        own = entity.xtags.subclasses[-1]
        ends = {t.code: tuple(round(v, 9) + 0.0 for v in t.value) for t in own
                if t.code in (10, 11)}
        found.append((entity.dxftype(), ends.get(10), ends.get(11)))
    return sorted(found, key=repr)


def main(paths):
    first = None
    for path in paths:
        found = placed(path)
        for wanted in STRETCHED:
            if wanted not in found:
                faults.append("%s: no %s from %s to %s" % ((path,) + wanted))
        if first is None:
            first = found
        elif found != first:
            faults.append("%s differs from %s: %s" % (
                path, paths[0], sorted(set(found) ^ set(first), key=repr)))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
