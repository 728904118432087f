"""Writes and judges the drawings of the editing-command tests with ezdxf.

  --write FOLDER        writes FOLDER/edits.dxf: in model space a line, a line on the locked
                        layer LK, three texts (left, right and top justified turned 30 degrees,
                        aligned), a block reference with an attribute and an attribute
                        definition (a kind the host keeps as a record); in Layout1 a line and a
                        viewport.
  --dump FILE           prints every entity of every layout and block, one a line, with its
                        handle and its attributes rounded: two dumps are equal when the drawings
                        hold the same entities alike.
  --judge PLAIN EDITED KIND TRANSFORM
                        judges EDITED, an edit of PLAIN (its plain save) in model space, against
                        the same transform applied by ezdxf; prints what differs, nothing when
                        all holds. KIND: "inplace" (the entities changed where they are),
                        "copy" (changed copies added after them), "erase" (erased), or
                        "block:NAME" (moved into the block NAME). Entities on locked layers and
                        records stay as they were in every kind (erase takes records), and every
                        paper-space layout stays as it was. TRANSFORM: "t DX DY" (move),
                        "r DEGREES" (about the origin), "s FACTOR" (about the origin),
                        "m X1 Y1 X2 Y2" (mirror about the line through the two points); a
                        mirrored text is expected readable within the mirror image of its box
                        (each character a cell of the height by the height times the width
                        factor), turned over about its up axis, or about its baseline when the
                        image of its direction still runs its way. A transform that keeps
                        lengths (t, r, m) keeps a text's height and width factor to the bit.
  --moved BEFORE AFTER DX DY [HANDLE...]
                        judges AFTER, a drawing BEFORE after a move: the entities named by their
                        handles moved by DX DY, every other entity of every layout as it was;
                        prints what differs.
"""
import math
import sys

import ezdxf
from ezdxf.math import Matrix44, Vec3

LOCKED = "LK"
RECORD = "ATTDEF"
TOLERANCE = 1e-6


def write(folder):
    doc = ezdxf.new("R2000")
    doc.layers.add(LOCKED).lock()
    block = doc.blocks.new("B")
    block.add_line((0, 0), (1, 0))
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0))
    msp.add_line((1, 1), (2, 2), dxfattribs={"layer": LOCKED})
    msp.add_text("ABC", dxfattribs={"height": 1, "insert": (10, 0)})
    turned = math.radians(30)
    along, up = Vec3(math.cos(turned), math.sin(turned)), Vec3(-math.sin(turned), math.cos(turned))
    msp.add_text(
        "DE",
        dxfattribs={"height": 2, "rotation": 30, "halign": 2, "valign": 3,
                    "align_point": (20, 5), "insert": Vec3(20, 5) - along * 4 - up * 2})
    msp.add_text("FG", dxfattribs={"height": 1, "halign": 3, "insert": (0, 10),
                                   "align_point": (4, 10)})
    reference = msp.add_blockref("B", (30, 0))
    reference.add_attrib("T", "XY", (29, 2), dxfattribs={"height": 1, "halign": 1,
                                                          "align_point": (30, 2)})
    msp.add_attdef("R", (40, 0), dxfattribs={"height": 1})
    layout = doc.layout("Layout1")
    layout.add_line((0, 0), (1, 1))
    layout.add_viewport(center=(5.25, 4), size=(8, 6), view_center_point=(0, 0), view_height=10)
    doc.saveas(f"{folder}/edits.dxf")


def rounded(value):
    if isinstance(value, (Vec3, tuple)):
        return tuple(round(c, 6) + 0.0 for c in value)
    if isinstance(value, float):
        return round(value, 6) + 0.0
    return value


def described(entity):
    attributes = entity.dxfattribs()
    text = f"{entity.dxftype()} " + " ".join(
        f"{k}={rounded(v)}" for k, v in sorted(attributes.items()))
    if entity.dxftype() == "INSERT":
        text += "".join(" | " + described(a) for a in entity.attribs)
    return text


def dump(path):
    doc = ezdxf.readfile(path)
    for layout in doc.layouts:
        print(f"layout {layout.name}")
        for entity in layout:
            print(described(entity))
    for block in doc.blocks:
        if not block.name.lower().startswith("*"):
            print(f"block {block.name}")
            for entity in block:
                print(described(entity))


def matrix(spec):
    words = spec.split()
    numbers = [float(w) for w in words[1:]]
    if words[0] == "t":
        return Matrix44.translate(numbers[0], numbers[1], 0)
    if words[0] == "r":
        return Matrix44.z_rotate(math.radians(numbers[0]))
    if words[0] == "s":
        return Matrix44.scale(numbers[0])
    x1, y1, x2, y2 = numbers
    angle = math.atan2(y2 - y1, x2 - x1)
    return Matrix44.chain(Matrix44.translate(-x1, -y1, 0), Matrix44.z_rotate(-angle),
                          Matrix44.scale(1, -1, 1), Matrix44.z_rotate(angle),
                          Matrix44.translate(x1, y1, 0))


def text_box(text):
    """The start of the baseline and the box's sides along it and up it (world, +z normal)."""
    dxf = text.dxf
    height = dxf.height
    width = height * dxf.width * len(dxf.text)
    along = Vec3.from_deg_angle(dxf.rotation)
    up = along.orthogonal()
    halign, valign = dxf.halign, dxf.valign
    if halign in (3, 5):
        start, end = Vec3(dxf.insert), Vec3(dxf.align_point)
        along = (end - start).normalize()
        return start, end - start, along.orthogonal() * height
    if halign == 0 and valign == 0:
        start = Vec3(dxf.insert)
    else:
        share_along = {0: 0.0, 1: 0.5, 2: 1.0, 4: 0.5}[halign]
        share_up = 0.5 if halign == 4 else {0: 0.0, 1: 0.0, 2: 0.5, 3: 1.0}[valign]
        start = Vec3(dxf.align_point) - along * (width * share_along) - up * (height * share_up)
    return start, along * width, up * height


def expected_box(text, m):
    start, along, up = text_box(text)
    image = m.transform(start)
    image_along = m.transform(start + along) - image
    image_up = m.transform(start + up) - image
    if m.determinant() > 0:
        return image, image_along, image_up
    if image_along.dot(along) > 0:  # turned over about its baseline
        return image + image_up, image_along, -image_up
    return image + image_along, -image_along, image_up  # about its up axis


def close(a, b):
    return all(abs(x - y) < TOLERANCE for x, y in zip(a, b))


def text_problems(name, original, saved, m, keeps_lengths):
    if not close(saved.dxf.extrusion, (0, 0, 1)):
        return [f"{name}: normal {saved.dxf.extrusion}"]
    sizes = [(t.dxf.height, t.dxf.width) for t in (original, saved)]
    if keeps_lengths and sizes[0] != sizes[1]:
        return [f"{name}: height and width factor {sizes[1]}, were {sizes[0]}"]
    want = expected_box(original, m)
    have = text_box(saved)
    if all(close(w, h) for w, h in zip(want, have)):
        return []
    return [f"{name}: box {[rounded(v) for v in have]}, expected {[rounded(v) for v in want]}"]


def placed_lines(reference):
    return [(Vec3(line.dxf.start), Vec3(line.dxf.end))
            for line in reference.virtual_entities() if line.dxftype() == "LINE"]


def problems(original, saved, m, keeps_lengths):
    """What differs between saved and the original entity transformed by m (keeping lengths
    or not)."""
    name = f"{original.dxftype()} {original.dxf.handle}"
    if saved.dxftype() != original.dxftype() or saved.dxf.layer != original.dxf.layer:
        return [f"{name}: became {saved.dxftype()} on {saved.dxf.layer}"]
    kind = original.dxftype()
    if kind == "LINE":
        want = [m.transform(original.dxf.start), m.transform(original.dxf.end)]
        have = [saved.dxf.start, saved.dxf.end]
        return [] if all(close(w, h) for w, h in zip(want, have)) else [f"{name}: {have}"]
    if kind == "TEXT":
        return text_problems(name, original, saved, m, keeps_lengths)
    if kind == "INSERT":
        found = []
        for (a, b), (c, d) in zip(placed_lines(original), placed_lines(saved)):
            if not (close(m.transform(a), c) and close(m.transform(b), d)):
                found.append(f"{name}: places {rounded(c)}-{rounded(d)}")
        attributes = list(zip(original.attribs, saved.attribs))
        if len(attributes) != len(original.attribs) or len(attributes) != len(saved.attribs):
            found.append(f"{name}: {len(saved.attribs)} attributes")
        for a, b in attributes:
            found += text_problems(f"{name} attribute", a, b, m, keeps_lengths)
        return found
    return [f"{name}: not judged"]


def stays(entity):
    return entity.dxf.layer == LOCKED or entity.dxftype() == RECORD


def judge(plain_path, edited_path, kind, transform):
    plain, edited = ezdxf.readfile(plain_path), ezdxf.readfile(edited_path)
    found = []
    for layout in plain.layouts:
        if layout.name != "Model":
            before = [described(e) for e in layout]
            after = [described(e) for e in edited.layouts.get(layout.name)]
            if before != after:
                found.append(f"layout {layout.name} changed: {after}")
    m = matrix(transform) if transform else None
    keeps_lengths = transform.split()[0] in ("t", "r", "m") if transform else False
    old = list(plain.modelspace())
    new = {e.dxf.handle: e for e in edited.modelspace()}
    changed = [e for e in old if not stays(e)]
    if kind == "erase":
        kept = [e for e in old if e.dxf.layer == LOCKED]
        if sorted(new) != sorted(e.dxf.handle for e in kept):
            found.append(f"model space holds {sorted(new)}")
        kept_described = [described(e) for e in kept]
        if [described(new[e.dxf.handle]) for e in kept if e.dxf.handle in new] != kept_described:
            found.append("kept entities changed")
        return found
    for entity in old:
        handle = entity.dxf.handle
        left_alone = stays(entity) or kind == "copy"
        if kind.startswith("block:") and not stays(entity):
            if handle in new:
                found.append(f"{handle} still in model space")
            continue
        if handle not in new:
            found.append(f"{handle} is gone")
        elif left_alone:
            if described(new[handle]) != described(entity):
                found.append(f"{entity.dxftype()} {handle} changed")
        else:
            found += problems(entity, new[handle], m, keeps_lengths)
    made = []
    if kind == "copy":
        made = [e for e in edited.modelspace() if e.dxf.handle not in {o.dxf.handle for o in old}]
    elif kind.startswith("block:"):
        made = list(edited.blocks.get(kind[len("block:"):]))
    if kind == "copy" or kind.startswith("block:"):
        if len(made) != len(changed):
            found.append(f"{len(made)} made for {len(changed)}")
        for entity, copy in zip(changed, made):
            found += problems(entity, copy, m, keeps_lengths)
    return found


def moved(before_path, after_path, dx, dy, handles):
    before, after = ezdxf.readfile(before_path), ezdxf.readfile(after_path)
    found = []
    for layout in before.layouts:
        now = {e.dxf.handle: e for e in after.layouts.get(layout.name)}
        for entity in layout:
            handle = entity.dxf.handle
            expected = entity
            if handle in handles:
                expected = entity.copy()
                expected.translate(float(dx), float(dy), 0)
                expected.dxf.handle, expected.dxf.owner = handle, entity.dxf.owner
            if handle not in now:
                found.append(f"{handle} is gone")
            elif described(now[handle]) != described(expected):
                found.append(f"{entity.dxftype()} {handle} in {layout.name}: "
                             f"{described(now[handle])}")
    return found


def main(argv):
    if argv[1] == "--write":
        write(argv[2])
    elif argv[1] == "--dump":
        dump(argv[2])
    elif argv[1] == "--moved":
        for problem in moved(argv[2], argv[3], argv[4], argv[5], set(argv[6:])):
            print(problem)
    else:
        for problem in judge(*argv[2:6]):
            print(problem)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
