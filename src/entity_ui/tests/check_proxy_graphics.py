"""check_proxy_graphics.py - judges the proxy graphics of DXF files as ezdxf decodes them.

usage: check_proxy_graphics.py same <first.dxf> <second.dxf>
         every plant entity (OV_ records) and proxy of the first file's model space carries
         graphics that ezdxf draws, and the entity of the same handle in the second file
         carries the same bytes;
       check_proxy_graphics.py within <first.dxf> <second.dxf>
         as same, but the same bytes are those of any entity of the second file (of a block
         too: a bound reference's, whose handles are new);
       check_proxy_graphics.py none <file.dxf>
         no model-space entity carries graphics.
Prints what differs and exits 1, or exits 0."""
import logging
import sys

import ezdxf
from ezdxf.proxygraphic import ProxyGraphic

# ezdxf warns of every mesh it decodes ("untested"): the checks judge them.
logging.getLogger("ezdxf").setLevel(logging.ERROR)


def graphics(path):
    """The proxy graphics of the model space's plant entities and proxies by handle (None for
    none), and the drawing."""
    doc = ezdxf.readfile(path)
    return {e.dxf.handle: e.proxy_graphic for e in doc.modelspace()
            if e.dxftype().startswith("OV_") or e.dxftype() == "ACAD_PROXY_ENTITY"}, doc


def main(mode, *paths):
    problems = []
    first, doc = graphics(paths[0])
    if mode == "none":
        problems += [f"{handle}: {len(data)} bytes of graphics"
                     for handle, data in first.items() if data]
    else:
        second, other = graphics(paths[1])
        anywhere = {e.proxy_graphic for e in other.entitydb.values()
                    if getattr(e, "proxy_graphic", None)}
        if not first:
            problems.append("no entities")
        for handle, data in first.items():
            if not data or not list(ProxyGraphic(data, doc).virtual_entities()):
                problems.append(f"{handle}: no graphics ezdxf draws")
            elif mode == "within" and data not in anywhere:
                problems.append(f"{handle}: the graphics are not in {paths[1]}")
            elif mode == "same" and second.get(handle) != data:
                problems.append(f"{handle}: the graphics differ in {paths[1]}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
