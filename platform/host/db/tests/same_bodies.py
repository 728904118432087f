"""same_bodies.py - judges a drawing saved as DXF, opened and saved again: the bodies of its
3D solids, regions and bodies must come back the same.

same_bodies.py [--near <handle>,...] [--apart <handle>,...] <first.dxf> <second.dxf>: every 3DSOLID, REGION and BODY
of the first file (in any layout or block), by its handle, has one of the same type and
handle in the second, and the second no other; each with the same identifier (group 2) and
body data (the binary form as ezdxf reads it, the text form else) equal byte for byte but the
date the binary form's header gives (its third string). The bodies of the handles given with
--near need only hold the same records (as ezdxf's reader of the binary form parses them),
their values equal but for numbers that differ in their last bits (1e-12 of their size);
those given with --apart need only be there in both.
Prints "== <second.dxf>", then one line per difference; exits 1 when any differs (2, and the
usage, on a wrong command line)."""
import sys

import ezdxf
from ezdxf.acis import sab

KINDS = {"3DSOLID", "REGION", "BODY"}
# The binary form's header before its strings: its signature and four integers.
BEFORE_STRINGS = 15 + 4 * 4
# The header's strings: product, format and date; each a tag, a length byte and the bytes.
DATE = 2
# How far two numbers of a body given with --near may be apart, for their size (at least 1).
LAST_BITS = 1e-12
USAGE = ("usage: same_bodies.py [--near <handle>,...] [--apart <handle>,...] <first.dxf> "
         "<second.dxf>")


def without_date(data):
    """The binary body data with its header's date left out (text data as it is)."""
    if isinstance(data, str):
        return data
    at = BEFORE_STRINGS
    for string in range(DATE + 1):
        if at + 2 > len(data):
            return data
        end = at + 2 + data[at + 1]
        if string == DATE:
            return data[:at] + data[end:]
        at = end
    return data


def bodies(path):
    """{handle: (type, identifier, body data without its date, body data)} of the file's 3D
    solids, regions and bodies."""
    found = {}
    doc = ezdxf.readfile(path)
    for layout in [doc.modelspace(), *doc.layouts_and_blocks()]:
        for entity in layout:
            if entity.dxftype() in KINDS:
                data = entity.sab if entity.has_binary_data else "\n".join(entity.sat)
                found[entity.dxf.handle] = (entity.dxftype(), entity.dxf.get("uid"),
                                            without_date(data), data)
    return found


def near(x, y):
    """True when two numbers differ in their last bits only."""
    return abs(x - y) <= LAST_BITS * max(1.0, abs(x), abs(y))


def same_value(x, y, place_x, place_y):
    """True when two values of records are the same: pointers to records of the same place,
    numbers (alone or in tuples) near, anything else equal."""
    if isinstance(x, sab.SabEntity) or isinstance(y, sab.SabEntity):
        return place_x.get(id(x)) == place_y.get(id(y))
    if isinstance(x, float) and isinstance(y, float):
        return near(x, y)
    if isinstance(x, tuple) and isinstance(y, tuple) and len(x) == len(y):
        return all(same_value(u, v, place_x, place_y) for u, v in zip(x, y))
    return x == y


def same_records(x, y):
    """True when two binary bodies hold the same records, their numbers near."""
    if isinstance(x, str) or isinstance(y, str):
        return x == y
    first, second = sab.parse_sab(x).entities, sab.parse_sab(y).entities
    place_x = {id(record): at for at, record in enumerate(first)}
    place_y = {id(record): at for at, record in enumerate(second)}
    return len(first) == len(second) and all(
        a.name == b.name and len(a.data) == len(b.data) and all(
            s.tag == t.tag and same_value(s.value, t.value, place_x, place_y)
            for s, t in zip(a.data, b.data))
        for a, b in zip(first[1:], second[1:]))


def differences(first, second, nearly, apart):
    a, b = bodies(first), bodies(second)
    found = []
    for handle, (kind, uid, data, whole) in a.items():
        if handle not in b:
            found.append(f"{kind} {handle}: not in the second file")
            continue
        other_kind, other_uid, other_data, other_whole = b[handle]
        if other_kind != kind:
            found.append(f"{kind} {handle}: a {other_kind} in the second file")
        if handle in apart:
            continue
        if handle in nearly:
            if not same_records(whole, other_whole):
                found.append(f"{kind} {handle}: other body records")
            continue
        if other_uid != uid:
            found.append(f"{kind} {handle}: identifier {uid} then {other_uid}")
        if other_data != data:
            found.append(f"{kind} {handle}: other body data ({len(data)} then "
                         f"{len(other_data)} bytes)")
    for handle, (kind, *_) in b.items():
        if handle not in a:
            found.append(f"{kind} {handle}: only in the second file")
    return found


def main(arguments):
    given = {"--near": set(), "--apart": set()}
    while len(arguments) > 2 and arguments[0] in given:
        given[arguments[0]] = set(arguments[1].split(","))
        arguments = arguments[2:]
    if len(arguments) != 2:
        print(USAGE, file=sys.stderr)
        return 2
    print(f"== {arguments[1]}")
    found = differences(*arguments, given["--near"], given["--apart"])
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
