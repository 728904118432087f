"""dxf_corpus.py - DXF files as another program writes them, and the judge of what the host
made of them.

dxf_corpus.py --write <folder>: writes one drawing with ezdxf in every DXF version ezdxf
writes (R12 to R2018) and as binary DXF, each named after its version, and locked.dxf: the
drawing of release 2018 with a polygon mesh added and every layer locked, so that every
entity, in a block or a layout, lies on a locked layer; prints the names.
dxf_corpus.py --compare <original> <saved> ...: reads each pair with ezdxf and prints the
differences (entity types per layout and block, faults ezdxf's reader reports loading the
saved file, audit errors of it, the body data of 3D solids, regions and bodies, blocks saved
that the original has none of), as dxf_judge.py tells."""
import os
import sys

import dxf_judge
import ezdxf
import roundtrip_judge
from ezdxf.acis import api as acis
from ezdxf.math import Vec3
from ezdxf.render import MeshBuilder, forms

VERSIONS = ["R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]


def fill(doc):
    r12 = doc.dxfversion <= "AC1009"
    doc.layers.add("Pipes", color=3)
    doc.styles.add("Narrow", font="arial.ttf")
    doc.linetypes.add("PLAIN", pattern=[0.75, 0.5, -0.25], description="Plain __ __")
    if not r12:
        doc.linetypes.add("GAS", description="Gas line ---GAS---", length=0.95,
                          pattern='A,.5,-.2,["GAS",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.25')
    block = doc.blocks.new("TAG")
    block.add_line((0, 0), (1, 0))
    block.add_attdef("NUMBER", (0, 1), dxfattribs={"height": 0.5})
    msp = doc.modelspace()
    line = msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "Pipes"})
    if not r12:
        line.dxf.lineweight = 50
        line.dxf.true_color = ezdxf.rgb2int((10, 20, 30))
        if doc.dxfversion >= "AC1018":
            line.transparency = 0.5
    msp.add_circle((1, 2), 3)
    msp.add_arc((0, 0), 2, 10, 80)
    msp.add_point((4, 4))
    msp.add_text("label", dxfattribs={"style": "Narrow", "height": 1.5})
    msp.add_polyline2d([(0, 0, 0, 0, 0.5), (5, 0, 0, 0, 0), (5, 5)], format="xyseb")
    msp.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)])
    mesh = msp.add_polyface()
    mesh.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)])
    msp.add_solid([(0, 0), (1, 0), (0, 1)])
    msp.add_trace([(2, 0), (3, 0), (2, 1)])
    ref = msp.add_blockref("TAG", (5, 5))
    ref.add_auto_attribs({"NUMBER": "P-101"})
    msp.add_blockref("TAG", (20, 20)).grid(size=(2, 3), spacing=(4, 4))
    dim = msp.add_linear_dim(base=(0, -3), p1=(0, 0), p2=(10, 0))
    dim.render()
    # Paper space: ezdxf flags its entities (67 1); before release 13 they have no owner.
    paper = doc.layout("Layout1")
    paper.add_line((0, 0), (10, 0))
    paper.add_polyline2d([(0, 0), (5, 0), (5, 5)])
    if not r12:
        paper.add_viewport(center=(50, 100), size=(90, 90), view_center_point=(2.5, 0),
                           view_height=10)
    if r12:
        return
    if doc.dxfversion >= "AC1027":
        # A cube whose body data stands in the ACDSDATA section, under the solid's handle.
        acis.export_dxf(msp.add_3dsolid(), [acis.body_from_mesh(forms.cube())])
    else:
        # A cube, a rectangle and a prism whose bodies the records give as text.
        acis.export_dxf(msp.add_3dsolid(), [acis.body_from_mesh(forms.cube())])
        rectangle = MeshBuilder()
        rectangle.add_face([(0, 0, 0), (2, 0, 0), (2, 1, 0), (0, 1, 0)])
        acis.export_dxf(msp.add_region(), [acis.body_from_mesh(rectangle)])
        acis.export_dxf(msp.add_body(), [acis.body_from_mesh(forms.cylinder(count=6))])
    msp.add_lwpolyline([(0, 0, 0, 0, 1), (4, 0, 0, 0, 0), (4, 4)], format="xyseb")
    msp.add_mtext("two\\Plines")
    msp.add_xline((0, 0), (1, 1))
    msp.add_ray((0, 0), (1, 0))
    msp.add_ellipse((0, 0), major_axis=(3, 0), ratio=0.5)
    msp.add_spline([(0, 0), (1, 2), (3, 1), (4, 4)])
    msp.add_leader([(0, 0), (2, 2), (4, 2)])
    hatch = msp.add_hatch(color=2)
    hatch.paths.add_polyline_path([(0, 0, 0.5), (4, 0, 0), (4, 4, 0)], is_closed=True)


def write(folder):
    for version in VERSIONS:
        doc = ezdxf.new(version)
        fill(doc)
        path = os.path.join(folder, f"{version}.dxf")
        doc.saveas(path)
        print(path)
    doc = ezdxf.new("R2018")
    fill(doc)
    path = os.path.join(folder, "R2018-binary.dxf")
    doc.saveas(path, fmt="bin")
    print(path)
    write_locked(os.path.join(folder, "locked.dxf"))


def write_locked(path):
    """The release-2018 drawing with a polygon mesh, every layer locked."""
    doc = ezdxf.new("R2018")
    fill(doc)
    mesh = doc.modelspace().add_polymesh((2, 3))
    for m in range(2):
        for n in range(3):
            mesh.set_mesh_vertex((m, n), (m, n, m * n))
    doc.layers.add("VIEWPORTS")  # ezdxf puts a viewport there without a layer record
    for layer in doc.layers:
        layer.lock()
    doc.saveas(path)
    print(path)


def kinds(doc):
    found = {}
    for layout in doc.layouts:
        for entity in layout:
            key = f"{layout.name}:{entity.dxftype()}"
            found[key] = found.get(key, 0) + 1
            if entity.dxftype() == "INSERT":
                for attrib in entity.attribs:
                    key = f"{layout.name}:ATTRIB {attrib.dxf.tag}={attrib.dxf.text}"
                    found[key] = found.get(key, 0) + 1
    for block in doc.blocks:
        if not block.is_any_layout:
            for entity in block:
                key = f"{block.name}:{entity.dxftype()}"
                found[key] = found.get(key, 0) + 1
    return found


def blocks(doc):
    """The names of the blocks that are no layout's, in small letters."""
    return {block.name.lower() for block in doc.blocks if not block.is_any_layout}


def compare(original, saved, _drawing):
    problems = []
    before = ezdxf.readfile(original)
    after, faults = dxf_judge.strict_read(saved)
    problems += faults
    wanted, found = kinds(before), kinds(after)
    for key in sorted(set(wanted) | set(found)):
        if wanted.get(key, 0) != found.get(key, 0):
            problems.append(f"{key}: {found.get(key, 0)} saved, {wanted.get(key, 0)} read")
    # A release 12 drawing's blocks $Model_Space and $Paper_Space are its layouts.
    for name in sorted(blocks(after) - blocks(before)):
        problems.append(f"block {name} saved, no block read")
    problems += roundtrip_judge.bodies(before, after)
    for text in after.modelspace().query("TEXT"):
        if text.dxf.style != "Narrow":
            problems.append(f"text style {text.dxf.style}")
    for line in after.modelspace().query("LINE"):
        if after.dxfversion > "AC1009" and before.dxfversion > "AC1009" and line.dxf.lineweight != 50:
            problems.append(f"line weight {line.dxf.lineweight}")
    for hatch in after.modelspace().query("HATCH"):
        if not hatch.dxf.solid_fill:
            problems.append("hatch not solid")
        # The polyline loop's first side bulges 0.5 from (0, 0) to (4, 0): an arc about
        # (2, 1.5) of radius 2.5 through (2, -1).
        arcs = [edge for path in hatch.paths if hasattr(path, "edges") for edge in path.edges
                if edge.type == ezdxf.entities.boundary_paths.EdgeType.ARC]
        if not any(abs(arc.radius - 2.5) < 1e-9 and Vec3(arc.center).isclose((2, 1.5, 0))
                   for arc in arcs) and not any(hasattr(path, "vertices") for path in hatch.paths):
            problems.append("hatch loop without its bulge arc")
    return problems


if __name__ == "__main__":
    sys.exit(dxf_judge.main(write, compare))
