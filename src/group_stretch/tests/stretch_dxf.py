"""Drawings for the stretch filter's console-host tests, written and judged by ezdxf.

    stretch_dxf.py make <file> [state]      writes the drawing the scripts open; state (locked,
                                            frozen or off) is that of its current layer CUR;
                                            zero_locked locks layer 0, the lines' layer
    stretch_dxf.py check <case> <file>...   checks drawings the console host saved, one case
                                            each (the case name, then the file); prints each
                                            difference and exits 1 when there is one

The drawing: plant group OV_K3_1 of two lines on layer 0, A (0,0)-(10,0) and B (0,5)-(10,5),
with world positions (1011 items) of OV_TEST in their extended data: A (5,0,0); B (2,5,0)
and (8,5,0). Line C (20,0)-(30,0) belongs to no group. Each member names its group among its
reactors, as the host keeps them.
"""
import sys

import ezdxf

APP = "OV_TEST"


def make(path, state=None):
    doc = ezdxf.new("R2010")
    doc.appids.new(APP)
    layer = doc.layers.add("CUR")
    if state == "locked":
        layer.lock()
    elif state == "frozen":
        layer.freeze()
    elif state == "off":
        layer.off()
    elif state == "zero_locked":
        doc.layers.get("0").lock()
    doc.header["$CLAYER"] = "CUR"
    msp = doc.modelspace()
    a = msp.add_line((0, 0, 0), (10, 0, 0), dxfattribs={"color": 1, "layer": "0"})
    b = msp.add_line((0, 5, 0), (10, 5, 0), dxfattribs={"color": 2, "layer": "0"})
    msp.add_line((20, 0, 0), (30, 0, 0), dxfattribs={"color": 3, "layer": "0"})
    a.set_xdata(APP, [(1000, "P"), (1011, (5, 0, 0))])
    b.set_xdata(APP, [(1000, "P"), (1011, (2, 5, 0)), (1011, (8, 5, 0))])
    group = doc.groups.new("OV_K3_1")
    group.extend([a, b])
    for member in (a, b):
        member.set_reactors([group.dxf.handle])
    doc.saveas(path)


# Expected line ends by colour (A 1, B 2, C 3) and the 1011 positions of A and B, per case.
A_STAYS = ((0, 0), (10, 0)), [(5, 0, 0)]
B_STAYS = ((0, 5), (10, 5)), [(2, 5, 0), (8, 5, 0)]
C_STAYS = ((20, 0), (30, 0)), []
# B moved whole by (3,0): its positions with it.
B_MOVED = ((3, 5), (13, 5)), [(5, 5, 0), (11, 5, 0)]
# B's right end and second position stretched by (3,0) (a crossing over them).
B_RIGHT = ((0, 5), (13, 5)), [(2, 5, 0), (11, 5, 0)]
UNCHANGED = {1: A_STAYS, 2: B_STAYS, 3: C_STAYS}
CASES = {
    "move": {1: (((0, 20), (10, 20)), [(5, 20, 0)]),
             2: (((0, 25), (10, 25)), [(2, 25, 0), (8, 25, 0)]), 3: C_STAYS},
    "stretch": {1: A_STAYS, 2: B_RIGHT, 3: C_STAYS},
    # A crossing window over B's left end and first position, given at the prompt or (the
    # same window, or polygon) selected with before STRETCH: the positions are the points'.
    "left": {1: A_STAYS, 2: (((3, 5), (10, 5)), [(5, 5, 0), (8, 5, 0)]), 3: C_STAYS},
    # B picked, or inside a window or polygon: B moves whole with its positions; A, brought
    # in by the group, stays with its position.
    "pick": {1: A_STAYS, 2: B_MOVED, 3: C_STAYS},
    # A picked: A moves whole with its position; B stays with its positions.
    "pick_a": {1: (((3, 0), (13, 0)), [(8, 0, 0)]), 2: B_STAYS, 3: C_STAYS},
    "cancelled": UNCHANGED,
    # A fence stretches nothing.
    "fence": UNCHANGED,
    "removed": {1: A_STAYS, 2: B_STAYS, 3: (((20, 20), (30, 20)), [])},
    "unloaded": {1: (((0, 20), (10, 20)), [(5, 20, 0)]), 2: B_STAYS, 3: C_STAYS},
}
CASES["preselected"] = CASES["prepolygon"] = CASES["left"]
CASES["window"] = CASES["wpolygon"] = CASES["pick"]
CASES["cpolygon"] = CASES["stretch"]


def close(p, q):
    return all(abs(x - y) < 1e-9 for x, y in zip(p, q))


def on_segment(point, start, end):
    """True when the point lies on the segment start-end (within 1e-9)."""
    along = [e - s for s, e in zip(start, end)]
    length2 = sum(a * a for a in along)
    t = sum((p - s) * a for p, s, a in zip(point, start, along)) / length2
    foot = [s + t * a for s, a in zip(start, along)]
    return -1e-9 <= t <= 1 + 1e-9 and close(point, foot)


def check(case, path):
    expected = CASES[case]
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    problems = []
    points = msp.query("POINT")
    if len(points):
        problems.append("%d POINT entities were saved" % len(points))
    lines = {line.dxf.color: line for line in msp.query("LINE")}
    for colour, ((start, end), positions) in expected.items():
        line = lines.get(colour)
        if line is None:
            problems.append("no line of colour %d" % colour)
            continue
        if not (close(line.dxf.start, start) and close(line.dxf.end, end)):
            problems.append("line %d runs %s-%s, not %s-%s" % (
                colour, tuple(line.dxf.start), tuple(line.dxf.end), start, end))
        saved = []
        if line.has_xdata(APP):
            saved = [tuple(value) for code, value in line.get_xdata(APP) if code == 1011]
        if len(saved) != len(positions) or not all(map(close, saved, positions)):
            problems.append("line %d's positions are %s, not %s" % (colour, saved, positions))
        # Wherever the line went, its positions lie on it.
        for position in saved:
            if not on_segment(position, line.dxf.start, line.dxf.end):
                problems.append("line %d's position %s is off the line" % (colour, position))
    for problem in problems:
        print("%s (%s): %s" % (case, path, problem))
    return 1 if problems else 0


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else None)
        sys.exit(0)
    pairs = sys.argv[2:]
    failed = [check(pairs[i], pairs[i + 1]) for i in range(0, len(pairs), 2)]
    sys.exit(1 if any(failed) else 0)
