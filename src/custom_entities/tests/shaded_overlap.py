"""shaded_overlap.py - judges shaded plots of two pipes that cross, one in front of the other
as the plot looks: where they overlap the plot shows the nearer pipe.

shaded_overlap.py <nearer> <plot.png> ...: nearer is the nearer pipe's colour, red or blue, the
other pipe being of the other; each plot an 8-bit RGB or RGBA PNG file, not interlaced. The
overlap is the box of the columns the pipe running up the plot covers and the rows the pipe
running across it covers, its edges (where the renderer blends the pipes' outlines) left out.
Prints "== <plot.png>" for each plot, then a line when the plot shows no pipe of a colour or
when pixels of the overlap are not of the nearer pipe's colour; exits 1 when any plot fails
(2, and the usage, on a wrong command line)."""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {2: 3, 6: 4}  # colour type: channels of 8 bits
# A pixel is of a pipe's colour when that channel is strong and the other two weak: shading
# darkens a face, the renderer blends edges with what lies beside them.
STRONG, WEAK = 100, 90
RED, BLUE = 0, 2
# The paper, which most of a plot shows.
WHITE = (255, 255, 255)
# Pixels left out at each side of the overlap, where outlines are blended.
EDGE = 3
USAGE = "usage: shaded_overlap.py red|blue <plot.png> ..."


def paeth(left, up, corner):
    estimate = left + up - corner
    near = min((abs(estimate - left), 0), (abs(estimate - up), 1),
               (abs(estimate - corner), 2))[1]
    return (left, up, corner)[near]


def unfiltered(kind, line, previous, step):
    """A row of the plot's bytes as its filter (kind) and the row above give it."""
    if kind == 0:
        return line
    if kind == 2:
        return bytearray((a + b) & 255 for a, b in zip(line, previous))
    for x in range(len(line)):
        left = line[x - step] if x >= step else 0
        up, corner = previous[x], previous[x - step] if x >= step else 0
        line[x] = (line[x] + (0, left, up, (left + up) // 2, paeth(left, up, corner))[kind]) & 255
    return line


def pixels(path):
    """The rows of the plot, each a list of (r, g, b)."""
    with open(path, "rb") as file:
        data = file.read()
    if not data.startswith(SIGNATURE):
        raise ValueError("not a PNG file")
    at, header, packed = len(SIGNATURE), None, b""
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            packed += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace != 0:
        raise ValueError("not an 8-bit RGB or RGBA PNG file without interlace")
    step = CHANNELS[colour]
    raw, stride = zlib.decompress(packed), width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        line = unfiltered(raw[start], bytearray(raw[start + 1:start + 1 + stride]), previous,
                          step)
        rows.append(list(zip(line[0::step], line[1::step], line[2::step])))
        previous = line
    return rows


def of_colour(pixel, channel):
    return pixel[channel] >= STRONG and all(
        value <= WEAK for index, value in enumerate(pixel) if index != channel)


def box(rows, channel):
    """(x0, y0, x1, y1) of the pixels of the colour, None when there are none."""
    x0 = y0 = x1 = y1 = None
    for y, row in enumerate(rows):
        xs = [x for x, pixel in enumerate(row) if pixel != WHITE and of_colour(pixel, channel)]
        if xs:
            y0 = y if y0 is None else y0
            y1 = y
            x0 = min(xs) if x0 is None else min(x0, min(xs))
            x1 = max(xs) if x1 is None else max(x1, max(xs))
    return None if y0 is None else (x0, y0, x1, y1)


def findings(path, nearer):
    rows = pixels(path)
    boxes = {channel: box(rows, channel) for channel in (RED, BLUE)}
    if None in boxes.values():
        return ["the plot shows no pipe of one of the colours"]
    # The pipe running up the plot is the taller box, the one across it the wider.
    upright = max(boxes.values(), key=lambda b: b[3] - b[1])
    across = max(boxes.values(), key=lambda b: b[2] - b[0])
    wrong = total = 0
    for y in range(across[1] + EDGE, across[3] - EDGE + 1):
        for x in range(upright[0] + EDGE, upright[2] - EDGE + 1):
            total += 1
            wrong += not of_colour(rows[y][x], nearer)
    if total == 0:
        return ["the pipes do not overlap in the plot"]
    if wrong:
        return [f"{wrong} of the {total} pixels where the pipes overlap are not the nearer's"]
    return []


def main(arguments):
    if len(arguments) < 2 or arguments[0] not in ("red", "blue"):
        print(USAGE, file=sys.stderr)
        return 2
    nearer = RED if arguments[0] == "red" else BLUE
    failed = False
    for path in arguments[1:]:
        print(f"== {path}")
        for line in findings(path, nearer):
            print(line)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
