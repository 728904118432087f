"""dxf_judge.py - the command line the DXF judges of this folder share, so that one run of
Python (and one import of ezdxf) judges every file a test saved.

<script> --write <folder>: writes the script's files into the folder.
<script> --compare <original> <saved> [--compare-drawing <original> <saved>] ...: judges
each pair in turn (--compare-drawing: the file was saved through the host's drawing file);
for each prints a line "== <saved>", then one line per difference found (an error that
stopped the judging of that pair is one), and exits 1 when any pair differs, else 0.
Any other command line is refused with the usage on standard error and exit status 2."""
import logging
import sys
import traceback

import ezdxf

PAIR = 3  # a mode, the original and the saved file
MODES = ("--compare", "--compare-drawing")
USAGE = ("usage: {0} --write <folder>\n"
         "       {0} --compare|--compare-drawing <original> <saved> ...")


class _Faults(logging.Handler):
    """Collects what ezdxf's reader reports while it loads (warnings and above)."""

    def __init__(self):
        super().__init__(logging.WARNING)
        self.messages = []

    def emit(self, record):
        self.messages.append(record.getMessage())


def strict_read(path, fixes=False):
    """Reads a file the host saved as a strict reader must: with ezdxf's reader (not the
    recovering one), and answers the drawing and a line for each fault that reader mended or
    passed over while loading ("load: <message>") and each error its audit found ("audit:
    <message>"), with fixes each fault its audit mended too ("audit fixed: <message>"; fixes
    may name the codes of the faults to tell, ezdxf.audit.AuditError); a file it refuses
    raises."""
    logger = logging.getLogger("ezdxf")
    faults = _Faults()
    logger.addHandler(faults)
    try:
        doc = ezdxf.readfile(path)
    finally:
        logger.removeHandler(faults)
    problems = [f"load: {message}" for message in faults.messages]
    auditor = doc.audit()
    problems += [f"audit: {error.message}" for error in auditor.errors]
    if fixes:
        problems += [f"audit fixed: {fix.message}" for fix in auditor.fixes
                     if fixes is True or fix.code in fixes]
    return doc, problems


def main(write, compare):
    """Runs the command line: write(folder), or compare(original, saved, drawing), which
    answers the differences found as a list of lines."""
    arguments = sys.argv[1:]
    if len(arguments) == 2 and arguments[0] == "--write":
        write(arguments[1])
        return 0
    if not arguments or len(arguments) % PAIR or any(
            mode not in MODES for mode in arguments[::PAIR]):
        print(USAGE.format(sys.argv[0]), file=sys.stderr)
        return 2
    differ = False
    for at in range(0, len(arguments), PAIR):
        mode, original, saved = arguments[at:at + PAIR]
        print(f"== {saved}")
        try:
            problems = compare(original, saved, mode == "--compare-drawing")
        except Exception:  # a file ezdxf cannot read is a difference of that pair only
            problems = [traceback.format_exc()]
        for problem in problems:
            print(problem)
        differ = differ or bool(problems)
    return 1 if differ else 0
