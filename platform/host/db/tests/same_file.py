"""same_file.py - judges a drawing saved as DXF, opened and saved again: the second file must be
the first byte for byte but for what a save stamps on it.

same_file.py <first.dxf> <second.dxf>: the files, read as lines, are equal but for the values
of the header's date variables ($TDCREATE, $TDUCREATE, $TDUPDATE, $TDUUPDATE, $TDINDWG,
$TDUSRTIMER), of its $VERSIONGUID (which names each saved version, so each save gives a new
one) and the date in the header of each binary body (the third of its header's strings, in
the first line of its data). Prints "== <second.dxf>", then one line per difference (the first
ten, then how many there were); exits 1 when any differs (2, and the usage, on a wrong
command line)."""
import sys

from same_bodies import judge, without_date

STAMPS = {"$TDCREATE", "$TDUCREATE", "$TDUPDATE", "$TDUUPDATE", "$TDINDWG", "$TDUSRTIMER",
          "$VERSIONGUID"}
# The first bytes of a binary body's data, in the hexadecimal of its first line (group 310).
BODY_START = b"ACIS BinaryFile".hex().upper()
SHOWN = 10
USAGE = "usage: same_file.py <first.dxf> <second.dxf>"


def lines_of(path):
    """The file's lines without their ends, the values of what a save stamps left out."""
    with open(path, "rb") as file:
        lines = file.read().decode("latin-1").splitlines()
    variable = None
    for at in range(0, len(lines) - 1, 2):
        code, value = lines[at].strip(), lines[at + 1]
        if code == "9":
            variable = value
        elif code == "0":
            variable = None
        elif variable in STAMPS:
            lines[at + 1] = "<stamp>"
        elif code == "310" and value.startswith(BODY_START):
            lines[at + 1] = without_date(bytes.fromhex(value)).hex().upper()
    return lines


def differences(first, second):
    a, b = lines_of(first), lines_of(second)
    found = [f"line {at + 1}: {x!r} then {y!r}" for at, (x, y) in enumerate(zip(a, b)) if x != y]
    if len(a) != len(b):
        found.append(f"{len(a)} lines then {len(b)}")
    return found


def main(arguments):
    return judge(arguments, USAGE, differences, SHOWN)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
