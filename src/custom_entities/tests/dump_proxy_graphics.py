"""Prints the proxy graphics of the model-space entities of a DXF file as ezdxf's decoder draws
them: one line per entity, in the file's order, "TYPE -" for an entity without graphics, else
"TYPE FACES x y z x y z ...": the faces of the meshes drawn, then the points drawn (the
vertices of polylines and meshes, points on circles and arcs, the position of texts).

usage: dump_proxy_graphics.py <file.dxf>"""
import logging
import sys

import ezdxf
from ezdxf.proxygraphic import ProxyGraphic
from ezdxf.render import MeshBuilder

# ezdxf warns of every mesh it decodes ("untested"): the caller judges them.
logging.getLogger("ezdxf").setLevel(logging.ERROR)


def drawn(entity):
    """The faces and points of one virtual entity."""
    kind = entity.dxftype()
    if kind == "POLYLINE" and (entity.is_poly_face_mesh or entity.is_polygon_mesh):
        mesh = MeshBuilder.from_polyface(entity)
        return len(mesh.faces), list(mesh.vertices)
    if kind == "POLYLINE":
        return 0, list(entity.points())
    if kind == "CIRCLE":
        return 0, list(entity.vertices([0, 90, 180, 270]))
    if kind == "ARC":
        return 0, list(entity.vertices(entity.angles(5)))
    if kind == "TEXT":
        return 0, [entity.dxf.insert]
    return 0, []


def main(path):
    doc = ezdxf.readfile(path)
    for entity in doc.modelspace():
        if not entity.proxy_graphic:
            print(entity.dxftype(), "-")
            continue
        faces, points = 0, []
        for virtual in ProxyGraphic(entity.proxy_graphic, doc).virtual_entities():
            more_faces, more_points = drawn(virtual)
            faces += more_faces
            points += more_points
        print(entity.dxftype(), faces, " ".join("%.12g %.12g %.12g" % tuple(p) for p in points))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
