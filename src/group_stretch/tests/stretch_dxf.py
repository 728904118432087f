"""Drawings for the stretch filter's console-host tests, written and judged by ezdxf.

    stretch_dxf.py make <file>          writes the drawing the scripts open
    stretch_dxf.py check <case> <file>  checks a drawing the console host saved; prints each
                                        difference and exits 1 when there is one

The drawing: plant group OV_K3_1 of two lines, A (0,0)-(10,0) and B (0,5)-(10,5); B's extended
data of OV_TEST holds the positions (2,5,0) and (8,5,0) as 1011 items. Line C (20,0)-(30,0)
belongs to no group. Each member names its group among its reactors, as the host keeps them.
"""
import sys

import ezdxf

APP = "OV_TEST"


def make(path):
    doc = ezdxf.new("R2010")
    doc.appids.new(APP)
    msp = doc.modelspace()
    a = msp.add_line((0, 0, 0), (10, 0, 0), dxfattribs={"color": 1})
    b = msp.add_line((0, 5, 0), (10, 5, 0), dxfattribs={"color": 2})
    msp.add_line((20, 0, 0), (30, 0, 0), dxfattribs={"color": 3})
    b.set_xdata(APP, [(1000, "P"), (1011, (2, 5, 0)), (1011, (8, 5, 0))])
    group = doc.groups.new("OV_K3_1")
    group.extend([a, b])
    for member in (a, b):
        member.set_reactors([group.dxf.handle])
    doc.saveas(path)


# Expected line ends by colour (A 1, B 2, C 3) and B's 1011 positions, per case.
CASES = {
    "move": ({1: ((0, 20), (10, 20)), 2: ((0, 25), (10, 25)), 3: ((20, 0), (30, 0))},
             [(2, 25, 0), (8, 25, 0)]),
    "stretch": ({1: ((0, 0), (10, 0)), 2: ((0, 5), (13, 5)), 3: ((20, 0), (30, 0))},
                [(2, 5, 0), (11, 5, 0)]),
    # A crossing window over B's left end and first position, given at the prompt or (the
    # same window, or polygon) selected with before STRETCH: the positions are the points'.
    "left": ({1: ((0, 0), (10, 0)), 2: ((3, 5), (10, 5)), 3: ((20, 0), (30, 0))},
             [(5, 5, 0), (8, 5, 0)]),
    "pick": ({1: ((0, 0), (10, 0)), 2: ((3, 5), (13, 5)), 3: ((20, 0), (30, 0))},
             [(5, 5, 0), (11, 5, 0)]),
    "cancelled": ({1: ((0, 0), (10, 0)), 2: ((0, 5), (10, 5)), 3: ((20, 0), (30, 0))},
                  [(2, 5, 0), (8, 5, 0)]),
    "removed": ({1: ((0, 0), (10, 0)), 2: ((0, 5), (10, 5)), 3: ((20, 20), (30, 20))},
                [(2, 5, 0), (8, 5, 0)]),
    "unloaded": ({1: ((0, 20), (10, 20)), 2: ((0, 5), (10, 5)), 3: ((20, 0), (30, 0))},
                 [(2, 5, 0), (8, 5, 0)]),
}


CASES["preselected"] = CASES["prepolygon"] = CASES["left"]


def close(p, q):
    return all(abs(x - y) < 1e-9 for x, y in zip(p, q))


def check(case, path):
    ends, positions = CASES[case]
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    problems = []
    points = msp.query("POINT")
    if len(points):
        problems.append("%d POINT entities were saved" % len(points))
    lines = {line.dxf.color: line for line in msp.query("LINE")}
    for colour, (start, end) in ends.items():
        line = lines.get(colour)
        if line is None:
            problems.append("no line of colour %d" % colour)
        elif not (close(line.dxf.start, start) and close(line.dxf.end, end)):
            problems.append("line %d runs %s-%s, not %s-%s" % (
                colour, tuple(line.dxf.start), tuple(line.dxf.end), start, end))
    if 2 in lines:
        saved = [tuple(value) for code, value in lines[2].get_xdata(APP) if code == 1011]
        if len(saved) != len(positions) or not all(map(close, saved, positions)):
            problems.append("B's positions are %s, not %s" % (saved, positions))
    for problem in problems:
        print(case + ": " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
        sys.exit(0)
    sys.exit(check(sys.argv[2], sys.argv[3]))
