"""ezdxf_shell_data.py - what ezdxf's proxy graphics decoder reads of the shells in a file of
proxy graphics bytes: for each shell, one line per array of its edge and face data,
"<shell> <edges|faces> <array> <values...>" (normals as x,y,z), and a line
"<shell> polyface colors <values...>" with the colours ezdxf gives the faces of the polyface
mesh it makes of the shell. Usage: ezdxf_shell_data.py <bytes file>"""
import sys

import ezdxf
from ezdxf import proxygraphic


def main(path):
    with open(path, "rb") as file:
        data = file.read()
    found = []
    decode_traits = proxygraphic.read_mesh_traits

    def recording(*args, **kwargs):
        traits = decode_traits(*args, **kwargs)
        found.append(traits)
        return traits

    # ezdxf's own shell reader calls it with the counts it takes from the face list.
    proxygraphic.read_mesh_traits = recording
    doc = ezdxf.new()
    entities = list(proxygraphic.ProxyGraphic(data, doc).virtual_entities())
    for shell, traits in enumerate(found):
        for part in ("edges", "faces"):
            for name, values in traits.get(part, {}).items():
                if name == "normals":
                    values = [f"{v.x:g},{v.y:g},{v.z:g}" for v in values]
                print(shell, part, name, *values)
    meshes = [entity for entity in entities if entity.dxftype() == "POLYLINE"]
    for shell, mesh in enumerate(meshes):
        colors = [v.dxf.color for v in mesh.vertices if v.is_face_record]
        print(shell, "polyface colors", *colors)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
