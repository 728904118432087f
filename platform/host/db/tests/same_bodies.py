"""same_bodies.py - judges a drawing saved as DXF, opened and saved again: the bodies of its
3D solids, regions and bodies must come back the same.

same_bodies.py <first.dxf> <second.dxf>: every 3DSOLID, REGION and BODY of the first file
(in any layout or block), by its handle, has one of the same type and handle in the second,
and the second no other; each with the same identifier (group 2) and body data (the binary
form as ezdxf reads it, the text form else) equal byte for byte but the date the binary
form's header gives (its third string). Prints "== <second.dxf>", then one line per
difference; exits 1 when any differs (2, and the usage, on a wrong command line)."""
import sys

import ezdxf

KINDS = {"3DSOLID", "REGION", "BODY"}
# The binary form's header before its strings: its signature and four integers.
BEFORE_STRINGS = 15 + 4 * 4
# The header's strings: product, format and date; each a tag, a length byte and the bytes.
DATE = 2
USAGE = "usage: same_bodies.py <first.dxf> <second.dxf>"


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
    """{handle: (type, identifier, body data without its date)} of the file's 3D solids,
    regions and bodies."""
    found = {}
    doc = ezdxf.readfile(path)
    for layout in [doc.modelspace(), *doc.layouts_and_blocks()]:
        for entity in layout:
            if entity.dxftype() in KINDS:
                data = entity.sab if entity.has_binary_data else "\n".join(entity.sat)
                found[entity.dxf.handle] = (entity.dxftype(), entity.dxf.get("uid"),
                                            without_date(data))
    return found


def differences(first, second):
    a, b = bodies(first), bodies(second)
    found = []
    for handle, (kind, uid, data) in a.items():
        if handle not in b:
            found.append(f"{kind} {handle}: not in the second file")
            continue
        other_kind, other_uid, other_data = b[handle]
        if other_kind != kind:
            found.append(f"{kind} {handle}: a {other_kind} in the second file")
        if other_uid != uid:
            found.append(f"{kind} {handle}: identifier {uid} then {other_uid}")
        if other_data != data:
            found.append(f"{kind} {handle}: other body data ({len(data)} then "
                         f"{len(other_data)} bytes)")
    for handle, (kind, *_) in b.items():
        if handle not in a:
            found.append(f"{kind} {handle}: only in the second file")
    return found


def judge(arguments, usage, differences_of, shown=None):
    """Judges the two files of the command line by differences_of: prints "== <second>" and
    the differences (the first shown of them, then how many there were, when shown is given);
    answers the exit status: 0 for none, 1 for any, 2 after the usage on a wrong command
    line."""
    if len(arguments) != 2:
        print(usage, file=sys.stderr)
        return 2
    print(f"== {arguments[1]}")
    found = differences_of(*arguments)
    for line in found[:shown]:
        print(line)
    if shown is not None and len(found) > shown:
        print(f"{len(found)} differences in all")
    return 1 if found else 0


def main(arguments):
    return judge(arguments, USAGE, differences)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
