// The preview remote control: check marks from kobal.ini [QUIB] and the commands its menu
// items and icons send, against the recording preview port.
#include "corvane/trellon/ui/PreviewRemote.h"
#include "EditorFixture.h"
#include "corvane/support/Procedures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

namespace corvane::trellon::ui::test {
inline bool operator==(const RecordedCommand& a, const RecordedCommand& b)
{
    return std::tie(a.command, a.o1, a.o2, a.o3, a.o4) ==
           std::tie(b.command, b.o1, b.o2, b.o3, b.o4);
}
} // namespace corvane::trellon::ui::test

namespace corvane::trellon::ui {
namespace {

using test::RecordedCommand;
using test::RecordingPreview;

constexpr const char* Dir = "C:\\CORVANE\\";

// The suite directory of drive C: in the test's sandbox, without a kobal.ini yet.
class PreviewRemote : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(corvane::testing::driveC() / "CORVANE");
    }
};

std::string quib(const char* key)
{
    return support::ReadIni(Dir, "kobal.ini", "QUIB", key);
}
void setQuib(const char* key, const char* value)
{
    support::WriteIni(Dir, "kobal.ini", "QUIB", key, value);
}

TEST_F(PreviewRemote, WithoutSettingsBlackGroupANoToggles)
{
    const auto marks = ISOInitMenu(Dir);
    EXPECT_EQ(marks.background, 0);
    EXPECT_EQ(marks.palette, 0);
    EXPECT_EQ(marks.toggles, (std::array<bool, 4>{}));

    RecordingPreview::Log log;
    RecordingPreview port(log);
    IsoToggleClick(Dir, port, IsoToggle::Textured);
    EXPECT_EQ(quib("Color"), "1");
    ASSERT_EQ(log.commands.size(), 1u);
    EXPECT_EQ(log.commands[0], (RecordedCommand{119, 1, 1, 0, 0}));
    EXPECT_TRUE(ISOInitMenu(Dir).toggles[3]);
}

TEST_F(PreviewRemote, TogglesStoreAndSendTheirValue)
{
    struct Case
    {
        IsoToggle toggle;
        const char* key;
        int command;
    };
    const Case cases[] = {{IsoToggle::LinePoly, "Line/Poly", 111},
                          {IsoToggle::Size2Poly, "Size2Poly", 117},
                          {IsoToggle::CullFace, "CullFace", 118},
                          {IsoToggle::Textured, "Color", 119}};
    for (const auto& c : cases) {
        RecordingPreview::Log log;
        RecordingPreview port(log);
        setQuib(c.key, "1");
        IsoToggleClick(Dir, port, c.toggle);
        EXPECT_EQ(quib(c.key), "0");
        EXPECT_FALSE(ISOInitMenu(Dir).toggles[static_cast<std::size_t>(c.toggle)]);
        IsoToggleClick(Dir, port, c.toggle);
        EXPECT_EQ(quib(c.key), "1");
        EXPECT_TRUE(ISOInitMenu(Dir).toggles[static_cast<std::size_t>(c.toggle)]);
        EXPECT_EQ(log.commands,
                  (std::vector<RecordedCommand>{{c.command, 1, 0, 0, 0}, {c.command, 1, 1, 0, 0}}));
        // A hand-edited number other than 0 reads as on, as the preview takes it: checked, and
        // the next click stores and sends 0.
        setQuib(c.key, "2");
        EXPECT_TRUE(ISOInitMenu(Dir).toggles[static_cast<std::size_t>(c.toggle)]);
        IsoToggleClick(Dir, port, c.toggle);
        EXPECT_EQ(quib(c.key), "0");
        EXPECT_EQ(log.commands.back(), (RecordedCommand{c.command, 1, 0, 0, 0}));
    }
}

TEST_F(PreviewRemote, BackgroundAndPalette)
{
    RecordingPreview::Log log;
    RecordingPreview port(log);
    IsoBackgroundClick(Dir, port, 5); // Pink
    EXPECT_EQ(log.commands, (std::vector<RecordedCommand>{
                                {129, 1, 4, 0, 0}, {130, 1, 0, 0, 0}, {131, 1, 1, 0, 0}}));
    EXPECT_EQ(quib("BKColor"), "5");
    EXPECT_EQ(ISOInitMenu(Dir).background, 5);

    log.commands.clear();
    IsoPaletteClick(Dir, port, 3); // Ice
    EXPECT_EQ(log.commands, (std::vector<RecordedCommand>{{120, 0, 0, 0, 0}}));
    EXPECT_EQ(quib("TextureSet"), "3");
    EXPECT_EQ(ISOInitMenu(Dir).palette, 3);

    const std::pair<const char*, int> stored[] = {
        {"2.5", 2}, {"3.5", 4}, {"", 0}, {"9", -1}, {"-1", -1}};
    for (const auto& [text, item] : stored) {
        setQuib("BKColor", text);
        EXPECT_EQ(ISOInitMenu(Dir).background, item) << text;
    }
    setQuib("TextureSet", "6");
    EXPECT_EQ(ISOInitMenu(Dir).palette, -1);
}

TEST_F(PreviewRemote, IconsSendTheirCommands)
{
    RecordingPreview::Log log;
    RecordingPreview port(log);
    std::vector<std::string> calls;
    RemoteHost host{[&] { calls.push_back("quib"); }, [&] { calls.push_back("menu"); },
                    [&] { calls.push_back("update"); }};
    for (int i = 0; i <= 10; ++i)
        HIsoIconClick(port, host, i);
    EXPECT_EQ(calls, (std::vector<std::string>{"quib", "menu", "update"}));
    EXPECT_EQ(log.commands, (std::vector<RecordedCommand>{{106, 0, 0, 0, 0},
                                                          {502, 0, 1, 1, 0},
                                                          {502, 0, 1, 0, 0},
                                                          {114, 0, 0, 0, 0},
                                                          {113, 0, 0, 0, 0},
                                                          {115, 0, 0, 0, 0},
                                                          {116, 0, 0, 0, 0}}));
}

} // namespace
} // namespace corvane::trellon::ui
