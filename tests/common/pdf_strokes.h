// The lines a PDF file strokes on its first page, read from the page's
// content stream: the colour of each stroke and its width on the page.
#pragma once

#include <string>
#include <vector>

namespace pdftest {

struct Stroke {
    int rgb = -1;         // 0xRRGGBB of the stroke, -1 when not an RGB or grey colour
    double width = 0.0;   // the line width in page points (the width set times the scale of the
                          // current matrix); 0 is the device's thinnest line
};

// The strokes of the first page, in drawing order; false with *error set
// when the file or its content stream cannot be read.
bool pageStrokes(const std::string &pdfPath, std::vector<Stroke> *out, std::string *error);

// The strokes of one colour, and their widths.
std::vector<double> widthsOf(const std::vector<Stroke> &strokes, int rgb);

}  // namespace pdftest
