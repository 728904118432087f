/* acis_spline_blocks.cpp - an exact B-spline subtype block of a body's text form in the binary
 * form of version 21800 (acis_binary.h describes both forms). */
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>

#include "acis_binary.h"
#include "acis_binary_internal.h"

namespace ovdb::acis {

namespace {

// Degrees from 1 to this are taken; any other is a layout break, refused without a reason.
const long long kHighestDegree = 25;
// A word's index here is the enumeration value written: open 0, closed 1, periodic 2; none 0, low
// 1, high 2, both 3.
const char* const kClosures[] = {"open", "closed", "periodic"};
const char* const kSingularities[] = {"none", "low", "high", "both"};
const char kRationalBoth[] = "both";
const char kFull[] = "full";
const char kUnextended[] = "UNEXTENDED";
const char kNullSurface[] = "null_surface";
const char kNullCurve[] = "nullbs";
// The discontinuity lists of a direction: of derivative order 1, 2 and 3.
const int kOrders = 3;
// The safe range a direction is given when the text has none: F 1 F 0.
const double kSafeRange[] = {1.0, 0.0};

/* One end of an interval: infinite ("I") or finite at value ("F value"). */
struct End {
    // The default is an infinite end, which writeEnd writes as a lone false; a finite end is
    // written as true and a tagged real.
    bool finite = false;
    double value = 0.0;
};

/* One parameter direction of a B-spline: its degree, closure, distinct knots and their
 * multiplicities (the ends of the knot vector left out, acis_binary.h). */
struct Direction {
    long long degree = 0;
    int closure = 0;
    std::vector<double> knots;
    std::vector<long long> multiplicities;
    /* The count of poles along the direction, or 0 when the knots give none. */
    long long poles() const {
        long long sum = 0;
        for (long long m : multiplicities)
            sum += m;
        return sum - degree + 1;
    }
    /* The knots where a derivative of order 1 to 3 may jump, by order. */
    std::array<std::vector<double>, kOrders> discontinuities() const {
        std::array<std::vector<double>, kOrders> lists;
        for (size_t at = 1; at + 1 < knots.size(); ++at) {
            const long long order = degree - multiplicities[at] + 1;
            if (order >= 1 && order <= kOrders)
                lists[(size_t)order - 1].push_back(knots[at]);
        }
        return lists;
    }
};

// -1 when word is none of words; callers treat a negative index as a layout break.
int indexOf(std::string_view word, const char* const* words, size_t count) {
    for (size_t at = 0; at < count; ++at) {
        if (word == words[at])
            return (int)at;
    }
    return -1;
}

// Parses a whole block into its members before writing any byte, so out gains nothing from a block
// that fails; the tokens are consumed either way.
class Block {
public:
    Block(Tokens& tokens, bool surface) : m_tokens(tokens), m_surface(surface) {}

    bool run(Binary& out, std::string& why) {
        if (!parse()) {
            why = m_why;
            return false;
        }
        write(out);
        return true;
    }

private:
    // Only a subtype, form or extension that is not converted gives a reason; a break of the
    // layout returns false without calling this.
    bool refuse(std::string why) {
        m_why = std::move(why);
        return false;
    }
    // Infinities and NaN are refused, so every real written is finite.
    static bool isReal(std::string_view token, double& value) {
        return dxfReal(token, value) && std::isfinite(value);
    }
    bool real(double& value) { return isReal(m_tokens.next(), value); }
    bool integer(long long& value, long long lowest, long long highest) {
        return dxfInteger(m_tokens.next(), value) && value >= lowest && value <= highest;
    }
    // Looks without taking, to tell an optional counted part from what follows it.
    bool peekInteger() {
        long long value = 0;
        return dxfInteger(m_tokens.peek(), value);
    }
    bool end(End& value) {
        const std::string_view word = m_tokens.next();
        value = End{};
        if (word == "I")
            return true;
        value.finite = true;
        return word == "F" && real(value.value);
    }
    /* A count that the rest of the text can hold, then that many reals. */
    bool reals(std::vector<double>& values) {
        long long count = 0;
        // Each real takes at least one character, so a count over the characters left cannot be
        // met and is refused before the vector grows.
        if (!integer(count, 0, (long long)m_tokens.left()))
            return false;
        values.resize((size_t)count);
        for (double& value : values) {
            if (!real(value))
                return false;
        }
        return true;
    }

    bool parse() {
        if (m_tokens.next() != "{")
            return false;
        const std::string_view name = m_tokens.next();
        // A long name is followed by a version integer, a short one by none; the version read is
        // not written, since write gives kSubtypeVersion.
        const bool longName = name == (m_surface ? "exact_spl_sur" : "exact_int_cur");
        if (!longName && name != (m_surface ? "exactsur" : "exactcur"))
            return refuse("a spline subtype " + std::string(name.substr(0, kLongestString)) +
                          " is not one converted (only exact B-splines are)");
        long long version = 0;
        if (longName && !integer(version, 0, INT32_MAX))
            return false;
        // full is optional in the text; write always gives it as enumeration 0.
        if (m_tokens.peek() == kFull)
            m_tokens.next();
        const std::string_view form = m_tokens.next();
        if (form != "nubs" && form != "nurbs")
            return refuse("a spline subtype's approximation or form " +
                          std::string(form.substr(0, kLongestString)) + " is not one converted");
        m_rational = form == "nurbs";
        const size_t directions = m_surface ? 2 : 1;
        for (size_t at = 0; at < directions; ++at) {
            if (!integer(m_directions[at].degree, 1, kHighestDegree))
                return false;
        }
        // A rational surface may say both or nothing; u or v alone is refused, and write always
        // gives both.
        if (m_surface && m_rational) {
            const std::string_view word = m_tokens.peek();
            if (word == "u" || word == "v")
                return refuse("a surface rational in one direction is not converted");
            if (word == kRationalBoth)
                m_tokens.next();
        }
        for (size_t at = 0; at < directions; ++at) {
            m_directions[at].closure = indexOf(m_tokens.next(), kClosures, std::size(kClosures));
            if (m_directions[at].closure < 0)
                return false;
        }
        for (size_t at = 0; m_surface && at < directions; ++at) {
            m_singularities[at] =
                indexOf(m_tokens.next(), kSingularities, std::size(kSingularities));
            if (m_singularities[at] < 0)
                return false;
        }
        // At least two distinct knots per direction, and no more than the characters left could
        // hold.
        long long counts[2] = {};
        for (size_t at = 0; at < directions; ++at) {
            if (!integer(counts[at], 2, (long long)m_tokens.left()))
                return false;
        }
        for (size_t at = 0; at < directions; ++at) {
            Direction& direction = m_directions[at];
            direction.knots.resize((size_t)counts[at]);
            direction.multiplicities.resize((size_t)counts[at]);
            // Knots must rise strictly, each with a multiplicity from 1 to degree + 1; a clamped
            // cubic gives, for example, 0 3 1 3.
            for (size_t knot = 0; knot < direction.knots.size(); ++knot) {
                if (!real(direction.knots[knot]) ||
                    !integer(direction.multiplicities[knot], 1, direction.degree + 1) ||
                    (knot > 0 && direction.knots[knot] <= direction.knots[knot - 1]))
                    return false;
            }
        }
        // The poles: each of 3 reals and a weight for nurbs, all within the rest of the text.
        unsigned long long poles = 1;
        // Checking after each factor keeps the product within the characters left before the next
        // multiply; 4 poles in u and 5 in v give 20 poles, 60 reals for nubs and 80 for nurbs.
        for (size_t at = 0; at < directions; ++at) {
            const long long along = m_directions[at].poles();
            if (along < 2 || (unsigned long long)along > m_tokens.left())
                return false;
            poles *= (unsigned long long)along;
            if (poles > m_tokens.left())
                return false;
        }
        m_poles.resize((size_t)poles * (m_rational ? 4 : 3));
        for (double& value : m_poles) {
            if (!real(value))
                return false;
        }
        if (!real(m_fitTolerance))
            return false;
        return m_surface ? surfaceTail() : curveTail();
    }

    /* After a surface's fit tolerance: its discontinuities, a logical, the safe ranges and the
     * extension, each part optional; the block's end. */
    bool surfaceTail() {
        // The discontinuities are there when an integer (the first list's count) comes next; then
        // all three lists of both directions must follow.
        if (peekInteger()) {
            for (auto& direction : m_discontinuities) {
                direction.emplace();
                for (auto& list : *direction) {
                    if (!reals(list))
                        return false;
                }
            }
        }
        // A logical "F" or "T" stands before the ranges when the word after it is no real.
        double ignored = 0.0;
        const std::string_view word = m_tokens.peek();
        // F followed by a real is the first safe range end (F 1), so it is left for safeRanges; in
        // F F 1 F 0 the first F is the logical.
        if (word == "T" || (word == "F" && !isRealAfter(ignored))) {
            m_logical = m_tokens.next() == "T";
        }
        return safeRanges(4) && extensions(1);
    }

    /* True when the token after the next one is a real (the value of an "F" end). */
    bool isRealAfter(double& value) {
        // A copy of Tokens holds the same view and positions, so reading ahead on it leaves
        // m_tokens where it is.
        Tokens ahead = m_tokens;
        ahead.next();
        return isReal(ahead.next(), value);
    }

    /* After a curve's fit tolerance: its null surfaces and pcurves, an interval, its
     * discontinuities, an integer, the safe range and the extensions, each part optional. */
    bool curveTail() {
        // Once null_surface starts this part, the four words must follow exactly; anything else
        // there is taken as a curve on surfaces and refused.
        if (m_tokens.peek() == kNullSurface) {
            for (const char* word : {kNullSurface, kNullSurface, kNullCurve, kNullCurve}) {
                if (m_tokens.next() != word)
                    return refuse("a spline curve on surfaces is not converted");
            }
        }
        const std::string_view word = m_tokens.peek();
        if (word == "I" || word == "F") {
            m_interval.emplace();
            for (End& value : *m_interval) {
                if (!end(value))
                    return false;
            }
        }
        // The integer after the lists is read only when lists were given and an integer follows;
        // otherwise m_integer stays 0.
        if (peekInteger()) {
            m_discontinuities[0].emplace();
            for (auto& list : *m_discontinuities[0]) {
                if (!reals(list))
                    return false;
            }
            if (peekInteger() && !integer(m_integer, INT32_MIN, INT32_MAX))
                return false;
        }
        return safeRanges(2) && extensions(2);
    }

    // An absent part leaves m_safeRanges empty, and writeSafeRanges then writes the defaults; a
    // present part must give all count ends.
    bool safeRanges(size_t count) {
        const std::string_view word = m_tokens.peek();
        if (word != "I" && word != "F")
            return true;
        m_safeRanges.resize(count);
        for (End& value : m_safeRanges) {
            if (!end(value))
                return false;
        }
        return true;
    }

    bool extensions(size_t count) {
        // Stops early at the closing brace, so fewer words than count may be given; any word but
        // UNEXTENDED is refused.
        for (size_t at = 0; at < count && m_tokens.peek() != "}"; ++at) {
            const std::string_view word = m_tokens.next();
            if (word != kUnextended)
                return refuse("a spline's extension " +
                              std::string(word.substr(0, kLongestString)) +
                              " is not one converted");
        }
        return m_tokens.next() == "}";
    }

    static void writeEnd(Binary& out, const End& value) {
        if (!value.finite) {
            out.tag(kFalse);
            return;
        }
        out.tag(kTrue);
        out.tagged(value.value);
    }

    void writeDiscontinuities(Binary& out, size_t direction) const {
        // Lists the text gave are written as given; otherwise they are derived from the knots, as
        // for a text that leaves them out.
        const auto lists = m_discontinuities[direction] ? *m_discontinuities[direction]
                                                        : m_directions[direction].discontinuities();
        for (const auto& list : lists) {
            out.tagged(kInteger, (std::int32_t)list.size());
            for (double value : list)
                out.tagged(value);
        }
    }

    // Without ranges from the text the ends alternate F 1 and F 0: F 1 F 0 F 1 F 0 for a surface,
    // F 1 F 0 for a curve.
    void writeSafeRanges(Binary& out, size_t count) const {
        for (size_t at = 0; at < count; ++at) {
            if (m_safeRanges.empty())
                writeEnd(out, End{true, kSafeRange[at % 2]});
            else
                writeEnd(out, m_safeRanges[at]);
        }
    }

    // The order follows parse, and the parts the text may leave out are always written.
    void write(Binary& out) const {
        const size_t directions = m_surface ? 2 : 1;
        out.tag(kSubtypeOpen);
        out.word(m_surface ? "exact_spl_sur" : "exact_int_cur");
        out.tagged(kInteger, kSubtypeVersion);
        out.enumeration(0); // full
        out.word(m_rational ? "nurbs" : "nubs");
        for (size_t at = 0; at < directions; ++at)
            out.tagged(kInteger, (std::int32_t)m_directions[at].degree);
        if (m_surface && m_rational)
            out.word(kRationalBoth);
        for (size_t at = 0; at < directions; ++at)
            out.enumeration(m_directions[at].closure);
        for (size_t at = 0; m_surface && at < directions; ++at)
            out.enumeration(m_singularities[at]);
        // All the counts come before any knot; then each knot is followed by its multiplicity, the
        // u direction first.
        for (size_t at = 0; at < directions; ++at)
            out.tagged(kInteger, (std::int32_t)m_directions[at].knots.size());
        for (size_t at = 0; at < directions; ++at) {
            const Direction& direction = m_directions[at];
            for (size_t knot = 0; knot < direction.knots.size(); ++knot) {
                out.tagged(direction.knots[knot]);
                out.tagged(kInteger, (std::int32_t)direction.multiplicities[knot]);
            }
        }
        // Poles go out in text order, u fastest, with a weight after each x y z for nurbs.
        for (double value : m_poles)
            out.tagged(value);
        out.tagged(m_fitTolerance);
        if (m_surface) {
            writeDiscontinuities(out, 0);
            writeDiscontinuities(out, 1);
            out.tag(m_logical ? kTrue : kFalse);
            writeSafeRanges(out, 4);
            out.enumeration(0); // UNEXTENDED
        } else {
            for (const char* word : {kNullSurface, kNullSurface, kNullCurve, kNullCurve})
                out.word(word);
            // Without an interval in the text both ends are infinite, written as two false tags.
            for (const End& value : m_interval.value_or(std::array<End, 2>{}))
                writeEnd(out, value);
            writeDiscontinuities(out, 0);
            out.tagged(kInteger, (std::int32_t)m_integer);
            writeSafeRanges(out, 2);
            out.enumeration(0); // UNEXTENDED, twice
            out.enumeration(0);
        }
        out.tag(kSubtypeClose);
    }

    // The caller's tokens, so the block reads on from where the caller stands and, on success,
    // leaves them after the closing brace.
    Tokens& m_tokens;
    bool m_surface;
    bool m_rational = false;
    Direction m_directions[2];
    int m_singularities[2] = {};
    std::vector<double> m_poles;
    double m_fitTolerance = 0.0;
    // Empty when the text gives none, in which case writeDiscontinuities derives them; a curve
    // uses only the first.
    std::optional<std::array<std::vector<double>, kOrders>> m_discontinuities[2];
    std::optional<std::array<End, 2>> m_interval;
    long long m_integer = 0;
    bool m_logical = false;
    std::vector<End> m_safeRanges;
    std::string m_why;
};

} // namespace

// A Block lives for one call, so no parsed state carries over between blocks.
bool splineBlock(Tokens& tokens, Binary& out, bool surface, std::string& why) {
    return Block(tokens, surface).run(out, why);
}

} // namespace ovdb::acis
