"""make_case_folds.py <lower-case table>: writes to standard output case_folds.h, the
characters whose full Unicode case folding (as Python's str.casefold gives it) differs from
what the C library's towlower in the C.UTF-8 locale makes of them, each with its folding
(itself made lower case by towlower, so that folding a text is towlower of each character save
these). The table is read from lines "<code> <lower>" in hexadecimal, as a C program printing
towlower_l of every character writes them."""
import sys


def main():
    lower = {}
    with open(sys.argv[1]) as table:
        for line in table:
            code, low = line.split()
            lower[int(code, 16)] = int(low, 16)

    def towlower(text):
        return "".join(chr(lower.get(ord(c), ord(c))) for c in text)

    rows = []
    for code in range(0x110000):
        if 0xD800 <= code <= 0xDFFF:
            continue
        folded = towlower(chr(code).casefold())
        if folded != towlower(chr(code)):
            units = ", ".join("0x%X" % ord(c) for c in folded)
            rows.append("    {0x%X, {%s}}," % (code, units))
    print("/* case_folds.h - written by make_case_folds.py: the characters whose full case folding")
    print(" * differs from the C library's towlower, in order of code (text.cpp only). */")
    print("#pragma once")
    print("")
    print("namespace ov::os {")
    print("namespace {")
    print("")
    print("// The longest folding of one character.")
    print("constexpr size_t kLongestFold = 3;")
    print("")
    print("struct CaseFold {")
    print("    char32_t code;")
    print("    char32_t folded[kLongestFold]; // ended by 0 where shorter")
    print("};")
    print("")
    print("constexpr CaseFold kCaseFolds[] = {")
    for row in rows:
        print(row)
    print("};")
    print("")
    print("} // namespace")
    print("} // namespace ov::os")


if __name__ == "__main__":
    main()
