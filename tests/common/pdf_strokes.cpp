/*
 * Collects the strokes painted by the content of the first /Contents entry in a PDF file, for
 * tests that check line colours and widths. pageStrokes reads the whole file, and
 * firstPageContents follows that entry's reference or array of references. objectBody and
 * streamData pull each stream out, inflating it through qUncompress when FlateDecode is set.
 * interpret then walks the joined operators while keeping graphics state. Each stroking operator
 * appends its colour and its line width scaled by the current matrix, and widthsOf selects those
 * widths by colour.
 */
#include "common/pdf_strokes.h"

#include <QByteArray>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace pdftest {

namespace {

// NUL counts as whitespace here, as it does in PDF.
bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool isDelimiter(char c) { return std::strchr("()<>[]{}/%", c) != nullptr; }

// The body of object `num gen`: from after "obj" to "endobj".
bool objectBody(const std::string &file, int num, int gen, std::string *body) {
    // A match is accepted only at the file's start or after whitespace, so a search for "2 0 obj"
    // skips "12 0 obj".
    const std::string head = std::to_string(num) + " " + std::to_string(gen) + " obj";
    size_t at = 0;
    for (;;) {
        at = file.find(head, at);
        if (at == std::string::npos)
            return false;
        if (at == 0 || isSpace(file[at - 1]))
            break;
        at += head.size();
    }
    const size_t start = at + head.size();
    // The body runs up to the first endobj after the header.
    const size_t end = file.find("endobj", start);
    if (end == std::string::npos)
        return false;
    *body = file.substr(start, end - start);
    return true;
}

// The decoded data of a stream object (unfiltered or FlateDecode).
bool streamData(const std::string &body, std::string *data, std::string *error) {
    // The first "stream" and the last "endstream" are used. Everything before "stream" is treated
    // as the dictionary and is only searched for filter names.
    const size_t s = body.find("stream");
    const size_t e = body.rfind("endstream");
    if (s == std::string::npos || e == std::string::npos || e < s) {
        *error = "the content object holds no stream";
        return false;
    }
    const std::string dict = body.substr(0, s);
    // 6 is the length of "stream". One CR and/or LF after the keyword is skipped, and line ends
    // before endstream are trimmed.
    size_t from = s + 6;
    if (from < body.size() && body[from] == '\r')
        ++from;
    if (from < body.size() && body[from] == '\n')
        ++from;
    size_t to = e;
    while (to > from && (body[to - 1] == '\n' || body[to - 1] == '\r'))
        --to;
    const std::string raw = body.substr(from, to - from);
    if (dict.find("/Filter") == std::string::npos) {
        *data = raw;
        return true;
    }
    if (dict.find("/FlateDecode") == std::string::npos) {
        *error = "the content stream has a filter other than FlateDecode";
        return false;
    }
    // qUncompress takes the zlib data behind the expected size, big-endian;
    // it grows its buffer when the guess is short.
    QByteArray packed;
    // qUncompress expects a size guess before the zlib data. For example, 1000 raw bytes give a
    // guess of 9024, written as four big-endian bytes.
    const quint32 guess = static_cast<quint32>(raw.size() * 8 + 1024);
    for (int shift = 24; shift >= 0; shift -= 8)
        packed.append(static_cast<char>((guess >> shift) & 0xFF));
    packed.append(raw.data(), static_cast<int>(raw.size()));
    const QByteArray out = qUncompress(packed);
    // qUncompress gives an empty array on failure, so an empty result is reported as an inflate
    // failure.
    if (out.isEmpty()) {
        *error = "the content stream cannot be inflated";
        return false;
    }
    data->assign(out.constData(), static_cast<size_t>(out.size()));
    return true;
}

// The content stream objects of the first page.
bool firstPageContents(const std::string &file, std::string *contents, std::string *error) {
    // Only the first /Contents key in the file is used.
    const size_t c = file.find("/Contents");
    if (c == std::string::npos) {
        *error = "no page contents";
        return false;
    }
    // One reference "n g R", or an array of them.
    const char *p = file.c_str() + c + 9;
    while (isSpace(*p))
        ++p;
    const bool array = *p == '[';
    if (array)
        ++p;
    contents->clear();
    // A single reference runs the loop once. An array keeps going until a token that is not "num
    // gen R", such as ']', breaks out.
    do {
        char *end = nullptr;
        const long num = std::strtol(p, &end, 10);
        if (end == p)
            break;
        const long gen = std::strtol(end, &end, 10);
        while (isSpace(*end))
            ++end;
        if (*end != 'R')
            break;
        p = end + 1;
        std::string body, data;
        if (!objectBody(file, static_cast<int>(num), static_cast<int>(gen), &body)) {
            *error = "content object " + std::to_string(num) + " not found";
            return false;
        }
        if (!streamData(body, &data, error))
            return false;
        *contents += data;
        *contents += '\n';
    } while (array);
    // An empty array, or a first token that is not a reference, leaves the contents empty.
    if (contents->empty()) {
        *error = "the page's contents name no object";
        return false;
    }
    return true;
}

int rgbOf(double r, double g, double b) {
    // Each component is clamped to [0, 1], then scaled and rounded: (1, 0.5, 0) gives 0xFF8000,
    // since 127.5 rounds to 128.
    const auto c = [](double v) { return static_cast<int>(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255.0)); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

struct State {
    // This is the identity matrix. q and Q save and restore the whole State on the saved stack.
    double m[6] = {1, 0, 0, 1, 0, 0};   // current transformation matrix a b c d e f
    double width = 1.0;
    int rgb = 0;
};

// Runs the operators of a content stream that bear on strokes.
void interpret(const std::string &s, std::vector<Stroke> *out) {
    std::vector<State> saved;
    State st;
    std::vector<double> nums;
    // This is set by a name token, so SC or SCN after a name records colour -1 instead of numbers.
    bool nameOperand = false;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const char c = s[i];
        if (isSpace(c)) {
            ++i;
        } else if (c == '%') {
            while (i < n && s[i] != '\n' && s[i] != '\r')
                ++i;
        } else if (c == '(') {
            // depth tracks nested parentheses, and a backslash skips the next character so an
            // escaped ) does not close the string. The string's text is ignored.
            int depth = 0;
            for (; i < n; ++i) {
                if (s[i] == '\\') {
                    ++i;
                } else if (s[i] == '(') {
                    ++depth;
                } else if (s[i] == ')' && --depth == 0) {
                    ++i;
                    break;
                }
            }
            // Any non-number token clears the operands, so only numbers directly before an
            // operator count.
            nums.clear();
        } else if (c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}') {
            // << and >> are dictionary bounds. Single brackets and braces are skipped, and a lone
            // < starts a hex string that is skipped whole.
            if ((c == '<' || c == '>') && i + 1 < n && s[i + 1] == c) {
                i += 2;   // a dictionary's bounds
            } else if (c == '<') {
                const size_t close = s.find('>', i);   // a hex string
                i = close == std::string::npos ? n : close + 1;
            } else {
                ++i;
            }
            nums.clear();
        } else if (c == '/') {
            ++i;
            while (i < n && !isSpace(s[i]) && !isDelimiter(s[i]))
                ++i;
            nameOperand = true;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
            char *end = nullptr;
            const double v = std::strtod(s.c_str() + i, &end);
            const size_t len = static_cast<size_t>(end - (s.c_str() + i));
            // A sign or dot that strtod cannot read is skipped one character at a time.
            if (len == 0) {
                ++i;
                continue;
            }
            nums.push_back(v);
            i += len;
        } else {
            const size_t from = i;
            while (i < n && !isSpace(s[i]) && !isDelimiter(s[i]))
                ++i;
            const std::string op = s.substr(from, i - from);
            const size_t k = nums.size();
            if (op == "q") {
                saved.push_back(st);
            } else if (op == "Q") {
                // A Q without a matching q is ignored.
                if (!saved.empty()) {
                    st = saved.back();
                    saved.pop_back();
                }
            } else if (op == "cm" && k >= 6) {
                // The last six numbers are taken as the operand matrix, and the new matrix is
                // operand times current. Example: current 1 0 0 1 10 20 with cm 2 0 0 2 0 0 gives
                // 2 0 0 2 10 20.
                const double *a = &nums[k - 6];
                const double *m = st.m;
                const double r[6] = {a[0] * m[0] + a[1] * m[2],        a[0] * m[1] + a[1] * m[3],
                                     a[2] * m[0] + a[3] * m[2],        a[2] * m[1] + a[3] * m[3],
                                     a[4] * m[0] + a[5] * m[2] + m[4], a[4] * m[1] + a[5] * m[3] + m[5]};
                std::copy(r, r + 6, st.m);
            } else if (op == "w" && k >= 1) {
                st.width = nums[k - 1];
            } else if (op == "RG" && k >= 3) {
                st.rgb = rgbOf(nums[k - 3], nums[k - 2], nums[k - 1]);
            } else if (op == "G" && k >= 1) {
                st.rgb = rgbOf(nums[k - 1], nums[k - 1], nums[k - 1]);
            } else if (op == "K") {
                // CMYK colour records -1, which widthsOf matches only when asked for -1. A
                // colour-space change resets the colour to 0.
                st.rgb = -1;
            } else if (op == "CS") {
                st.rgb = 0;
            } else if (op == "SC" || op == "SCN") {
                if (nameOperand)
                    st.rgb = -1;
                else if (k == 3)
                    st.rgb = rgbOf(nums[0], nums[1], nums[2]);
                else if (k == 1)
                    st.rgb = rgbOf(nums[0], nums[0], nums[0]);
                else
                    st.rgb = -1;
            } else if (op == "S" || op == "s" || op == "B" || op == "B*" || op == "b" || op == "b*") {
                // The width is scaled by the square root of the matrix's absolute determinant.
                // Matrix 2 0 0 2 gives determinant 4 and scale 2, so w 1.5 is recorded as 3. The
                // fill-and-stroke operators count as strokes too.
                const double scale = std::sqrt(std::fabs(st.m[0] * st.m[3] - st.m[1] * st.m[2]));
                out->push_back(Stroke{st.rgb, st.width * scale});
            }
            // Each operator consumes its operands and any pending name.
            nums.clear();
            nameOperand = false;
        }
    }
}

}  // namespace

bool pageStrokes(const std::string &pdfPath, std::vector<Stroke> *out, std::string *error) {
    out->clear();
    std::ifstream in(pdfPath, std::ios::binary);
    if (!in) {
        *error = "cannot open " + pdfPath;
        return false;
    }
    // The whole file is read into memory and searched as text.
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string contents;
    if (!firstPageContents(file, &contents, error))
        return false;
    interpret(contents, out);
    return true;
}

// Returns the widths of strokes of exactly this colour, in page order.
std::vector<double> widthsOf(const std::vector<Stroke> &strokes, int rgb) {
    std::vector<double> w;
    for (const Stroke &s : strokes)
        if (s.rgb == rgb)
            w.push_back(s.width);
    return w;
}

}  // namespace pdftest
