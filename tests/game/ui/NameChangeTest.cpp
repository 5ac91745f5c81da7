#include <gtest/gtest.h>

#include "game/ui/NameChange.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

TEST(NameChange, ShowsTheStoredNameAndKeepsAnEditedOneAcrossLaunches) {
    test::TestWorld w;
    auto* label = w.Create("Name")->AddComponent<TextLabel>();
    auto* field = w.Create("Field")->AddComponent<InputField>();
    auto* names = w.Create("NameChange")->AddComponent<NameChange>([&](NameChange& n) {
        n.UserName = label;
        n.UserNameInput = field;
    });
    w.Step();
    EXPECT_EQ(label->text, "Player");  // nothing stored yet
    EXPECT_EQ(field->text, "Player");

    for (const char* typed : {"Mara", ""}) {
        field->SetTextWithoutNotify(typed);
        names->SetName();
        EXPECT_EQ(label->text, typed);
        EXPECT_EQ(w.settings().GetString("CurPlayer", "unset"), typed);
    }
    field->SetTextWithoutNotify("Mara");
    names->SetName();
    w.ReopenSettings();
    EXPECT_EQ(w.settings().GetString("CurPlayer"), "Mara");
}

// A name edited by hand in the file shows on one line, without what the font cannot draw, and the
// field starts from what is shown, so confirming it stores the clean name.
TEST(NameChange, AStoredNameIsShownWithoutWhatTheFontCannotDraw) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    for (const Case& c : {Case{"A\aB\nC\tD", "ABCD"}, Case{"Ann\r\nLee\x7f", "AnnLee"}, Case{"Zo\u00e9", "Zo\u00e9"},
                          Case{"\u2603\a", ""}}) {
        SCOPED_TRACE(c.stored);
        test::TestWorld w;
        w.settings().SetString(NameChange::CurPlayer_PPK, c.stored);
        auto* label = w.Create("Name")->AddComponent<TextLabel>();
        auto* field = w.Create("Field")->AddComponent<InputField>();
        auto* names = w.Create("NameChange")->AddComponent<NameChange>([&](NameChange& n) {
            n.UserName = label;
            n.UserNameInput = field;
        });
        w.Step();
        EXPECT_EQ(label->text, c.shown);
        EXPECT_EQ(field->text, c.shown);
        names->SetName();
        EXPECT_EQ(w.settings().GetString(NameChange::CurPlayer_PPK), c.shown);
    }
}

}  // namespace
}  // namespace isle
