"""compare_saves.py - judges a drawing saved as DXF twice: once straight from the DXF file it
was read from (A), once after a trip through the host's binary drawing file (B). Both must
pass ezdxf's strict reader with a clean audit and give every entity record a handle, and B
must hold every record of A with the same groups, record by record (matched by handle, in
file order for records without one).

The entity records of the file read (when it is ASCII DXF) keep their handles in A: each
handle an entity record there had (a VERTEX's, a SEQEND's, a BLOCK's and an ENDBLK's too) is
that of a record of the same type in A.

Run with /usr/bin/python3: compare_saves.py <read> <A> <B> [<read> <A> <B> ...]. For each
triple prints "== <B>" and then each difference; exits 1 when any differs. A command line
that is not one or more triples is refused with the usage and exit status 2."""
import sys

import ezdxf
from ezdxf.lldxf.tagger import ascii_tags_loader

# The header variables of each save's own: its dates and identifier (one group each).
OF_THIS_SAVE = ("$TDUPDATE", "$TDUUPDATE", "$VERSIONGUID")
# The records of the file's structure, no entities.
MARKERS = ("SECTION", "ENDSEC", "EOF")


def records(path):
    """The records of the file as {key: [(code, value), ...]}, key being the section and the
    record's handle (5, or 105 in DIMSTYLE records), or its place among the records of the
    section without one."""
    found = {}
    section, record, unnamed = None, None, 0
    with open(path, encoding="utf-8", errors="surrogateescape") as stream:
        tags = list(ascii_tags_loader(stream))
    current = []

    def close():
        nonlocal unnamed
        if not current:
            return
        handle = next((value for code, value in current if code in (5, 105)), None)
        if handle is None:
            unnamed += 1
            handle = f"#{unnamed}"
        found[(section, current[0][1], handle)] = list(current)

    skip = 0
    for tag in tags:
        code, value = tag.code, tag.value
        # The header variables that say which save a file is differ from save to save.
        if skip:
            skip -= 1
            continue
        if section == "HEADER" and code == 9 and value.strip() in OF_THIS_SAVE:
            skip = 1
            continue
        if code == 0:
            close()
            current = []
            if value == "SECTION":
                section = None
        if code == 2 and current and current[0][1] == "SECTION" and section is None:
            section = value
        current.append((code, value.strip() if isinstance(value, str) else value))
    close()
    return found


def strict(path, problems, fixes=False):
    """Notes a file ezdxf's strict reader refuses, and its audit's errors (and, with fixes true,
    what the audit had to fix, such as an owner handle that names no owner)."""
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # the strict reader refuses the file
        problems.append(f"{path}: ezdxf refuses it: {error}")
        return
    auditor = doc.audit()
    errors = [str(error.message) for error in
              list(auditor.errors) + (list(auditor.fixes) if fixes else [])]
    if errors:
        problems.append(f"{path}: audit errors {errors}")


def unhandled(path, found):
    """The entity records of the file without a handle: every entity of a file of release 13
    or later has one, the VERTEX, ATTRIB and SEQEND records too."""
    return [f"{path}: {key[1]} without a handle" for key in found
            if key[0] in ("ENTITIES", "BLOCKS") and key[2].startswith("#")
            and key[1] not in MARKERS]


def differences(a, b):
    """What differs between two files' records (as records gives them): each record of a
    missing from b or holding other groups there, and each record b adds."""
    problems = []
    for key, groups in a.items():
        if key not in b:
            problems.append(f"{key}: missing")
        elif b[key] != groups:
            lost = [g for g in groups if g not in b[key]]
            added = [g for g in b[key] if g not in groups]
            problems.append(f"{key}: lost {lost[:6]} added {added[:6]}")
    for key in b:
        if key not in a:
            problems.append(f"{key}: added")
    return problems


def compare(first, second):
    problems = []
    strict(first, problems)
    strict(second, problems)
    a, b = records(first), records(second)
    return problems + unhandled(first, a) + unhandled(second, b) + differences(a, b)


def handles_kept(original, saved):
    """The entity records of the original whose handle no record of their type has in the
    saved file."""
    with open(original, "rb") as stream:
        if stream.read(22).startswith(b"AutoCAD Binary DXF"):
            return []
    saved_records = {(key[1], key[2]) for key in records(saved)}
    return [f"{original}: {key[1]} {key[2]} not saved under its handle"
            for key in records(original)
            if key[0] in ("ENTITIES", "BLOCKS") and not key[2].startswith("#")
            and key[1] not in MARKERS
            and (key[1], key[2]) not in saved_records]


TRIPLE = 3  # the file read, save A, save B


def main(arguments):
    if not arguments or len(arguments) % TRIPLE:
        print(f"usage: {sys.argv[0]} <read> <A> <B> [<read> <A> <B> ...]", file=sys.stderr)
        return 2
    status = 0
    for original, first, second in zip(arguments[::TRIPLE], arguments[1::TRIPLE], arguments[2::TRIPLE]):
        print(f"== {second}")
        for problem in compare(first, second) + handles_kept(original, first):
            print(problem)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
