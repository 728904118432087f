/* svg.cpp - SVG drawings written as they are painted: each path the plot paints becomes one
 * path element in the file at once, so that a plot holds no more than one path of its
 * drawing, however many it paints. */
#include <cairo.h>

#include <cmath>
#include <cstdio>

#include "os_wholefile.h"
#include "render_internal.h"

namespace ovrender {

namespace {

/* Bytes gathered before they go to the file. */
const std::size_t kFlushSize = 1 << 16;
/* Coordinates and widths are written to this many decimals (a thousandth of a pixel), colour
 * parts in percent to kColorDecimals, as cairo writes them. */
const int kDecimals = 3;
const int kColorDecimals = 6;

/* A number in the fewest characters at the decimals: no trailing zeros, no "-0". */
void appendNumber(std::string& out, double value, int decimals = kDecimals) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (length <= 0 || length >= (int)sizeof text)
        return;
    int end = length;
    while (text[end - 1] == '0')
        --end;
    if (text[end - 1] == '.')
        --end;
    if (end == 2 && text[0] == '-' && text[1] == '0')
        out += '0';
    else
        out.append(text, end);
}

void appendPercent(std::string& out, double part) {
    appendNumber(out, 100.0 * part, kColorDecimals);
    out += '%';
}

void appendColor(std::string& out, cairo_t* cairo) {
    double red = 0.0, green = 0.0, blue = 0.0, alpha = 1.0;
    cairo_pattern_get_rgba(cairo_get_source(cairo), &red, &green, &blue, &alpha);
    out += "rgb(";
    appendPercent(out, red);
    out += ',';
    appendPercent(out, green);
    out += ',';
    appendPercent(out, blue);
    out += ')';
}

/* The context's stroke: width, round ends and joins, and its dashes. */
void appendStroke(std::string& out, cairo_t* cairo) {
    out += "stroke:";
    appendColor(out, cairo);
    out += ";stroke-width:";
    appendNumber(out, cairo_get_line_width(cairo));
    out += ";stroke-linecap:round;stroke-linejoin:round;";
    const int count = cairo_get_dash_count(cairo);
    if (count == 0)
        return;
    std::vector<double> dashes(count);
    double offset = 0.0;
    cairo_get_dash(cairo, dashes.data(), &offset);
    out += "stroke-dasharray:";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += ',';
        appendNumber(out, dashes[i]);
    }
    out += ";stroke-dashoffset:";
    appendNumber(out, offset);
    out += ';';
}

void appendPoint(std::string& out, const cairo_path_data_t& point) {
    appendNumber(out, point.point.x);
    out += ' ';
    appendNumber(out, point.point.y);
}

/* The path in SVG's path data, each command and number apart: moves, lines, curves (glyph
 * outlines) and closes. */
void appendPathData(std::string& out, const cairo_path_t& path) {
    for (int i = 0; i < path.num_data; i += path.data[i].header.length) {
        const cairo_path_data_t* data = &path.data[i];
        if (i > 0)
            out += ' ';
        switch (data->header.type) {
        case CAIRO_PATH_MOVE_TO:
            out += "M ";
            appendPoint(out, data[1]);
            break;
        case CAIRO_PATH_LINE_TO:
            out += "L ";
            appendPoint(out, data[1]);
            break;
        case CAIRO_PATH_CURVE_TO:
            out += "C ";
            appendPoint(out, data[1]);
            out += ' ';
            appendPoint(out, data[2]);
            out += ' ';
            appendPoint(out, data[3]);
            break;
        case CAIRO_PATH_CLOSE_PATH:
            out += 'Z';
            break;
        }
    }
}

} // namespace

SvgWriter::SvgWriter(ov::os::FileReplacement& file, const PlotSize& size) : m_file(file) {
    m_buffer = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
               std::to_string(size.width) + "px\" height=\"" + std::to_string(size.height) +
               "px\" viewBox=\"0 0 " + std::to_string(size.width) + " " +
               std::to_string(size.height) + "\">\n<rect width=\"" + std::to_string(size.width) +
               "\" height=\"" + std::to_string(size.height) +
               "\" style=\"fill:rgb(100%,100%,100%)\"/>\n";
}

void SvgWriter::path(cairo_t* cairo, bool fill, bool stroke) {
    cairo_path_t* path = cairo_copy_path(cairo);
    cairo_new_path(cairo);
    if (path->status == CAIRO_STATUS_SUCCESS && path->num_data > 0) {
        m_buffer += "<path style=\"";
        if (fill) {
            m_buffer += cairo_get_fill_rule(cairo) == CAIRO_FILL_RULE_EVEN_ODD
                            ? "fill-rule:evenodd;fill:"
                            : "fill:";
            appendColor(m_buffer, cairo);
            m_buffer += ';';
        } else {
            m_buffer += "fill:none;";
        }
        if (stroke)
            appendStroke(m_buffer, cairo);
        m_buffer += "\" d=\"";
        appendPathData(m_buffer, *path);
        m_buffer += "\"/>\n";
    }
    cairo_path_destroy(path);
    if (m_buffer.size() >= kFlushSize)
        flush();
}

bool SvgWriter::finish() {
    m_buffer += "</svg>\n";
    flush();
    return !m_failed;
}

void SvgWriter::flush() {
    if (!m_failed && !m_buffer.empty())
        m_failed = !m_file.write(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
}

} // namespace ovrender
