"""Prints the record of attached drawings of a DXF file as ezdxf reads it:
  path <key> <file name of the path> <flag word>   for every entry of OV_XREFPATHS
  group <name> <path key>                           for every entry of OV_XREFGROUPS
A dictionary that is missing prints nothing."""
import ntpath
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
for name, kind in (("OV_XREFPATHS", "path"), ("OV_XREFGROUPS", "group")):
    dictionary = doc.rootdict.get(name)
    if dictionary is None:
        continue
    for key, record in dictionary.items():
        tags = {tag.code: tag.value for tag in record.tags}
        if kind == "path":
            print("path %s %s %s" % (key, ntpath.basename(tags[1]), tags.get(70, "-")))
        else:
            print("group %s %s" % (key, tags[1]))
