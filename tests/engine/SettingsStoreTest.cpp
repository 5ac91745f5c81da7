// The settings store keeps the player's progress through bad values, strange files, a second game on
// the same folder and failing disks; what it cannot do it says, once, with the reason.
#include <fstream>
#include <future>
#include <limits>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/EngineWorld.h"

namespace isle {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The warnings on the console that contain `text`.
std::vector<std::string> Warnings(test::EngineWorld& w, std::string_view text) {
    std::vector<std::string> out;
    for (const LogEntry& e : w.console().Entries())
        if (e.level == LogLevel::Warning && e.text.find(text) != std::string::npos) out.push_back(e.text);
    return out;
}

std::vector<fs::path> DamagedCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("settings.json.damaged-")) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The test world gives the console; the store under test is made on a folder of its own after it.
struct StoreOnFolder {
    test::EngineWorld w;
    test::TempDir data;
    fs::path file() const { return data.path() / "settings.json"; }
};

TEST(SettingsStore, AFloatThatIsNotFiniteIsRefusedAndTheLevelSurvives) {
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        test::EngineWorld w;
        Settings::SetInt("MaxPassedLevel", 5);
        Settings::SetFloat("Volume", 0.5f);
        Settings::SetFloat("Volume", bad);
        EXPECT_EQ(Warnings(w, "The setting \"Volume\" was not changed").size(), 1u);
        EXPECT_EQ(Settings::GetFloat("Volume"), 0.5f);
        ASSERT_TRUE(Settings::Save());
        w.ReopenSettings();
        EXPECT_EQ(Settings::GetInt("MaxPassedLevel"), 5);
        EXPECT_EQ(Settings::GetFloat("Volume"), 0.5f);
        EXPECT_TRUE(w.settings().SetAsidePath().empty());
    }
}

// A value the game cannot use is dropped with a warning naming it; the others are kept, and the file
// as it was is copied aside before a save rewrites it.
TEST(SettingsStore, ADamagedValueIsDroppedAndTheOthersKept) {
    const char* damaged[] = {R"({"int": 2147483648})", R"({"int": -2147483649})", R"({"int": 1e30})",
                             R"({"int": 1.5})",        R"({"int": "5"})",         R"({"int": true})",
                             R"({"float": 1e300})",    R"({"float": "x"})",       R"({"string": 3})",
                             R"({"bytes": "zz"})",     R"({"colour": 1})",        R"(7)"};
    for (const char* value : damaged) {
        SCOPED_TRACE(value);
        StoreOnFolder t;
        std::string original = R"({"version": 1, "values": {"MaxPassedLevel": {"int": 7}, "Bad": )" + std::string(value) +
                               R"(, "CurPlayer": {"string": "Ann"}}})";
        WriteFile(t.file(), original);
        {
            SettingsStore s(t.data.path());
            EXPECT_EQ(s.GetInt("MaxPassedLevel"), 7);
            EXPECT_EQ(s.GetString("CurPlayer"), "Ann");
            EXPECT_FALSE(s.HasKey("Bad"));
            EXPECT_EQ(Warnings(t.w, "\"Bad\" is ").size(), 1u);
            ASSERT_FALSE(s.SetAsidePath().empty());
            EXPECT_EQ(ReadFile(s.SetAsidePath()), original);
            s.SetInt("MaxPassedLevel", 8);
            EXPECT_TRUE(s.Save());
        }
        SettingsStore again(t.data.path());
        EXPECT_EQ(again.GetInt("MaxPassedLevel"), 8);
        EXPECT_EQ(again.GetString("CurPlayer"), "Ann");
        EXPECT_EQ(DamagedCopies(t.data.path()).size(), 1u);
    }
}

// Progress and coins are whole numbers counted up from 0: a count below it in the file (edited by
// hand) is a damaged value, read as none, so the next coins or level won are not swallowed by it; so
// is a count stored as another type, which would else be read as 0 without a word and saved over.
// Other numbers keep their sign and type, and a save does not bring the bad count back from the disk.
TEST(SettingsStore, ADamagedCountIsDroppedAndTheOthersKept) {
    struct Case {
        const char* key;
        std::string stored;  // the tagged value in the file
        int read;            // what the game reads
        const char* warning;  // why it was dropped, or none when it is kept
    };
    const std::string lowest = std::to_string(std::numeric_limits<int>::min());
    for (const Case& c : {Case{"MyCoins", R"({"int": -50})", 0, "a count below 0"},
                          Case{"MaxPassedLevel", R"({"int": -1})", 0, "a count below 0"},
                          Case{"MaxPassedLevel_TubeRun", R"({"int": )" + lowest + "}", 0, "a count below 0"},
                          Case{"MyCoins", R"({"float": 3.5})", 0, R"(a count stored as "float", not "int")"},
                          Case{"MyCoins", R"({"float": 12})", 0, R"(a count stored as "float", not "int")"},
                          Case{"MaxPassedLevel", R"({"string": "4"})", 0, R"(a count stored as "string", not "int")"},
                          Case{"MaxPassedLevel_BombDrive", R"({"bytes": "34"})", 0,
                               R"(a count stored as "bytes", not "int")"},
                          Case{"MyCoins", R"({"int": 0})", 0, nullptr}, Case{"Offset", R"({"int": -3})", -3, nullptr},
                          Case{"Offset", R"({"float": 3.5})", 0, nullptr}}) {
        SCOPED_TRACE(std::string(c.key) + " " + c.stored);
        bool kept = !c.warning;
        StoreOnFolder t;
        WriteFile(t.file(), R"({"version": 1, "values": {")" + std::string(c.key) + R"(": )" + c.stored +
                                R"(, "CurPlayer": {"string": "Ann"}}})");
        {
            SettingsStore s(t.data.path());
            EXPECT_EQ(s.HasKey(c.key), kept);
            EXPECT_EQ(s.GetInt(c.key, 0), c.read);
            auto said = Warnings(t.w, "\"" + std::string(c.key) + "\" is ");
            ASSERT_EQ(said.size(), kept ? 0u : 1u);
            EXPECT_EQ(s.SetAsidePath().empty(), kept);
            if (!kept) {
                EXPECT_THAT(said[0], HasSubstr(c.warning));
                EXPECT_THAT(ReadFile(s.SetAsidePath()), HasSubstr(c.stored)) << "the copy keeps the count";
            }
            s.SetString("CurPlayer", "Bo");
            ASSERT_TRUE(s.Save());
        }
        SettingsStore again(t.data.path());
        EXPECT_EQ(again.HasKey(c.key), kept);
        EXPECT_EQ(again.GetString("CurPlayer"), "Bo");
        EXPECT_TRUE(again.SetAsidePath().empty()) << "the saved file is sound";
    }
}

TEST(SettingsStore, ASecondGameOnTheFolderPlaysWithoutSaving) {
    StoreOnFolder t;
    auto first = std::make_unique<SettingsStore>(t.data.path());
    first->SetInt("MaxPassedLevel", 6);
    ASSERT_TRUE(first->Save());
    {
        SettingsStore second(t.data.path());
        EXPECT_TRUE(second.FolderHeldElsewhere());
        EXPECT_EQ(Warnings(t.w, "Another game is using the data folder " + t.data.path().string()).size(), 1u);
        EXPECT_EQ(second.GetInt("MaxPassedLevel"), 6) << "it still plays from the saved level";
        second.SetInt("MaxPassedLevel", 2);
        EXPECT_FALSE(second.Save());
    }
    EXPECT_EQ(SettingsStore(t.data.path() / "elsewhere").FolderHeldElsewhere(), false);
    first.reset();
    SettingsStore later(t.data.path());
    EXPECT_FALSE(later.FolderHeldElsewhere()) << "the lock goes with the game that held it";
    EXPECT_EQ(later.GetInt("MaxPassedLevel"), 6);
}

// Another copy of the game (one that does not honour the lock, or an older one) saved higher progress
// while this one played: saving does not lower it, and keeps that copy's other changes.
TEST(SettingsStore, SavingKeepsTheHigherProgressOnDisk) {
    StoreOnFolder t;
    {
        SettingsStore s(t.data.path());
        s.SetInt("MaxPassedLevel", 3);
        s.SetInt("MyCoins", 10);
        s.SetInt("MaxPassedLevel_TubeRun", 2);
        s.SetString("CurPlayer", "Ann");
        ASSERT_TRUE(s.Save());
        WriteFile(t.file(), R"({"version": 1, "values": {"MaxPassedLevel": {"int": 5}, "MyCoins": {"int": 20},
            "MaxPassedLevel_TubeRun": {"int": 4}, "CurPlayer": {"string": "Bo"}, "Volume": {"float": 0.25}}})");
        s.SetInt("MaxPassedLevel", 4);
        s.SetInt("MyCoins", 12);
        s.SetInt("MaxPassedLevel_TubeRun", 3);
        s.SetInt("RELOADLEVEL", 0);
        ASSERT_TRUE(s.Save());
        EXPECT_EQ(s.GetInt("MaxPassedLevel"), 5) << "the store reads what it wrote";
    }
    SettingsStore again(t.data.path());
    EXPECT_EQ(again.GetInt("MaxPassedLevel"), 5);
    EXPECT_EQ(again.GetInt("MyCoins"), 20);
    EXPECT_EQ(again.GetInt("MaxPassedLevel_TubeRun"), 4);
    EXPECT_EQ(again.GetString("CurPlayer"), "Bo") << "a value this game did not change is the other's";
    EXPECT_EQ(again.GetFloat("Volume"), 0.25f);
    EXPECT_EQ(again.GetInt("RELOADLEVEL", 9), 0);
    // Erasing the progress on purpose (the designer's reset) still lowers it.
    again.DeleteKey("MaxPassedLevel");
    again.SetInt("MaxPassedLevel", 0);
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(again.GetInt("MaxPassedLevel"), 0);
    again.DeleteAll();
    ASSERT_TRUE(again.Save());
    EXPECT_FALSE(SettingsStore(t.data.path() / "x").HasKey("MyCoins"));
}

TEST(SettingsStore, ATemporaryFileOfAnotherSaveIsNeverWrittenThrough) {
    StoreOnFolder t;
    SettingsStore s(t.data.path());
    fs::path victim = t.data.path() / "victim.txt";
    WriteFile(victim, "keep me");
    // A leftover temporary name pointing elsewhere (a second writer's, or planted).
    fs::create_symlink(victim, t.data.path() / "settings.json.tmp");
    s.SetInt("MaxPassedLevel", 2);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(ReadFile(victim), "keep me");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(t.file())));
    for (auto& e : fs::directory_iterator(t.data.path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("settings.json.tmp-")) << e.path();
}

TEST(SettingsStore, TemporariesOfASaveCutShortAreClearedAtTheNextLaunch) {
    StoreOnFolder t;
    WriteFile(t.data.path() / "settings.json.tmp-a1b2c3", "{\"version\": 1, \"val");
    SettingsStore s(t.data.path());
    EXPECT_FALSE(fs::exists(t.data.path() / "settings.json.tmp-a1b2c3"));
}

// A FIFO would hold a reading open until someone writes; nothing that is not a plain file is read or
// replaced, and the game starts at once.
TEST(SettingsStore, ASettingsPathThatIsNotARegularFileIsRefusedAtOnce) {
    enum Kind { Fifo, Folder, Device };
    for (Kind kind : {Fifo, Folder, Device}) {
        SCOPED_TRACE(kind);
        StoreOnFolder t;
        if (kind == Fifo) {
            ASSERT_EQ(::mkfifo(t.file().c_str(), 0644), 0);
        }
        if (kind == Folder) fs::create_directory(t.file());
        if (kind == Device) fs::create_symlink("/dev/zero", t.file());
        std::promise<void> loaded;
        auto done = loaded.get_future();
        std::unique_ptr<SettingsStore> store;
        std::thread loader([&] {
            store = std::make_unique<SettingsStore>(t.data.path());
            loaded.set_value();
        });
        bool inTime = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        if (!inTime) {  // let a blocked reading go, so the test can fail rather than hang
            int fd = ::open(t.file().c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
        loader.join();
        ASSERT_TRUE(inTime) << "the store waited on the settings path";
        EXPECT_THAT(store->NotSavingBecause(), HasSubstr("not a regular file"));
        EXPECT_EQ(Warnings(t.w, "not a regular file").size(), 1u);
        store->SetInt("MaxPassedLevel", 3);
        EXPECT_FALSE(store->Save());
        store.reset();
        EXPECT_FALSE(fs::is_regular_file(t.file())) << "left as it was";
        EXPECT_TRUE(DamagedCopies(t.data.path()).empty());
    }
}

// Runs `body` in a child process as a user without root's rights, so folder permissions hold;
// returns its exit status, or -1 where no such user can be taken.
int AsPlainUser(const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(200);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 200) return -1;
    return WEXITSTATUS(status);
}

TEST(SettingsStore, ADamagedFileThatCannotBeSetAsideIsKeptAndTheMessageSaysWhy) {
    StoreOnFolder t;
    fs::path folder = t.data.path() / "readonly";
    fs::create_directory(folder);
    WriteFile(folder / "settings.json", "{\"values\": {\"MaxPassedLevel\": {\"int\": 4}");
    ::chmod(t.data.path().c_str(), 0755);
    ::chmod(folder.c_str(), 0555);
    int status = AsPlainUser([&] {
        test::EngineWorld w;
        SettingsStore s(folder);
        auto said = Warnings(w, "could not be set aside (Permission denied), so the game saves nothing over it");
        s.SetInt("MaxPassedLevel", 1);
        bool saved = s.Save();
        bool why = !Warnings(w, "The settings were not saved: the damaged settings file").empty();
        return said.size() == 1 && !saved && why ? 0 : 1;
    });
    ::chmod(folder.c_str(), 0755);
    if (status < 0) {
        GTEST_SKIP() << "no unprivileged user to take here, and root ignores folder permissions";
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(folder / "settings.json"), "{\"values\": {\"MaxPassedLevel\": {\"int\": 4}");
}

TEST(SettingsStore, AFailedSaveSaysWhyOnceWhileTheCauseLasts) {
    StoreOnFolder t;
    WriteFile(t.data.path() / "plain-file", "");
    SettingsStore s(t.data.path() / "plain-file" / "isle-rush");
    for (int level = 1; level <= 3; ++level) {
        s.SetInt("MaxPassedLevel", level);
        EXPECT_FALSE(s.Save());
        s.SetInt("MyCoins", level);
        EXPECT_FALSE(s.Save());
    }
    auto said = Warnings(t.w, "The settings could not be saved to ");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_THAT(said[0], HasSubstr(": Not a directory"));
}

TEST(SettingsStore, OnlyTheLastFewDamagedFilesAreKept) {
    StoreOnFolder t;
    for (int i = 0; i < 5; ++i) {
        WriteFile(t.file(), "damaged " + std::to_string(i));
        SettingsStore s(t.data.path());
        ASSERT_FALSE(s.SetAsidePath().empty());
    }
    auto copies = DamagedCopies(t.data.path());
    ASSERT_EQ(copies.size(), static_cast<size_t>(SettingsStore::kDamagedCopiesKept));
    EXPECT_EQ(ReadFile(copies.back()), "damaged 4");
    EXPECT_EQ(ReadFile(copies.front()), "damaged 2");
}

TEST(SettingsStore, AFileOfANewerFormatIsReadButNotRewrittenAsAnOlderOne) {
    StoreOnFolder t;
    const std::string newer =
        R"({"version": 2, "values": {"MaxPassedLevel": {"int": 6}, "Skin": {"int": 2, "unlocked": [1, 2]}}, "cloud": true})";
    WriteFile(t.file(), newer);
    SettingsStore s(t.data.path());
    EXPECT_EQ(s.GetInt("MaxPassedLevel"), 6);
    EXPECT_EQ(Warnings(t.w, "was written by a newer version of the game (format 2, this one knows 1)").size(), 1u);
    s.SetInt("MaxPassedLevel", 7);
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(Warnings(t.w, "The settings were not saved: ").size(), 1u);
    EXPECT_EQ(ReadFile(t.file()), newer);
}

TEST(SettingsStore, AFileOverAMegabyteIsTreatedAsDamaged) {
    StoreOnFolder t;
    std::string huge = R"({"version": 1, "values": {"MaxPassedLevel": {"int": 3}, "Pad": {"string": ")" +
                       std::string(settings_file::kMaxBytes, 'x') + "\"}}}";
    WriteFile(t.file(), huge);
    {
        SettingsStore s(t.data.path());
        EXPECT_FALSE(s.HasKey("MaxPassedLevel"));
        EXPECT_FALSE(s.SetAsidePath().empty());
        EXPECT_EQ(Warnings(t.w, "bytes, larger than the 1048576 a settings file can be").size(), 1u);
        // Nor does the game write one: the value is refused at the save, with the reason.
        s.SetInt("MaxPassedLevel", 1);
        s.SetString("Pad", std::string(settings_file::kMaxBytes, 'y'));
        EXPECT_FALSE(s.Save());
        EXPECT_EQ(Warnings(t.w, "more than the 1048576 the game reads back").size(), 1u);
    }
    EXPECT_FALSE(fs::exists(t.file()));
}

// Room made ahead for the keys set at a level's end is no key yet: it reads as absent, saves nothing
// and leaves the file as it would be without it; set, the key is there and saved as any other.
TEST(SettingsStore, RoomMadeForAKeyIsNoKeyUntilItIsSet) {
    StoreOnFolder with, without;
    const std::string file = R"({"version": 1, "values": {"MyCoins": {"int": 5}}})";
    WriteFile(with.file(), file);
    WriteFile(without.file(), file);
    SettingsStore s(with.data.path()), plain(without.data.path());
    s.MakeRoomFor("MaxPassedLevel_CrowdRun");
    s.MakeRoomFor("MyCoins");
    EXPECT_FALSE(s.HasKey("MaxPassedLevel_CrowdRun"));
    EXPECT_EQ(s.GetInt("MaxPassedLevel_CrowdRun", 7), 7);
    EXPECT_EQ(s.GetString("MaxPassedLevel_CrowdRun", "none"), "none");
    EXPECT_EQ(s.GetInt("MyCoins"), 5);
    for (SettingsStore* store : {&s, &plain}) {
        store->SetInt("MyCoins", 6);
        ASSERT_TRUE(store->Save());
    }
    EXPECT_EQ(ReadFile(with.file()), ReadFile(without.file()));
    EXPECT_THAT(ReadFile(with.file()), Not(HasSubstr("MaxPassedLevel_CrowdRun")));

    s.SetInt("MaxPassedLevel_CrowdRun", 2);
    s.MakeRoomFor("MaxPassedLevel_CrowdRun");  // a key already there keeps its value
    EXPECT_EQ(s.GetInt("MaxPassedLevel_CrowdRun"), 2);
    ASSERT_TRUE(s.Save());
    EXPECT_THAT(ReadFile(with.file()), HasSubstr("MaxPassedLevel_CrowdRun"));
    s.DeleteKey("MaxPassedLevel_CrowdRun");
    EXPECT_FALSE(s.HasKey("MaxPassedLevel_CrowdRun"));
    s.SetString("MaxPassedLevel_CrowdRun", "again");
    EXPECT_EQ(s.GetString("MaxPassedLevel_CrowdRun"), "again");
}

}  // namespace
}  // namespace isle
