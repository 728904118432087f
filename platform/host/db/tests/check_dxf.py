"""check_dxf.py - reads a DXF written by the host with ezdxf and checks that ezdxf finds the
drawing the database file tests build (test_db_files.cpp): header, layers, entities with
their group codes and extended data, the custom entity and its CLASSES entry, the block,
the group and the dictionary with its xrecord. ezdxf's reader must report no fault while
loading it, and its audit no errors.

Run with /usr/bin/python3 (Debian's ezdxf): check_dxf.py drawing.dxf [rewritten.dxf]. Prints
what differs and exits 1, or exits 0; with a second name ezdxf also saves the drawing there,
for the host to read back what another program wrote."""
import sys

import dxf_judge
import ezdxf

problems = []


def expect(what, found, wanted):
    if found != wanted:
        problems.append(f"{what}: found {found!r}, wanted {wanted!r}")


doc, faults = dxf_judge.strict_read(sys.argv[1])
expect("faults loading and audit errors", faults, [])

expect("$ACADVER", doc.header["$ACADVER"], "AC1027")
expect("$LTSCALE", doc.header["$LTSCALE"], 2.5)
expect("$INSBASE", tuple(doc.header["$INSBASE"]), (1.0, 2.0, 3.0))
expect("$CLAYER", doc.header["$CLAYER"], "Pipes")
expect("$LUNITS", doc.header["$LUNITS"], 4)

# ezdxf adds the layer "Defpoints" of its own.
expect("layers", sorted(layer.dxf.name for layer in doc.layers if layer.dxf.name != "Defpoints"),
       ["0", "Hidden \u00fc", "Pipes"])
expect("Pipes colour", doc.layers.get("Pipes").color, 3)
expect("Hidden frozen", doc.layers.get("Hidden \u00fc").is_frozen(), True)
expect("Hidden true colour", doc.layers.get("Hidden \u00fc").rgb, (10, 20, 30))
expect("Dashed", doc.linetypes.get("Dashed").dxf.description, "- - -")
expect("Dashed pattern",
       [tag.value for tag in doc.linetypes.get("Dashed").pattern_tags.tags if tag.code == 49],
       [0.5, -0.25])
expect("application", "OV_PLANT" in doc.appids, True)
expect("UCS origin", tuple(doc.ucs.get("Side").dxf.origin), (1.0, 2.0, 3.0))

msp = doc.modelspace()
lines = msp.query("LINE")
expect("model-space lines", len(lines), 2)
first = [line for line in lines if line.dxf.layer == "Pipes" and line.dxf.start == (0, 0, 0)]
expect("line on Pipes", len(first), 1)
second = [line for line in lines if line.dxf.color == 1]
expect("red line", len(second), 1)
if first and second:
    first, second = first[0], second[0]
    expect("end", tuple(first.dxf.end), (10.0, 5.0, 0.0))
    expect("thickness", second.dxf.thickness, 0.5)
    expect(
        "extended data",
        [(tag.code, tuple(tag.value) if tag.code == 1010 else tag.value)
         for tag in first.get_xdata("OV_PLANT")],
        [(1000, 'pipe \u00bc" line'), (1002, "{"), (1070, 7), (1071, 123456), (1040, 2.5),
         (1010, (1.0, 2.0, 3.0)), (1041, 0.125), (1002, "}")],
    )
    group = doc.groups.get("PIPING")
    # ezdxf 0.18 keeps a group's members in no particular order.
    expect("group members", sorted(entity.dxf.handle for entity in group),
           sorted([first.dxf.handle, second.dxf.handle]))
    expect("group description", group.dxf.description, "main piping")

posts = msp.query("OVTESTPOST")
expect("custom entities", len(posts), 1)
if posts:
    tags = {tag.code: tag.value for tag in posts[0].xtags.get_subclass("OvTestPost")}
    expect("post base", tuple(tags[10]), (4.0, 10.0, -4.0))
    expect("post height", tags[40], 4 / 3)
    expect("post count", tags[70], 28)
    expect("post label", tags[1], "even post \u00e9")
    expect("post layer", posts[0].xtags.get_subclass("AcDbEntity").get_first_value(8), "Pipes")
classes = [(c.dxf.name, c.dxf.cpp_class_name, c.dxf.app_name, c.dxf.instance_count)
           for c in doc.classes if c.dxf.name == "OVTESTPOST"]
expect("class entry", classes, [("OVTESTPOST", "OvTestPost", "OvTestApp", 1)])

valve = doc.blocks.get("Valve")
expect("block origin", tuple(valve.block.dxf.base_point), (0.0, 0.0, 1.0))
expect("block entities", [entity.dxftype() for entity in valve], ["LINE"])

data = doc.rootdict.get("OV_DATA")
settings = data.get("settings") if data is not None else None
expect("xrecord", settings is not None and settings.dxftype(), "XRECORD")
if settings is not None and first:
    expect(
        "xrecord tags",
        [(tag.code, tuple(tag.value) if tag.code == 10 else tag.value) for tag in settings.tags],
        [(1, "text^Jwith a break"), (40, 3.25), (70, 12), (10, (4.0, 5.0, 6.0)), (90, 70000),
         (340, first.dxf.handle)],
    )
    expect("xrecord extended data", [tag.value for tag in settings.get_xdata("OV_PLANT")],
           ["on an xrecord"])

if len(sys.argv) > 2:
    doc.saveas(sys.argv[2])

for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
