/*
 * Lays out text with a real font and checks the lines, glyphs and colours that come out, first
 * straight from TextAtlas and then through LabelLayouts, which keeps layouts between calls. The
 * fixture's tests share one atlas, loaded once before the first of them, and are skipped when the
 * font is absent. The missing-font test stands outside the fixture, so it runs either way.
 */
#include "render/LabelLayouts.h"
#include "render/TextAtlas.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace isle {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextAtlasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        atlas_ = new TextAtlas();
        std::string error;
        // Load is tried only when the file exists; if either fails, loaded_ stays false and SetUp
        // skips each test.
        loaded_ = std::filesystem::exists(kFont) && atlas_->Load(kFont, error);
    }
    static void TearDownTestSuite() { delete atlas_; }
    void SetUp() override {
        if (!loaded_) GTEST_SKIP() << "the DejaVu font is not installed (fonts-dejavu-core)";
    }
    // BeginLayout has to prepare the layout before a run is appended. With a wrap of 0 only line
    // breaks in the text start a new line.
    TextLayout Lay(std::string_view text, float wrap = 0) {
        TextLayout out;
        atlas_->BeginLayout(out);
        atlas_->AppendRun(text, Color::White(), wrap, out);
        return out;
    }
    static TextAtlas* atlas_;
    static bool loaded_;
};
TextAtlas* TextAtlasTest::atlas_ = nullptr;
bool TextAtlasTest::loaded_ = false;

TEST_F(TextAtlasTest, WrapsBetweenWordsAndInsideAWordTooLongForALine) {
    float oneWord = Lay("island").Width();
    // Room for one word but not for two, so the break must fall at the space, and neither line's
    // width may include that space.
    TextLayout two = Lay("island island", oneWord * 1.2f);
    ASSERT_EQ(two.lineWidths.size(), 2u);
    EXPECT_NEAR(two.lineWidths[0], oneWord, 0.5f);
    EXPECT_NEAR(two.lineWidths[1], oneWord, 0.5f);
    // The second word starts its line at the left edge.
    float secondLineLeft = 1e9f;
    for (auto& q : two.quads)
        if (q.line == 1) secondLineLeft = std::min(secondLineLeft, q.p0.x);
    EXPECT_LT(secondLineLeft, 5.f);

    // Three words' width without a space, at 1.2 words a line: 3 / 1.2 = 2.5, so three lines.
    TextLayout chopped = Lay("islandislandisland", oneWord * 1.2f);
    EXPECT_EQ(chopped.lineWidths.size(), 3u);
    for (float w : chopped.lineWidths) EXPECT_LE(w, oneWord * 1.2f + 0.5f);

    // The empty line between the two breaks counts as well.
    EXPECT_EQ(Lay("one\ntwo\n\nfour").lineWidths.size(), 4u);
}

TEST_F(TextAtlasTest, UnknownAndBrokenCharactersShowAsQuestionMarks) {
    const TextLayout question = Lay("?");
    ASSERT_EQ(question.quads.size(), 1u);
    // After the euro sign come a lead byte alone, a byte UTF-8 never uses, and a sequence missing
    // its third byte. Each gives one mark, not one for each byte.
    for (std::string_view text : {"\xE2\x82\xAC" /* euro sign, beyond the atlas */, "\xC3", "\xFF", "\xE2\x82"}) {
        TextLayout t = Lay(text);
        ASSERT_EQ(t.quads.size(), 1u) << text.size();
        // The same corner in the atlas means the same glyph is drawn.
        EXPECT_EQ(t.quads[0].uv0, question.quads[0].uv0);
    }
    // Latin-1 letters are in the atlas, so names like "Zoë" show as written.
    TextLayout name = Lay("Zo\xC3\xAB");
    // Four bytes but three characters, as the last two bytes form one letter.
    ASSERT_EQ(name.quads.size(), 3u);
    EXPECT_NE(name.quads[2].uv0, question.quads[0].uv0);
}

TEST(TextAtlasLoad, AMissingFontIsReportedNotFatal) {
    TextAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.Load("/nonexistent/font.ttf", error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_FALSE(atlas.loaded());
    // Laying out with an atlas that failed to load must do no harm and give no quads.
    TextLayout out;
    atlas.BeginLayout(out);
    atlas.AppendRun("text", Color::White(), 0, out);
    EXPECT_TRUE(out.quads.empty());
}

}  // namespace
}  // namespace isle

namespace isle {
namespace {

TEST_F(TextAtlasTest, KeptLayoutsFollowTheLabelsChanges) {
    LabelLayouts layouts(*atlas_);
    TextLabel label;
    label.text = "Score 10";
    size_t quads = layouts.For(label, 0, 1).quads.size();
    layouts.For(label, 0, 2);
    EXPECT_EQ(layouts.layoutsMade(), 1);  // nothing changed, nothing laid out again

    label.text = "Score 100";
    EXPECT_EQ(layouts.For(label, 0, 3).quads.size(), quads + 1);
    label.color = Color::Red();
    EXPECT_EQ(layouts.For(label, 0, 4).quads.front().color, Color::Red());
    label.text = "<color=#00ff00>Go</color>";
    // The tags colour the text without being drawn, which leaves the two letters.
    EXPECT_EQ(layouts.For(label, 0, 5).quads.size(), 2u);
    EXPECT_EQ(layouts.For(label, 0, 5).quads.front().color, Color(0, 1, 0));
    label.richText = false;
    // With rich text off the tags are plain text, so every character gets a quad.
    EXPECT_EQ(layouts.For(label, 0, 6).quads.size(), label.text.size());
    // One for the first text and one for each of the four changes; the repeated calls added none.
    EXPECT_EQ(layouts.layoutsMade(), 5);

    // The label was last asked for with 6, so forgetting up to 7 drops its layout.
    layouts.Forget(7);
    EXPECT_EQ(layouts.size(), 0u);
}

}  // namespace
}  // namespace isle
