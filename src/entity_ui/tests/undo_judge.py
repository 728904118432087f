"""undo_judge.py - judges saves of a drawing taken around U and REDO: each pair of DXF files
must hold the same drawing, object by object. Both must pass ezdxf's strict reader with a clean
audit (no error and nothing it had to fix, such as an owner handle that names no owner), and
every record (entities, objects, tables, blocks; the owner handle 330 included) must be in
both, matched by handle (a block's begin and end records by the block's name), with the same
groups, to the bit (a body's record with the date its text was first written), a block's begin
and end records with the same handles; the header variables must be the same but for those of
each save's own (its dates and identifier), the seed of new handles included: an undo gives
back the handles its operation took.

Run with /usr/bin/python3: undo_judge.py <expected> <saved> [<expected> <saved> ...]. For each
pair prints "== <saved>" and then each difference; exits 1 when any differs, 2 for a command
line that is not one or more pairs."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "platform", "host", "db", "tests"))
from compare_saves import differences, strict  # noqa: E402
from compare_saves import records as saved_records  # noqa: E402

# The header variables of each save's own.
OF_THIS_SAVE = ("$TDUPDATE", "$TDUUPDATE", "$VERSIONGUID", "$FINGERPRINTGUID", "$TDINDWG",
                "$TDUSRTIMER", "$TDCREATE", "$TDUCREATE")


def records(path):
    """The records as compare_saves.records reads them, but for the header, whose variables are
    taken one by one under the key ("HEADER", name), and a block's begin and end records, known
    by the block's name (their handles among their groups): the host gives those of a layout's
    block handles as it writes them."""
    found, block = {}, None
    for key, groups in saved_records(path).items():
        if groups[:2] == [(0, "SECTION"), (2, "HEADER")]:
            variable = None
            for code, value in groups[2:]:
                if code == 9:
                    variable = value
                    found[("HEADER", variable)] = []
                elif variable not in OF_THIS_SAVE:
                    found[("HEADER", variable)].append((code, value))
        elif key[1] in ("BLOCK", "ENDBLK"):
            if key[1] == "BLOCK":
                block = next(value for code, value in groups if code == 2)
            found[(key[0], key[1], block)] = groups
        else:
            found[key] = groups
    return {key: groups for key, groups in found.items()
            if not (key[0] == "HEADER" and key[1] in OF_THIS_SAVE)}


def compare(expected, saved):
    problems = []
    strict(expected, problems, fixes=True)
    strict(saved, problems, fixes=True)
    a, b = records(expected), records(saved)
    return problems + differences(a, b)


def main(arguments):
    if not arguments or len(arguments) % 2:
        print(f"usage: {sys.argv[0]} <expected> <saved> [<expected> <saved> ...]",
              file=sys.stderr)
        return 2
    status = 0
    for expected, saved in zip(arguments[::2], arguments[1::2]):
        print(f"== {saved}")
        for problem in compare(expected, saved):
            print(problem)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
