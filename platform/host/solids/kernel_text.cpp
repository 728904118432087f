/* kernel_text.cpp - the kernel's text form: numbers written exactly, sizes checked before its
 * reader sees them (kernel_text.h).
 *
 * The check walks the text as the kernel's reader does up to its shapes: the placements
 * ("Locations"), the curves on surfaces ("Curve2ds"), the curves ("Curves"), the meshes the
 * host never writes ("Polygon3D", "PolygonOnTriangulations", "Triangulations", each of none)
 * and the surfaces ("Surfaces"), each record by the layout of its kind. The shapes after them
 * name those records by number, which the reader checks itself. */
#include "kernel_text.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

namespace kernel_text {

namespace {

// The longest word the kernel writes is a number of 24 characters; its reader copies some
// words into buffers of 255.
const size_t kLongestWord = 64;
// The most words before the first section: the format's line ("CASCADE Topology V3, (c) Open
// Cascade") and the empty line before it.
const int kHeaderWords = 8;
// The deepest a curve or surface nests in another (trimmed, offset, of revolution, extruded);
// the reader recurses into each.
const int kDeepest = 8;
// The highest degree of the kernel's B-splines and Bezier curves and surfaces.
const long long kHighestDegree = 25;

// The record kinds of curves (in the plane and in space) and surfaces, by their numbers.
enum CurveKind {
    kLine = 1,
    kCircle,
    kEllipse,
    kParabola,
    kHyperbola,
    kBezier,
    kBSpline,
    kTrimmed,
    kOffset
};
enum SurfaceKind {
    kPlane = 1,
    kCylinder,
    kCone,
    kSphere,
    kTorus,
    kExtrusion,
    kRevolution,
    kBezierSurface,
    kBSplineSurface,
    kRectangular,
    kOffsetSurface
};

// The numbers of a conic's record: its placement (a point and two directions in the plane, a
// point and three directions in space), then one or two sizes.
size_t conicNumbers(int dimension, int sizes) {
    return (dimension == 2 ? 6 : 12) + (size_t)sizes;
}
// The numbers of a frame in space (point, axis and two directions).
const size_t kFrame = 12;

/* Whether the character parts words, as for the reader's stream (the white space of the "C"
 * locale). */
inline bool space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/* A cursor over the words of the text, read as the kernel's reader reads them. */
class Words {
public:
    explicit Words(const std::string& text) : m_text(text) {}

    /* The next word; false at the end. */
    bool word(std::string& value) {
        const size_t start = pass();
        value.assign(m_text, start, m_at - start);
        return !value.empty();
    }
    bool expect(const char* expected) {
        std::string value;
        return word(value) && value == expected;
    }
    /* An integer from the next word, up to its first character that is not a digit (as the
     * reader's stream reads it), within [least, most]. */
    bool integer(long long& value, long long least, long long most) {
        skipSpace();
        const char* start = m_text.data() + m_at;
        const auto [end, error] = std::from_chars(start, m_text.data() + m_text.size(), value);
        m_at += (size_t)(end - start);
        return error == std::errc() && value >= least && value <= most;
    }
    bool flag(bool& value) {
        long long read = 0;
        value = false;
        if (!integer(read, 0, 1))
            return false;
        value = read == 1;
        return true;
    }
    /* Passes over count numbers, when the rest of the text can hold them (each a character
     * and a space), else false before passing any; false too when the text ends first. The
     * numbers are the reader's to read: one that is not a number stops it (its stream throws),
     * so here a word in its place passes as the reader meets it. */
    bool reals(unsigned long long count) {
        if (!holds(count))
            return false;
        for (unsigned long long at = 0; at < count; ++at) {
            if (pass() == m_at)
                return false;
        }
        return true;
    }
    /* Whether the rest of the text can hold count values. */
    bool holds(unsigned long long count) const { return count <= (m_text.size() - m_at + 1) / 2; }

private:
    /* Passes over the next word: where it starts (the cursor then after it). */
    size_t pass() {
        skipSpace();
        const size_t start = m_at;
        while (m_at < m_text.size() && !space(m_text[m_at]))
            ++m_at;
        return start;
    }
    void skipSpace() {
        while (m_at < m_text.size() && space(m_text[m_at]))
            ++m_at;
    }

    const std::string& m_text;
    size_t m_at = 0;
};

/* A count of records, which the text can hold. */
bool counted(Words& words, long long& count) {
    return words.integer(count, 0, INT32_MAX) && words.holds((unsigned long long)count);
}
/* A section's name and its count of records. */
bool section(Words& words, const char* name, long long& count) {
    return words.expect(name) && counted(words, count);
}
bool emptySection(Words& words, const char* name) {
    long long count = 0;
    return section(words, name, count) && count == 0;
}

/* The placements: a plain one is its matrix (three rows of four); one made of others names
 * plain ones written before it with their powers, up to a 0. Such a list is refused where the
 * reader would not keep it as a placement of its own (none, the same as a plain one or as a
 * list before it, or two factors that merge), since every later number would then name
 * another placement than written, and raising one made of others recurses as deep as its
 * power. */
bool placements(Words& words) {
    long long count = 0;
    if (!counted(words, count))
        return false;
    std::vector<bool> plain;
    std::set<std::vector<std::pair<long long, long long>>> lists;
    for (long long at = 1; at <= count; ++at) {
        long long kind = 0;
        if (!words.integer(kind, 1, 2))
            return false;
        plain.push_back(kind == 1);
        if (kind == 1) {
            if (!words.reals(12))
                return false;
            continue;
        }
        std::vector<std::pair<long long, long long>> factors;
        long long named = 0, power = 0;
        while (true) {
            if (!words.integer(named, 0, at - 1))
                return false;
            if (named == 0)
                break;
            if (!plain[(size_t)named - 1] || !words.integer(power, INT32_MIN, INT32_MAX) ||
                power == 0 || (!factors.empty() && factors.back().first == named))
                return false;
            factors.emplace_back(named, power);
        }
        if (factors.empty() || (factors.size() == 1 && factors[0].second == 1) ||
            !lists.insert(factors).second)
            return false;
    }
    return true;
}

/* A B-spline's or Bezier's degree. */
bool degree(Words& words, long long& value) {
    return words.integer(value, 1, kHighestDegree);
}

/* The knots of a B-spline direction: a value and a multiplicity each. */
bool knots(Words& words, long long count) {
    long long multiplicity = 0;
    for (long long at = 0; at < count; ++at) {
        if (!words.reals(1) || !words.integer(multiplicity, 1, kHighestDegree + 1))
            return false;
    }
    return true;
}

/* A curve in the plane (dimension 2) or in space (3). */
bool curve(Words& words, int dimension, int depth) {
    long long kind = 0;
    if (depth > kDeepest || !words.integer(kind, kLine, kOffset))
        return false;
    switch (kind) {
    case kLine:
        return words.reals(2 * (size_t)dimension);
    case kCircle:
    case kParabola:
        return words.reals(conicNumbers(dimension, 1));
    case kEllipse:
    case kHyperbola:
        return words.reals(conicNumbers(dimension, 2));
    case kBezier: {
        bool rational = false;
        long long order = 0;
        return words.flag(rational) && degree(words, order) &&
               words.reals((unsigned long long)(order + 1) * (size_t)(dimension + rational));
    }
    case kBSpline: {
        bool rational = false, periodic = false;
        long long order = 0, poles = 0, knotCount = 0;
        return words.flag(rational) && words.flag(periodic) && degree(words, order) &&
               words.integer(poles, 2, INT32_MAX) && words.integer(knotCount, 2, INT32_MAX) &&
               words.holds((unsigned long long)poles + 2 * (unsigned long long)knotCount) &&
               words.reals((unsigned long long)poles * (size_t)(dimension + rational)) &&
               knots(words, knotCount);
    }
    case kTrimmed:
        return words.reals(2) && curve(words, dimension, depth + 1);
    default: // kOffset: the offset (and its direction in space)
        return words.reals(dimension == 2 ? 1 : 4) && curve(words, dimension, depth + 1);
    }
}

bool surface(Words& words, int depth) {
    long long kind = 0;
    if (depth > kDeepest || !words.integer(kind, kPlane, kOffsetSurface))
        return false;
    switch (kind) {
    case kPlane:
        return words.reals(kFrame);
    case kCylinder:
    case kSphere:
        return words.reals(kFrame + 1);
    case kCone:
    case kTorus:
        return words.reals(kFrame + 2);
    case kExtrusion:
        return words.reals(3) && curve(words, 3, depth + 1);
    case kRevolution:
        return words.reals(6) && curve(words, 3, depth + 1);
    case kBezierSurface: {
        bool uRational = false, vRational = false;
        long long u = 0, v = 0;
        if (!words.flag(uRational) || !words.flag(vRational) || !degree(words, u) ||
            !degree(words, v))
            return false;
        return words.reals((unsigned long long)(u + 1) * (unsigned long long)(v + 1) *
                           (uRational || vRational ? 4 : 3));
    }
    case kBSplineSurface: {
        bool uRational = false, vRational = false, uPeriodic = false, vPeriodic = false;
        long long u = 0, v = 0, uPoles = 0, vPoles = 0, uKnots = 0, vKnots = 0;
        if (!words.flag(uRational) || !words.flag(vRational) || !words.flag(uPeriodic) ||
            !words.flag(vPeriodic) || !degree(words, u) || !degree(words, v) ||
            !words.integer(uPoles, 2, INT32_MAX) || !words.integer(vPoles, 2, INT32_MAX) ||
            !words.integer(uKnots, 2, INT32_MAX) || !words.integer(vKnots, 2, INT32_MAX))
            return false;
        // Each count on its own first, so that their product cannot overflow.
        if (!words.holds((unsigned long long)uPoles) || !words.holds((unsigned long long)vPoles) ||
            !words.holds((unsigned long long)uPoles * (unsigned long long)vPoles +
                         2 * (unsigned long long)(uKnots + vKnots)))
            return false;
        return words.reals((unsigned long long)uPoles * (unsigned long long)vPoles *
                           (uRational || vRational ? 4 : 3)) &&
               knots(words, uKnots) && knots(words, vKnots);
    }
    case kRectangular:
        return words.reals(4) && surface(words, depth + 1);
    default: // kOffsetSurface
        return words.reals(1) && surface(words, depth + 1);
    }
}

/* Whether no word of the text is longer than kLongestWord. */
bool shortWords(const std::string& text) {
    size_t length = 0;
    for (char c : text) {
        length = space(c) ? 0 : length + 1;
        if (length > kLongestWord)
            return false;
    }
    return true;
}

/* Passes over the format's line up to the first section's name, which is read. */
bool header(Words& words) {
    std::string word;
    for (int count = 0; count <= kHeaderWords; ++count) {
        if (!words.word(word))
            return false;
        if (word == "Locations")
            return true;
    }
    return false;
}

const char kHeaderTag[] = "OVBREP";

std::uint64_t fnv1a(const char* bytes, std::size_t count) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < count; ++i) {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string header(const std::string& text) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %zu %016llx\n", kHeaderTag, text.size(),
                  static_cast<unsigned long long>(fnv1a(text.data(), text.size())));
    return line;
}

// The longest header line: the tag, a length and a hash.
const size_t kLongestHeader = 48;

} // namespace

std::string framed(const std::string& text) {
    return header(text) + text;
}

bool unframed(const std::string& framedText, std::string& text) {
    const size_t newline = framedText.find('\n');
    if (newline == std::string::npos || newline > kLongestHeader)
        return false;
    const size_t start = newline + 1;
    text.assign(framedText, start, std::string::npos);
    return framedText.compare(0, start, header(text)) == 0;
}

std::string exactDecimal(const std::string& hexText) {
    static const char kHexStart[] = "0x";
    std::string text;
    text.reserve(hexText.size());
    const char* const end = hexText.data() + hexText.size();
    size_t at = 0;
    while (at < hexText.size()) {
        const size_t found = hexText.find(kHexStart, at);
        if (found == std::string::npos) {
            text.append(hexText, at, std::string::npos);
            break;
        }
        text.append(hexText, at, found - at);
        const char* digits = hexText.data() + found + 2;
        double value = 0.0;
        const auto [parsed, error] = std::from_chars(digits, end, value, std::chars_format::hex);
        if (error != std::errc()) {
            text.append(kHexStart);
            at = found + 2;
            continue;
        }
        char decimal[32];
        const auto written = std::to_chars(decimal, decimal + sizeof decimal, value);
        text.append(decimal, written.ptr);
        at = (size_t)(parsed - hexText.data());
    }
    return text;
}

bool withinBounds(const std::string& text) {
    if (!shortWords(text))
        return false;
    Words words(text);
    long long count = 0;
    if (!header(words) || !placements(words) || !section(words, "Curve2ds", count))
        return false;
    for (long long at = 0; at < count; ++at) {
        if (!curve(words, 2, 0))
            return false;
    }
    if (!section(words, "Curves", count))
        return false;
    for (long long at = 0; at < count; ++at) {
        if (!curve(words, 3, 0))
            return false;
    }
    if (!emptySection(words, "Polygon3D") || !emptySection(words, "PolygonOnTriangulations") ||
        !section(words, "Surfaces", count))
        return false;
    for (long long at = 0; at < count; ++at) {
        if (!surface(words, 0))
            return false;
    }
    return emptySection(words, "Triangulations") && words.expect("TShapes");
}

} // namespace kernel_text
