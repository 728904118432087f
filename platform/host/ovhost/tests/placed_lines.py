"""Reads the DXF file named on the command line with ezdxf (strictly, then audits it) and
prints, for each block reference of model space, its z scale as filed and the world ends of
the lines its block places there (rounded): "z=0.0 (8.0, 9.0, 0.0)-(10.0, 9.0, 0.0)". Exits 1
when the audit finds errors."""
import sys

import ezdxf


def rounded(point):
    return tuple(round(c, 6) + 0.0 for c in point)


def main(path):
    doc = ezdxf.readfile(path)
    for reference in doc.modelspace().query("INSERT"):
        lines = [
            f"{rounded(line.dxf.start)}-{rounded(line.dxf.end)}"
            for line in reference.virtual_entities()
            if line.dxftype() == "LINE"
        ]
        print(f"z={reference.dxf.zscale}", " ".join(lines))
    return 1 if doc.audit().has_errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
