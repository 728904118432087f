"""Prints the attached drawings of a DXF file as ezdxf reads them:
  block <name> <flags> <path>      for every block of an attached drawing
  insert <name> <x,y,z> <degrees>  for every reference of such a block in model space
  layer <name> <flags>             for the layers named as arguments after the file."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
xrefs = set()
for block in doc.blocks:
    flags = block.block.dxf.flags
    if flags & 4:
        xrefs.add(block.name)
        print("block %s %d %s" % (block.name, flags, block.block.dxf.xref_path))
for insert in doc.modelspace().query("INSERT"):
    if insert.dxf.name in xrefs:
        at = ",".join("%g" % round(c, 9) for c in insert.dxf.insert)
        print("insert %s %s %g" % (insert.dxf.name, at, round(insert.dxf.rotation, 9)))
for name in sys.argv[2:]:
    print("layer %s %d" % (name, doc.layers.get(name).dxf.flags))
