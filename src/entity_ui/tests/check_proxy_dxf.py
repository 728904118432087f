"""check_proxy_dxf.py - judges a DXF file that holds a plant entity as a proxy (saved by a host
without the entity module) against one saved with the module loaded.

Both files must pass ezdxf's strict reader with a clean audit. The proxy file's CLASSES entry
of the entity's class must name it as the other file does (DXF name, class name, application,
flags, entity flag), flagged as a proxy's class; its ACAD_PROXY_ENTITY record must give that
entry's number (500 for the first entry, and so on) in 91, 498 in 90, 70 0 (data in the
binary drawing format), a data format in 95, as many bytes in 160 as the proxy graphics after
it hold (the graphics the entity saved in the other file, which ezdxf draws), and as many bits
in 161 as the 310 data after it holds.

usage: check_proxy_dxf.py <proxy.dxf> <native.dxf> <DXFNAME>. Prints what differs and exits
1, or exits 0."""
import logging
import sys

import ezdxf
from ezdxf.lldxf.tagger import ascii_tags_loader
from ezdxf.proxygraphic import ProxyGraphic

# ezdxf warns of every mesh it decodes ("untested"): the checks below judge them.
logging.getLogger("ezdxf").setLevel(logging.ERROR)


def classes(path):
    """The CLASSES entries in file order, each a dict of its group codes."""
    entries, inside = [], False
    with open(path, encoding="utf-8") as stream:
        for tag in ascii_tags_loader(stream):
            if tag.code == 2 and tag.value == "CLASSES":
                inside = True
            elif tag.code == 0 and tag.value == "ENDSEC":
                inside = False
            elif inside and tag.code == 0 and tag.value == "CLASS":
                entries.append({})
            elif inside and entries:
                entries[-1][tag.code] = tag.value.strip()
    return entries


def main(proxy_file, native_file, dxf_name):
    problems = []
    for path in (proxy_file, native_file):
        errors = [str(error.message) for error in ezdxf.readfile(path).audit().errors]
        if errors:
            problems.append(f"{path}: audit errors {errors}")
    native = [entry for entry in classes(native_file) if entry.get(1) == dxf_name]
    proxied = classes(proxy_file)
    index = next((i for i, entry in enumerate(proxied) if entry.get(1) == dxf_name), None)
    if not native or index is None:
        problems.append(f"no CLASSES entry {dxf_name}: native {native}, proxy file {proxied}")
    else:
        for code in (1, 2, 3, 90, 281):
            if proxied[index].get(code) != native[0].get(code):
                problems.append(f"CLASSES group {code}: {proxied[index].get(code)!r}, "
                                f"native {native[0].get(code)!r}")
        if proxied[index].get(280) != "1":
            problems.append(f"CLASSES 280 (a proxy's class): {proxied[index].get(280)!r}")
    doc = ezdxf.readfile(proxy_file)
    found = doc.modelspace().query("ACAD_PROXY_ENTITY")
    if len(found) != 1:
        problems.append(f"{len(found)} ACAD_PROXY_ENTITY records")
    else:
        tags = found[0].acdb_proxy_entity
        values = {tag.code: tag.value for tag in tags if tag.code != 310}
        # The chunks after 160 are the proxy graphics, those after 161 the class's data.
        chunks, after = {160: b"", 161: b""}, None
        for tag in tags:
            if tag.code in chunks:
                after = tag.code
            elif tag.code == 310 and after is not None:
                chunks[after] += tag.value
        graphics, data = chunks[160], chunks[161]
        if values.get(160) != len(graphics):
            problems.append(f"proxy graphics of {len(graphics)} bytes, 160 says {values.get(160)!r}")
        native_entity = ezdxf.readfile(native_file).modelspace().query(dxf_name)
        native_graphics = native_entity[0].proxy_graphic if native_entity else None
        if graphics != native_graphics:
            problems.append("the proxy's graphics differ from those the entity saved")
        if not graphics or not list(ProxyGraphic(graphics, doc).virtual_entities()):
            problems.append("no proxy graphics ezdxf draws")
        wanted = {90: 498, 91: 500 + (index or 0), 70: 0}
        for code, value in wanted.items():
            if values.get(code) != value:
                problems.append(f"proxy group {code}: {values.get(code)!r}, wanted {value}")
        if not values.get(95):
            problems.append("proxy group 95 (data format) missing or 0")
        if values.get(161) != 8 * len(data) or not data:
            problems.append(f"proxy data of {len(data)} bytes, 161 says {values.get(161)!r}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
