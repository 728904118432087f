"""Reads an SVG file as XML and prints what the plot tests check, one fact a line:
size <width> <height> <view box>, paths <count>, bounds <min x> <min y> <max x> <max y> of
every coordinate in the paths, and one "stroke <colour>" or "fill <colour>" line per path.
Exits 1 when the file is not well-formed XML or not an SVG drawing."""
import re
import sys
import xml.etree.ElementTree as ElementTree

SVG = "{http://www.w3.org/2000/svg}"


def main(path):
    try:
        root = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        print("not xml:", error)
        return 1
    if root.tag != SVG + "svg":
        print("not svg:", root.tag)
        return 1
    print("size", root.get("width"), root.get("height"), root.get("viewBox"))
    paths = [p for p in root.iter(SVG + "path") if p.get("d")]
    print("paths", len(paths))
    xs, ys = [], []
    for p in paths:
        numbers = [float(n) for n in re.findall(r"-?\d+(?:\.\d+)?(?:e-?\d+)?", p.get("d"))]
        xs += numbers[0::2]
        ys += numbers[1::2]
        style = dict(item.split(":", 1) for item in p.get("style", "").split(";") if ":" in item)
        if style.get("stroke", "none") != "none":
            print("stroke", style["stroke"])
        if style.get("fill", "none") != "none":
            print("fill", style["fill"])
    if xs:
        print("bounds", min(xs), min(ys), max(xs), max(ys))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
