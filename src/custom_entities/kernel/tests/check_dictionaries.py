"""Reads a DXF file written by the entity module's tests with ezdxf and checks the two
dictionaries of its named-objects dictionary: the draw mode of viewport M2_00 and the break
entry of the pipe whose handle is given, under the key of the drawing "Line 2.dwg".

usage: check_dictionaries.py <file.dxf> <pipe handle> <draw mode>
Prints what differs and exits 1; exits 0 when all is as expected."""
import sys

import ezdxf


def entries(root, name):
    dictionary = root[name]
    return {key: [(tag.code, tag.value) for tag in dictionary[key].tags]
            for key in dictionary.keys()}


def main():
    path, handle, mode = sys.argv[1], sys.argv[2], int(sys.argv[3])
    root = ezdxf.readfile(path).rootdict
    found = {
        "OV_VIEWPORTDRAWMODE": entries(root, "OV_VIEWPORTDRAWMODE"),
        "OV_BROKENPIPE": entries(root, "OV_BROKENPIPE"),
    }
    expected = {
        "OV_VIEWPORTDRAWMODE": {"M2_00": [(70, mode)]},
        "OV_BROKENPIPE": {handle + "$M2_00$GWD_2_ENIL": [(40, 0.5), (40, 0.25), (70, 2)]},
    }
    if found != expected:
        print("found:   ", found)
        print("expected:", expected)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
