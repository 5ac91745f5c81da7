// Draws a balancing report as a picture: the win rate and the median time to win of every level,
// one line a skill, from the CSV that scripts/balance writes.
//
//   isle-balance-plot REPORT.csv PICTURE.png

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace {

struct Rgb {
    unsigned char r, g, b;
};

// One line of the report. A median of NAN means there is no time to show.
struct Row {
    std::string mode, skill;
    int level = 0, runs = 0, won = 0;
    double medianSeconds = NAN;
};

// An RGB image, three bytes a pixel, row by row from the top, so y grows downwards. It starts out
// white.
class Picture {
public:
    Picture(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h * 3), 255) {}

    // Mixes a colour into one pixel by the share a. Pixels outside the picture are skipped, so
    // shapes may run over its edges, and a share above 1 counts as 1. Half of a 40 over a 255
    // gives 147.
    void Blend(int x, int y, Rgb c, float a) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0) return;
        unsigned char* p = &px_[static_cast<size_t>((y * w_ + x) * 3)];
        a = std::min(a, 1.f);
        p[0] = static_cast<unsigned char>(p[0] + (c.r - p[0]) * a);
        p[1] = static_cast<unsigned char>(p[1] + (c.g - p[1]) * a);
        p[2] = static_cast<unsigned char>(p[2] + (c.b - p[2]) * a);
    }
    // The right and bottom ends are left out, so y to y + 1 is a line one pixel thick.
    void Fill(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Blend(x, y, c, 1);
    }
    // A thick line drawn as overlapping discs: plain, and smooth enough for a chart.
    void Line(float x0, float y0, float x1, float y1, Rgb c, float width) {
        float len = std::hypot(x1 - x0, y1 - y0);
        // About one disc for each pixel of length; at least one step, so that a line of no length
        // does not divide by zero.
        int steps = std::max(1, static_cast<int>(len));
        for (int i = 0; i <= steps; ++i) Dot(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, width / 2, c);
    }
    void Dot(float cx, float cy, float radius, Rgb c) {
        for (int y = static_cast<int>(cy - radius - 1); y <= static_cast<int>(cy + radius + 1); ++y)
            for (int x = static_cast<int>(cx - radius - 1); x <= static_cast<int>(cx + radius + 1); ++x) {
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // The distance from the pixel's centre gives a soft rim one pixel wide: with
                // radius 4.5 the colour is full up to 4 pixels out and gone at 5.
                Blend(x, y, c, radius + 0.5f - d);
            }
    }
    bool Save(const std::string& path) const { return stbi_write_png(path.c_str(), w_, h_, 3, px_.data(), w_ * 3) != 0; }

private:
    int w_, h_;
    std::vector<unsigned char> px_;
};

// Draws text from a TrueType file held in memory. The font info points into data_, so those bytes
// must stay in place and unchanged for as long as it is used.
class Font {
public:
    bool Load(const char* path) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened leaves data_ empty, which turns Draw into a no-op.
        data_.assign(std::istreambuf_iterator<char>(in), {});
        return !data_.empty() && stbtt_InitFont(&info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
    }
    // Draws text with its top-left corner at (x, y); anchorX 0.5 centres it, 1 right-aligns it.
    void Draw(Picture& pic, const std::string& text, float x, float y, float px, Rgb c, float anchorX = 0) {
        if (data_.empty()) return;
        float scale = stbtt_ScaleForPixelHeight(&info_, px);
        int ascent, descent, gap;
        stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
        x -= Width(text, scale) * anchorX;
        // Glyph boxes are measured from the baseline, so the top edge asked for is moved down by
        // the ascent.
        float baseline = y + ascent * scale;
        // Each byte is taken as one codepoint; unsigned keeps those above 127 from turning
        // negative.
        for (unsigned char ch : text) {
            int advance, lsb, x0, y0, x1, y1;
            stbtt_GetCodepointHMetrics(&info_, ch, &advance, &lsb);
            stbtt_GetCodepointBitmapBox(&info_, ch, scale, scale, &x0, &y0, &x1, &y1);
            int gw = x1 - x0, gh = y1 - y0;
            // A space has an empty box: nothing is drawn, but the pen still moves on.
            if (gw > 0 && gh > 0) {
                std::vector<unsigned char> glyph(static_cast<size_t>(gw * gh));
                stbtt_MakeCodepointBitmap(&info_, glyph.data(), gw, gh, gw, scale, scale, ch);
                for (int gy = 0; gy < gh; ++gy)
                    for (int gx = 0; gx < gw; ++gx)
                        pic.Blend(static_cast<int>(x) + x0 + gx, static_cast<int>(baseline) + y0 + gy, c,
                                  glyph[static_cast<size_t>(gy * gw + gx)] / 255.f);
            }
            x += advance * scale;
        }
    }

private:
    // Adds up the same advances that Draw moves by, without kerning, so centred and right-aligned
    // text lands where it should.
    float Width(const std::string& text, float scale) {
        float w = 0;
        for (unsigned char ch : text) {
            int advance, lsb;
            stbtt_GetCodepointHMetrics(&info_, ch, &advance, &lsb);
            w += advance * scale;
        }
        return w;
    }
    std::vector<unsigned char> data_;
    stbtt_fontinfo info_{};
};

// Splits at every comma, with no regard for quotes. An empty last cell is lost: "a,b," gives two
// cells.
std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, ',')) out.push_back(cell);
    return out;
}

// Empty, unreadable or out-of-range text gives NAN. Only the start has to be a number, so "12x"
// reads as 12.
double ToNumber(const std::string& s) {
    if (s.empty()) return NAN;
    try {
        return std::stod(s);
    } catch (...) {
        return NAN;
    }
}

// The colours repeat after the fifth skill.
Rgb SkillColour(size_t i) {
    static const Rgb colours[] = {{40, 110, 200}, {230, 130, 30}, {200, 50, 60}, {60, 160, 80}, {130, 80, 170}};
    return colours[i % 5];
}

}  // namespace

int main(int argc, char** argv) {
    // Wrong usage exits with 2; a failure to read the report or write the picture exits with 1.
    if (argc != 3) {
        std::cerr << "usage: isle-balance-plot REPORT.csv PICTURE.png\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "isle-balance-plot: cannot read " << argv[1] << '\n';
        return 1;
    }
    std::string line;
    std::getline(in, line);
    std::vector<std::string> header = SplitCsv(line);
    // Columns are found by their name in the header, so their order in the report is free. A
    // missing one gives -1.
    auto column = [&](const char* name) {
        auto it = std::find(header.begin(), header.end(), name);
        return it == header.end() ? -1 : static_cast<int>(it - header.begin());
    };
    const int cMode = column("mode"), cLevel = column("level"), cSkill = column("skill"), cRuns = column("runs"),
              cWon = column("won"), cMedian = column("median_seconds");
    if (cMode < 0 || cLevel < 0 || cSkill < 0 || cRuns < 0 || cWon < 0 || cMedian < 0) {
        std::cerr << "isle-balance-plot: " << argv[1] << " lacks the report's columns\n";
        return 1;
    }
    std::vector<Row> rows;
    std::vector<std::string> skills;
    int maxLevel = 1;
    // The time axis reaches at least 10 seconds, so its top is never zero when values are divided
    // by it.
    double maxSeconds = 10;
    while (std::getline(in, line)) {
        std::vector<std::string> cells = SplitCsv(line);
        // A row may be one cell short, as SplitCsv leaves it when the last cell is empty. The
        // resize below puts that cell back as empty text, which reads as NAN.
        if (static_cast<int>(cells.size()) < static_cast<int>(header.size()) - 1) continue;
        cells.resize(header.size());
        Row r;
        r.mode = cells[cMode];
        r.skill = cells[cSkill];
        r.level = static_cast<int>(ToNumber(cells[cLevel]));
        r.runs = static_cast<int>(ToNumber(cells[cRuns]));
        r.won = static_cast<int>(ToNumber(cells[cWon]));
        r.medianSeconds = ToNumber(cells[cMedian]);
        // The axis starts at level 1, and the win rate divides by the number of runs.
        if (r.level < 1 || r.runs < 1) continue;
        // Skills keep the order in which they first appear; that index picks the colour in both
        // panels and the legend.
        if (std::find(skills.begin(), skills.end(), r.skill) == skills.end()) skills.push_back(r.skill);
        maxLevel = std::max(maxLevel, r.level);
        if (!std::isnan(r.medianSeconds)) maxSeconds = std::max(maxSeconds, r.medianSeconds);
        rows.push_back(r);
    }
    if (rows.empty()) {
        std::cerr << "isle-balance-plot: no rows in " << argv[1] << '\n';
        return 1;
    }
    // Rounds the axis up to a whole ten: a longest median of 43 gives 50.
    maxSeconds = std::ceil(maxSeconds / 10) * 10;

    const int W = 900, H = 800, left = 80, right = 40, panelH = 260;
    const int top1 = 80, top2 = top1 + panelH + 90;
    Picture pic(W, H);
    Font font;
    if (!font.Load(ISLE_FONT_PATH)) std::cerr << "isle-balance-plot: no font at " << ISLE_FONT_PATH << "; drawing without labels\n";
    const Rgb ink{40, 40, 48}, grid{225, 228, 232}, soft{120, 120, 130};
    font.Draw(pic, rows.front().mode + ": how each skill fares, level by level", W / 2.f, 18, 26, ink, 0.5f);

    // Spreads the levels over the plot's 780 pixels: four of them stand at 80, 340, 600 and 860. A
    // single level goes in the middle, as the division would otherwise be by zero.
    auto xAt = [&](int level) {
        return left + (W - left - right) * (maxLevel == 1 ? 0.5f : (level - 1) / static_cast<float>(maxLevel - 1));
    };
    struct Panel {
        int top;
        const char* title;
        double maxValue;
        const char* unit;
    };
    const Panel panels[] = {{top1, "levels won (%)", 100, "%"}, {top2, "median time to win (s)", maxSeconds, "s"}};
    for (size_t p = 0; p < 2; ++p) {
        const Panel& pan = panels[p];
        font.Draw(pic, pan.title, left, pan.top - 34, 20, ink);
        for (int g = 0; g <= 4; ++g) {
            int y = pan.top + panelH - panelH * g / 4;
            pic.Fill(left, y, W - right, y + 1, grid);
            char label[32];
            std::snprintf(label, sizeof label, "%g", pan.maxValue * g / 4);
            font.Draw(pic, label, left - 10, y - 9, 16, soft, 1);
        }
        for (int level = 1; level <= maxLevel; ++level) {
            int x = static_cast<int>(xAt(level));
            pic.Fill(x, pan.top + panelH, x + 1, pan.top + panelH + 6, soft);
            font.Draw(pic, std::to_string(level), static_cast<float>(x), pan.top + panelH + 8, 16, soft, 0.5f);
        }
        for (size_t s = 0; s < skills.size(); ++s) {
            float lastX = 0, lastY = 0;
            bool have = false;
            for (int level = 1; level <= maxLevel; ++level) {
                // The first row for this level and skill counts and later ones are ignored. The
                // mode is not compared.
                auto it = std::find_if(rows.begin(), rows.end(),
                                       [&](const Row& r) { return r.level == level && r.skill == skills[s]; });
                // A level with no row leaves the last point standing, so the line runs straight
                // across the gap, unlike at a NAN.
                if (it == rows.end()) continue;
                double v = p == 0 ? 100.0 * it->won / it->runs : it->medianSeconds;
                if (std::isnan(v)) {
                    have = false;  // no win to time: the line breaks there
                    continue;
                }
                // Larger values must stand higher, so the height is taken from the foot: 7 wins in
                // 20 runs is 35%, 91 pixels up, y 249 in the first panel.
                float x = xAt(level), y = pan.top + panelH - static_cast<float>(panelH * std::min(v, pan.maxValue) / pan.maxValue);
                if (have) pic.Line(lastX, lastY, x, y, SkillColour(s), 3);
                pic.Dot(x, y, 4.5f, SkillColour(s));
                lastX = x, lastY = y, have = true;
            }
        }
    }
    font.Draw(pic, "level", W / 2.f, top2 + panelH + 30, 16, soft, 0.5f);
    // The legend, one swatch a skill.
    float lx = left;
    for (size_t s = 0; s < skills.size(); ++s) {
        pic.Fill(static_cast<int>(lx), H - 30, static_cast<int>(lx) + 24, H - 24, SkillColour(s));
        font.Draw(pic, skills[s], lx + 30, H - 38, 18, ink);
        lx += 160;
    }
    if (!pic.Save(argv[2])) {
        std::cerr << "isle-balance-plot: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
