"""compare_saves.py - judges a drawing saved as DXF twice: once straight from the DXF file it
was read from (A), once after a trip through the host's binary drawing file (B). Both must
pass ezdxf's strict reader with a clean audit, and B must hold every record of A with the
same groups, record by record (matched by handle, in file order for records without one).

Run with /usr/bin/python3: compare_saves.py <A> <B> [<A> <B> ...]. For each pair prints
"== <B>" and then each difference; exits 1 when any pair differs."""
import sys

import ezdxf
from ezdxf.lldxf.tagger import ascii_tags_loader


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

    for tag in tags:
        code, value = tag.code, tag.value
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


def strict(path, problems):
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # the strict reader refuses the file
        problems.append(f"{path}: ezdxf refuses it: {error}")
        return
    errors = [str(error.message) for error in doc.audit().errors]
    if errors:
        problems.append(f"{path}: audit errors {errors}")


def compare(first, second):
    problems = []
    strict(first, problems)
    strict(second, problems)
    a, b = records(first), records(second)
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


def main(arguments):
    status = 0
    for first, second in zip(arguments[::2], arguments[1::2]):
        print(f"== {second}")
        for problem in compare(first, second):
            print(problem)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
