"""Reads the DXF file that the editing example script saves, with ezdxf, and checks that the
plant entities hold the geometry the editing commands gave them and that the header's extents
enclose them.

usage: check_edit_dxf.py <file.dxf>
Prints what differs and exits 1; exits 0 when all is as expected."""
import sys

import ezdxf


def groups(entity, subclass):
    return {tag.code: tag.value for tag in entity.xtags.get_subclass(subclass)}


def close(a, b):
    return all(abs(x - y) < 1e-6 for x, y in zip(a, b))


def main():
    doc = ezdxf.readfile(sys.argv[1])
    msp = doc.modelspace()
    failures = []
    # The save brought the extents up to date with the edited entities.
    extents = (tuple(doc.header["$EXTMIN"]), tuple(doc.header["$EXTMAX"]))
    if not close(extents[0], (0, 19.5, -1)) or not close(extents[1], (63, 60, 1.5)):
        failures.append(f"extents {extents}, expected (0, 19.5, -1) to (63, 60, 1.5)")
    pipes = sorted((tuple(groups(p, "Ov_Cylinder")[10]), tuple(groups(p, "Ov_Cylinder")[11]))
                   for p in msp.query("OV_CYLINDER"))
    wanted = [((0, 20, 0), (10, 20, 0)),  # moved down by 10
              ((20, 50, 0), (20, 60, 0))]  # rotated by 90 degrees about its start
    if len(pipes) != 2 or not all(close(a[0], b[0]) and close(a[1], b[1])
                                  for a, b in zip(pipes, wanted)):
        failures.append(f"pipes {pipes}, expected {wanted}")
    lines = [groups(line, "Ov_Line") for line in msp.query("OV_LINE")]
    if len(lines) != 1 or not close(lines[0][13], (0, 40, 0)) or \
            not close(lines[0][14], (10, 45, 0)):
        failures.append(f"line {lines}: its end should be stretched to 10,45")
    centres = sorted(tuple(groups(s, "Ov_Sphere")[10]) for s in msp.query("OV_SPHERE"))
    if len(centres) != 2 or not close(centres[0], (40, 30, 0)) or \
            not close(centres[1], (50, 30, 0)):
        failures.append(f"spheres at {centres}: the source and its mirror image expected")
    domes = [groups(d, "Ov_Dome") for d in msp.query("OV_DOME")]
    if len(domes) != 1 or abs(domes[0][140] - 3.0) > 1e-6 or not close(domes[0][10], (60, 30, 0)):
        failures.append(f"dome {domes}: radius 3 at 60,30 expected")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
