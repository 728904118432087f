"""check_palette.py - judges the host's 256-colour palette against ezdxf's standard table.

check_palette.py <file>: the file has one line per palette index, "<index> <RRGGBB>" (hex);
prints one line for each index whose colour is not ezdxf's and exits 1 when any differs
(or when an index is missing)."""
import sys

from ezdxf.colors import DXF_DEFAULT_COLORS, aci2rgb


def main(path):
    given = {}
    with open(path) as stream:
        for line in stream:
            index, rgb = line.split()
            given[int(index)] = int(rgb, 16)
    problems = []
    for index, standard in enumerate(DXF_DEFAULT_COLORS):
        if index not in given:
            problems.append(f"{index}: missing")
        elif given[index] != standard:
            host = given[index]
            problems.append(f"{index}: {host >> 16},{host >> 8 & 255},{host & 255} "
                            f"ezdxf {aci2rgb(index) if index > 0 else (0, 0, 0)}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
