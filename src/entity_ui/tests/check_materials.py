"""Prints the materials of a DXF file as ezdxf reads them, one a line in name order:
"name diffuse-factor opacity" (ByBlock and ByLayer left out)."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
for material in sorted(doc.objects.query("MATERIAL"), key=lambda m: m.dxf.name):
    if material.dxf.name not in ("ByBlock", "ByLayer"):
        print("%s %g %g" % (material.dxf.name, material.dxf.diffuse_color_factor,
                            material.dxf.opacity))
