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

}  // namespace
}  // namespace isle
