// Input, the settings store, random numbers and the math conventions.
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/NumberText.h"
#include "support/EngineWorld.h"

namespace isle {
namespace {

TEST(Input, PressDragAndReleaseReadAsAPlayerGivesThem) {
    test::EngineWorld w;
    w.Press({270, 900});
    w.Step();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerHeld());
    w.MoveTo({300, 800});
    w.Step();
    // The down flag lasts one frame, the one that takes in the press, although the pointer is
    // still held.
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_EQ(Input::PointerPosition(), Vec2(300, 800));
    w.Release();
    w.Step();
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_FALSE(Input::PointerHeld());
    w.Step();
    EXPECT_FALSE(Input::PointerUp());
}

TEST(Input, TheFirstTouchIsThePrimaryPointer) {
    test::EngineWorld w;
    auto& in = w->input();
    in.QueueTouch(7, TouchPhase::Began, {100, 200});
    w.Step();
    EXPECT_TRUE(Input::PointerDown());
    in.QueueTouch(8, TouchPhase::Began, {400, 400});  // a second finger does not move the pointer
    in.QueueTouch(7, TouchPhase::Moved, {120, 220});
    w.Step();
    EXPECT_EQ(Input::PointerPosition(), Vec2(120, 220));
    EXPECT_EQ(Input::TouchCount(), 2);
    in.QueueTouch(7, TouchPhase::Ended, {120, 220});
    w.Step();
    // Finger 8 is still down here, but the pointer follows finger 7 alone, so lifting 7 counts as
    // the release.
    EXPECT_TRUE(Input::PointerUp());
}

TEST(Input, KeysAndAxes) {
    test::EngineWorld w;
    w.Key(Key::D, true);
    w.Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::D));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
    // The raw axis is at 1 in the frame of the key press, while for the smoothed one it is enough
    // to have left 0.
    EXPECT_GT(Input::GetAxis("Horizontal"), 0.f);
    w.Step(30);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);  // smoothed up to full within a second
    EXPECT_FALSE(Input::GetKeyDown(Key::D));
    w.Key(Key::D, false);
    w.Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::D));
    EXPECT_FLOAT_EQ(Input::GetAxis("Unknown"), 0.f);
}

TEST(Settings, EveryValueReadsBackExactlyAfterARestart) {
    test::TempDir dir;
    // Texts that break naive escaping or C string handling. The last needs its explicit length of
    // 10 (3 + 1 + 6 characters), since without it the string would end at the embedded null.
    const std::string tricky[] = {"", "line one\nline two\r\n", "quote \" and \\ backslash", "\xff\xfe not utf-8",
                                  std::string("nul\0inside", 10)};
    {
        SettingsStore s(dir.path());
        s.SetInt("MaxPassedLevel", 5);
        s.SetFloat("Volume", 0.1f);
        for (size_t i = 0; i < std::size(tricky); ++i) s.SetString("s" + std::to_string(i), tricky[i]);
        ASSERT_TRUE(s.Save());
    }
    SettingsStore again(dir.path());
    EXPECT_EQ(again.GetInt("MaxPassedLevel"), 5);
    // Compared with EXPECT_EQ rather than a tolerance: 0.1 has no exact binary form, so digits
    // lost in the saved text could show here.
    EXPECT_EQ(again.GetFloat("Volume"), 0.1f);
    for (size_t i = 0; i < std::size(tricky); ++i) EXPECT_EQ(again.GetString("s" + std::to_string(i)), tricky[i]);
    EXPECT_EQ(again.GetInt("Missing"), 0);
    EXPECT_EQ(again.GetString("CurPlayer", "Player"), "Player");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.json.tmp"));
}

TEST(Settings, ADamagedFileIsSetAsideAndTheGameStartsFromDefaults) {
    test::TempDir dir;
    {
        // The scope closes the stream, which flushes the text to disk before the world opens the
        // folder.
        std::ofstream bad(dir.path() / "settings.json");
        bad << "{\"values\": {\"MaxPassedLevel\": {\"int\": 4}";  // cut off mid-write by an old crash
    }
    test::EngineWorld w({.dataDir = dir.path()});
    EXPECT_EQ(Settings::GetInt("MaxPassedLevel"), 0);
    EXPECT_TRUE(std::filesystem::exists(w.settings().SetAsidePath()));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.json"));
    Settings::SetInt("MaxPassedLevel", 1);
    EXPECT_TRUE(Settings::Save());
    w.ReopenSettings();
    EXPECT_EQ(Settings::GetInt("MaxPassedLevel"), 1);
}

TEST(Settings, EveryChangeToTheDataFolderIsAnnouncedForItsLastingCopy) {
    test::TempDir dir;
    int writes = 0;
    // The hook is static and captures a local by reference, so it must be cleared before writes
    // goes out of scope; otherwise a later test's save would call into a dead variable.
    SettingsStore::SetAfterWrite([&writes] { ++writes; });
    {
        std::ofstream bad(dir.path() / "settings.json");
        bad << "not settings";
    }
    {
        SettingsStore s(dir.path());
        EXPECT_EQ(writes, 1);  // the damaged file was set aside
        s.SetInt("MaxPassedLevel", 2);
        ASSERT_TRUE(s.Save());
        EXPECT_EQ(writes, 2);
    }
    SettingsStore memoryOnly;
    memoryOnly.SetInt("MaxPassedLevel", 3);
    // Without a folder Save still reports success, so callers cannot take true as proof that a
    // file exists.
    EXPECT_TRUE(memoryOnly.Save());
    EXPECT_EQ(writes, 2);  // nothing reached a folder
    SettingsStore::SetAfterWrite(nullptr);
}

TEST(NumberText, FloatsReadBackExactlyAndOnlyWholeTextsParse) {
    for (float v : {0.f, 1.5f, 100.f, 0.1f, -2.25f, 1e-5f, 3.14159274f, 1e20f}) {
        // -1 is not among the tested values, so a parse that returns true without storing a result
        // cannot pass.
        float back = -1;
        ASSERT_TRUE(ParseFloat(FloatText(v), back)) << FloatText(v);
        EXPECT_EQ(back, v) << FloatText(v);
    }
    EXPECT_EQ(FloatText(1.5f), "1.5");
    EXPECT_EQ(FloatText(100.f), "100");
    float v = 0;
    // strtof would accept several of these by skipping the space, taking the plus sign, stopping
    // at the x or reading hex; ParseFloat has to refuse them all.
    for (std::string_view bad : {"", " 1", "+1", "1 ", "1x", "abc", "0x10"}) EXPECT_FALSE(ParseFloat(bad, v)) << bad;
    ASSERT_TRUE(ParseFloat("12", v));
    EXPECT_EQ(v, 12.f);
}

TEST(RandomNumbers, RangesAndSeeds) {
    RandomSource a(42), b(42);
    bool sawLow = false, sawTop = false;
    for (int i = 0; i < 5000; ++i) {
        int v = a.Range(1, 4);
        ASSERT_EQ(v, b.Range(1, 4));
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 4);  // the upper bound is never drawn
        float f = a.Range(0.5f, 2.5f);
        // b must make the same draws as a, floats included, or the two sequences would drift apart
        // and the next integer comparison could fail.
        b.Range(0.5f, 2.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 2.5f);
        sawLow |= v == 1;
        sawTop |= v == 3;
    }
    EXPECT_TRUE(sawLow && sawTop);
    EXPECT_EQ(a.Range(3, 3), 3);
    EXPECT_EQ(a.Range(1.f, 1.f), 1.f);
    Color c = a.ColorHSV(0, 1, 1, 1, 0.5f, 1);
    // In HSV the largest channel equals the value, drawn here from 0.5 to 1.
    EXPECT_GE(std::max({c.r, c.g, c.b}), 0.5f - 1e-5f);
    EXPECT_NEAR(std::min({c.r, c.g, c.b}), 0.f, 1e-5f);  // full saturation
}

TEST(MathConventions, EulerAnglesApplyZThenXThenY) {
    // (0, 90, 45): up leans 45° towards +x about z, then the yaw of 90° turns that lean forward.
    Vec3 up = math::Euler(0, 90, 45) * Vector3::up;
    EXPECT_NEAR(up.x, 0, 1e-5);
    EXPECT_NEAR(up.y, 0.70710678f, 1e-5);
    EXPECT_NEAR(up.z, 0.70710678f, 1e-5);
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 200, 5), Vec3(80, 0, 270)}) {
        Vec3 back = math::EulerAngles(math::Euler(e));
        // Different angle triples can describe one rotation, so the rotations are compared, not
        // the angles.
        EXPECT_LT(math::Angle(math::Euler(back), math::Euler(e)), 0.01f) << e.x << " " << e.y << " " << e.z;
    }
    EXPECT_NEAR(math::EulerAngles(math::Euler(-10, 0, 0)).x, 350, 1e-3);
}

TEST(MathConventions, LookFromToMoveAndProject) {
    Quat q = math::LookRotation({1, 0, 0}, Vector3::up);
    Vec3 f = q * Vector3::forward;
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR((q * Vector3::up).y, 1, 1e-5);
    EXPECT_EQ(math::LookRotation({0, 0, 0}), kIdentity);
    Vec3 turned = math::FromToRotation(Vector3::up, {0, 0, -1}) * Vector3::up;
    EXPECT_NEAR(turned.z, -1, 1e-5);
    // Opposite vectors give a zero cross product and so no unique turning axis; this case needs
    // its own choice of axis.
    EXPECT_NEAR((math::FromToRotation(Vector3::up, Vector3::down) * Vector3::up).y, -1, 1e-5);
    EXPECT_EQ(math::MoveTowards(Vec3(0), Vec3(10, 0, 0), 3), Vec3(3, 0, 0));
    EXPECT_EQ(math::MoveTowards(Vec3(0), Vec3(1, 0, 0), 3), Vec3(1, 0, 0));
    EXPECT_EQ(math::ProjectOnPlane({3, 4, 5}, Vector3::up), Vec3(3, 0, 5));
    EXPECT_FLOAT_EQ(math::SmoothStep(0, 10, 0.5f), 5.f);
    // The fraction 2 is clamped to 1, so the result stops at the end value.
    EXPECT_FLOAT_EQ(math::Lerp(0.f, 10.f, 2.f), 10.f);
    Vec3 s = math::Slerp({1, 0, 0}, {0, 0, 2}, 0.5f);
    // Lengths are interpolated along with direction: halfway between 1 and 2 is 1.5.
    EXPECT_NEAR(glm::length(s), 1.5f, 1e-4);
}

}  // namespace
}  // namespace isle
