"""make_xref_drawings.py <folder> <drawing>[=<path>,...] ...: writes each drawing named (a DXF
file, its name relative to the folder; folders made as needed): one line, and an external
reference of each path given, as spelt, inserted at its own place. A path starting with "~" is
laid over (an overlay) rather than attached. A reference's block is named by the path's file
name without its extension."""
import os
import sys

import ezdxf


def write(folder, spec):
    name, _, paths = spec.partition("=")
    doc = ezdxf.new()
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 0))
    for place, path in enumerate(p for p in paths.split(",") if p):
        overlay = path.startswith("~")
        path = path.lstrip("~")
        block = os.path.splitext(os.path.basename(path.replace("\\", "/")))[0]
        if block not in doc.blocks:
            doc.add_xref_def(path, block, flags=28 if overlay else 20)
        msp.add_blockref(block, (0, 2 * place + 2))
    target = os.path.join(folder, name)
    os.makedirs(os.path.dirname(target) or ".", exist_ok=True)
    doc.saveas(target)


def main():
    folder = sys.argv[1]
    for spec in sys.argv[2:]:
        write(folder, spec)


if __name__ == "__main__":
    main()
