// Draws the game's icon, the knight's shield, as PNGs of the sizes a desktop asks for and as an
// SVG made from the same outlines, so every size shows the same picture.
//
//   shieldclimb_icon OUT_DIR SIZE...   writes OUT_DIR/<S>x<S>/apps/shieldclimb.png for each
//                                      size and OUT_DIR/scalable/apps/shieldclimb.svg
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace {

namespace fs = std::filesystem;

struct Point {
    // Fractional units of the 512 square. Coverage scales them to pixels and SvgPath writes them
    // unscaled, so one outline serves every size.
    double x, y;
};
using Outline = std::vector<Point>;

// Channels run from 0 to 1 and are not premultiplied by alpha; WritePng relies on that when it
// blends.
struct Colour {
    double r, g, b, a;
};

// One painted shape. The colour is held twice, as numbers for the PNGs and as a hex string for the
// SVG, so change both together: 0.20 * 255 = 51 is the 33 in "#333a47".
struct Layer {
    Outline outline;
    Colour colour;
    const char* svgColour;
    bool clipToField;  // drawn only where the shield's field is, like a painted charge
};

// Coordinates are in a 512-unit square, y pointing down as in SVG.
constexpr double kCanvas = 512.0;

// Quadratic curve: t = 0 gives a, t = 1 gives b, and c pulls the line towards itself without lying
// on it.
Point Bezier(Point a, Point c, Point b, double t) {
    const double u = 1.0 - t;
    return {u * u * a.x + 2 * u * t * c.x + t * t * b.x,
            u * u * a.y + 2 * u * t * c.y + t * t * b.y};
}

// A heater shield: a flat top with rounded shoulders, straight flanks, and two curves that
// meet in the point at the bottom.
Outline HeaterShield(double cx, double top, double halfWidth, double height) {
    // The proportions follow the size, so nested shields keep a similar shape. For the dark rim
    // (half width 192, top 34, height 452) the shoulder is 34.56 and the flanks end at y = 223.84.
    const double shoulder = halfWidth * 0.18;
    const double flankEnd = top + height * 0.42;
    const double bottom = top + height;
    Outline o;
    auto curve = [&o](Point a, Point c, Point b) {
        // Both ends are included, giving 25 points a curve. The straight flanks need no points of
        // their own, being the edges between the end of one curve and the start of the next.
        for (int i = 0; i <= 24; ++i) o.push_back(Bezier(a, c, b, i / 24.0));
    };
    // The walk starts at the upper left, goes down to the tip and up the right side. The flat top
    // is the closing edge from the last point back to the first.
    curve({cx - halfWidth + shoulder, top}, {cx - halfWidth, top},
          {cx - halfWidth, top + shoulder});
    curve({cx - halfWidth, flankEnd}, {cx - halfWidth, bottom - height * 0.22}, {cx, bottom});
    curve({cx, bottom}, {cx + halfWidth, bottom - height * 0.22}, {cx + halfWidth, flankEnd});
    curve({cx + halfWidth, top + shoulder}, {cx + halfWidth, top},
          {cx + halfWidth - shoulder, top});
    return o;
}

// Corners must follow each other around the shape; swapping two would make the edges cross.
Outline Rect(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Outline Circle(double cx, double cy, double r) {
    Outline o;
    // A polygon of 64 sides. The first point is not repeated at the end, since both Coverage and
    // SvgPath close the outline themselves.
    for (int i = 0; i < 64; ++i) {
        const double a = i * 2.0 * M_PI / 64.0;
        o.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return o;
}

// Shared by the blue layer, the PNG mask and the SVG clip path, so the charges are cut exactly
// where the blue ends in both formats.
Outline FieldOutline() {
    return HeaterShield(256, 62, 164, 396);
}

// Listed from back to front: both writers paint in this order, so a later layer covers an earlier
// one.
std::vector<Layer> ShieldLayers() {
    return {
        {HeaterShield(256, 34, 192, 452), {0.20, 0.23, 0.28, 1}, "#333a47", false},  // dark rim
        {HeaterShield(256, 44, 180, 430), {0.78, 0.81, 0.85, 1}, "#c7cfd9", false},  // steel
        {FieldOutline(), {0.17, 0.36, 0.70, 1}, "#2b5cb3", false},                   // blue field
        {HeaterShield(236, 62, 120, 250), {0.25, 0.47, 0.83, 1}, "#4078d4", true},   // sheen
        {Rect(226, 62, 286, 470), {0.95, 0.76, 0.30, 1}, "#f2c14d", true},  // cross, upright
        {Rect(92, 170, 420, 230), {0.95, 0.76, 0.30, 1}, "#f2c14d", true},  // cross, bar
        {Circle(256, 200, 46), {0.62, 0.44, 0.12, 1}, "#9e701f", false},    // boss ring
        {Circle(256, 200, 36), {0.99, 0.86, 0.45, 1}, "#fcdb73", false},    // boss
    };
}

// Fraction of each pixel of a size×size raster covered by the outline: exact along x,
// sampled at eight rows per pixel along y.
std::vector<float> Coverage(const Outline& outline, int size) {
    std::vector<float> cover(static_cast<std::size_t>(size) * size, 0.0f);
    // Pixels per unit: a 64 px icon gives 0.125.
    const double scale = size / kCanvas;
    constexpr int kRows = 8;
    std::vector<double> xs;
    for (int py = 0; py < size; ++py) {
        for (int sub = 0; sub < kRows; ++sub) {
            // The sample lies in the middle of its sub-row, converted back to canvas units. At
            // size 512 the first one is y = 0.0625.
            const double y = (py + (sub + 0.5) / kRows) / scale;
            xs.clear();
            for (std::size_t i = 0; i < outline.size(); ++i) {
                const Point a = outline[i];
                const Point b = outline[(i + 1) % outline.size()];
                // An edge counts when its ends lie on different sides of the row. Taking y equal
                // to the row as one fixed side counts a shared corner consistently, keeps the
                // number of crossings even, and skips level edges, which would divide by zero
                // below.
                if ((a.y <= y) == (b.y <= y)) continue;
                xs.push_back((a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x)) * scale);
            }
            std::sort(xs.begin(), xs.end());
            // Sorted crossings pair up as entry and exit, so the inside lies between 0 and 1, 2
            // and 3, and so on.
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
                const double x0 = std::clamp(xs[i], 0.0, static_cast<double>(size));
                const double x1 = std::clamp(xs[i + 1], 0.0, static_cast<double>(size));
                // Each touched pixel gets the width it shares with the span, divided by eight. A
                // span from 2.25 to 4.5 adds 0.75/8 to pixel 2, 1/8 to pixel 3 and 0.5/8 to pixel
                // 4; eight full rows add up to 1.
                for (int px = static_cast<int>(x0); px < size && px < x1; ++px) {
                    const double overlap = std::min(x1, px + 1.0) - std::max(x0, double(px));
                    if (overlap > 0)
                        cover[static_cast<std::size_t>(py) * size + px] +=
                            static_cast<float>(overlap / kRows);
                }
            }
        }
    }
    return cover;
}

bool WritePng(const fs::path& path, int size) {
    // Starts fully transparent, so whatever no layer covers stays see-through in the PNG.
    std::vector<double> rgba(static_cast<std::size_t>(size) * size * 4, 0.0);
    const std::vector<float> field = Coverage(FieldOutline(), size);
    for (const Layer& layer : ShieldLayers()) {
        const std::vector<float> cover = Coverage(layer.outline, size);
        for (std::size_t i = 0; i < cover.size(); ++i) {
            // Taking the smaller coverage clips a charge to the field while keeping the field's
            // soft edge. The cap at 1 absorbs rounding in the summed coverage.
            const double a =
                std::min(1.0, static_cast<double>(layer.clipToField ? std::min(cover[i], field[i])
                                                                    : cover[i])) *
                layer.colour.a;
            // Skipping empty pixels also keeps outA above zero for the division below.
            if (a <= 0) continue;
            double* p = &rgba[i * 4];
            // The usual "over" blend for colours that are not premultiplied. On an empty pixel
            // outA equals a and the colour is src unchanged; with a = 0.5 over an opaque pixel
            // outA is 1 and the two colours mix half and half.
            const double outA = a + p[3] * (1 - a);
            const double src[3] = {layer.colour.r, layer.colour.g, layer.colour.b};
            for (int c = 0; c < 3; ++c) p[c] = (src[c] * a + p[c] * p[3] * (1 - a)) / outA;
            p[3] = outA;
        }
    }
    std::vector<unsigned char> bytes(rgba.size());
    for (std::size_t i = 0; i < rgba.size(); ++i)
        bytes[i] = static_cast<unsigned char>(std::lround(std::clamp(rgba[i], 0.0, 1.0) * 255));
    // The last argument is the row length in bytes: four channels a pixel, without padding.
    return stbi_write_png(path.c_str(), size, size, 4, bytes.data(), size * 4) != 0;
}

std::string SvgPath(const Outline& outline) {
    std::string d;
    char buffer[48];
    for (std::size_t i = 0; i < outline.size(); ++i) {
        // Coordinates are rounded to a tenth of a unit. The first point gives "M" and the others "
        // L", so the longest piece for a 512 canvas, " L512.0 512.0", fits the buffer easily.
        std::snprintf(buffer, sizeof buffer, "%s%.1f %.1f", i == 0 ? "M" : " L", outline[i].x,
                      outline[i].y);
        d += buffer;
    }
    return d + " Z";
}

bool WriteSvg(const fs::path& path) {
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" "
           "viewBox=\"0 0 512 512\">\n"
        << "  <defs><clipPath id=\"field\"><path d=\"" << SvgPath(FieldOutline())
        << "\"/></clipPath></defs>\n";
    for (const Layer& layer : ShieldLayers()) {
        out << "  <path fill=\"" << layer.svgColour << "\""
            << (layer.clipToField ? " clip-path=\"url(#field)\"" : "") << " d=\""
            << SvgPath(layer.outline) << "\"/>\n";
    }
    out << "</svg>\n";
    // A file that could not be opened leaves the stream failed, the writes above then do nothing,
    // and this returns false.
    return static_cast<bool>(out);
}

bool Prepare(const fs::path& dir) {
    // With an error code the call reports failure instead of throwing, and a directory that
    // already exists is no error.
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        std::fprintf(stderr, "shieldclimb_icon: cannot create %s: %s\n", dir.c_str(),
                     ec.message().c_str());
    return !ec;
}

}  // namespace

// Exits with 2 for bad arguments and 1 for a failed write. Sizes are handled one at a time, so
// icons written before a bad argument stay on disk.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR SIZE...\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
        // Text that is not a number gives 0, which the range check below rejects.
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "shieldclimb_icon: size '%s' is not between 16 and 1024\n",
                         argv[i]);
            return 2;
        }
        const fs::path dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        if (!Prepare(dir) || !WritePng(dir / "shieldclimb.png", size)) {
            std::fprintf(stderr, "shieldclimb_icon: cannot write the %d px icon\n", size);
            return 1;
        }
    }
    // The SVG fits every size, so it is written once, after all the PNGs.
    const fs::path scalable = out / "scalable" / "apps";
    if (!Prepare(scalable) || !WriteSvg(scalable / "shieldclimb.svg")) {
        std::fprintf(stderr, "shieldclimb_icon: cannot write the SVG icon\n");
        return 1;
    }
    return 0;
}
