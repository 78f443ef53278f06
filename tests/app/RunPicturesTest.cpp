// `scopeline --levels 1 --pictures DIR`: the pictures of a short run are the
// moments a person would want (the level's start, the cover's view, the
// kill, the screens, one a second), each a PNG of the frame, with a contact
// sheet at the end; two runs write the same bytes, and the run's log is the
// one it writes without pictures but for the line naming the folder.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/lib/HeadlessPlayer.h"
#include "app/lib/Layers.h"
#include "app/lib/LevelRunner.h"
#include "app/lib/RunPictures.h"
#include "engine/core/Screen.h"
#include "engine/render/PngFile.h"
#include "support/EngineTest.h"

namespace {

struct Played {
    std::vector<std::string> log;
    std::map<std::string, std::string> pictures;  // file name -> bytes
};

class RunPicturesTest : public testing_support::EngineTest {
protected:
    [[nodiscard]] std::filesystem::path PicturesDir() const {
        return DataDir().parent_path() / (DataDir().filename().string() + "-pictures");
    }

    void TearDown() override {
        EngineTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(PicturesDir(), ec);
    }

    /// One level headless on an emptied data folder, with or without pictures.
    Played Play(bool pictures) {
        Quit();
        for (const auto& e : std::filesystem::directory_iterator(DataDir()))
            std::filesystem::remove_all(e.path());
        logs.Clear();
        const auto dir = PicturesDir();
        if (pictures) {
            EXPECT_EQ(app::PreparePicturesFolder(dir), "");
        }
        auto& engine = Launch(
            [pictures, dir](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
                app::RegisterLayers(types, hooks);
                app::InstallLevelRunner(hooks, 1);
                if (pictures) app::InstallRunPictures(hooks, dir);
            },
            SCOPELINE_ASSETS_DIR);
        app::HeadlessPlayer::Install(engine);
        for (int frame = 0; frame < 60 * 60 && !engine.QuitRequested(); ++frame) Step();
        EXPECT_TRUE(engine.QuitRequested()) << "the level was played to its end";
        if (pictures) {
            EXPECT_GT(app::FinishRunPictures(), 0);
        }
        Played run{logs.Lines(), {}};
        Quit();
        if (!pictures) return run;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            std::ostringstream bytes;
            bytes << std::ifstream(e.path(), std::ios::binary).rdbuf();
            run.pictures[e.path().filename().string()] = bytes.str();
        }
        return run;
    }

    static bool AnyNamed(const Played& run, const std::string& part) {
        return std::any_of(run.pictures.begin(), run.pictures.end(),
                           [&](const auto& p) { return p.first.find(part) != std::string::npos; });
    }
};

TEST_F(RunPicturesTest, AShortRunPicturesItsMomentsTheSameEveryTimeAndLeavesTheLogAlone) {
    const Played plain = Play(false);
    const Played first = Play(true);

    // The moments of the tutorial level, in order, and a contact sheet.
    for (const char* moment : {"-level-start-Tutorial", "-camera-PlayerCover", "-camera-PlayerFPS",
                               "-kill-1", "-screen-Victory", "-second-1.png", "-second-10.png"})
        EXPECT_TRUE(AnyNamed(first, moment)) << moment;
    ASSERT_TRUE(first.pictures.count(app::kContactSheetName));
    const auto firstName = first.pictures.begin()->first;
    EXPECT_EQ(firstName.substr(0, 6), "00001-") << firstName;

    // Each picture is the frame at the picture width, the screen's aspect; the sheet reads back.
    const auto dir = PicturesDir();
    const auto start = std::find_if(
        first.pictures.begin(), first.pictures.end(),
        [](const auto& p) { return p.first.find("-level-start-") != std::string::npos; });
    ASSERT_NE(start, first.pictures.end());
    const auto picture = engine::ReadPng(dir / start->first);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, app::kPictureWidth);
    EXPECT_EQ(picture->height, app::kPictureWidth * 2340 / 1080);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < picture->rgba.size(); i += 4)
        colours.insert(static_cast<std::uint32_t>(
            picture->rgba[i] << 16 | picture->rgba[i + 1] << 8 | picture->rgba[i + 2]));
    EXPECT_GT(colours.size(), 3u) << "the level's start shows the scene and its UI";
    const auto sheet = engine::ReadPng(dir / app::kContactSheetName);
    ASSERT_TRUE(sheet);
    EXPECT_GT(sheet->width, app::kPictureWidth);

    // The log is the plain run's with one line more, naming the folder.
    std::vector<std::string> withoutLine;
    for (const auto& line : first.log)
        if (line != "Pictures: writing to " + dir.string()) withoutLine.push_back(line);
    EXPECT_EQ(withoutLine.size() + 1, first.log.size());
    EXPECT_TRUE(withoutLine == plain.log);

    // A second run into the same folder writes the same files, byte for byte.
    const Played second = Play(true);
    EXPECT_TRUE(second.log == first.log);
    ASSERT_EQ(second.pictures.size(), first.pictures.size());
    for (const auto& [name, bytes] : first.pictures) {
        ASSERT_TRUE(second.pictures.count(name)) << name;
        EXPECT_TRUE(second.pictures.at(name) == bytes) << name;
    }
}

TEST_F(RunPicturesTest, TheFolderIsMadeAndOnlyOurOldPicturesAreCleared) {
    const auto dir = PicturesDir() / "nested";
    ASSERT_EQ(app::PreparePicturesFolder(dir), "");
    std::ofstream(dir / "00007-0001.00s-second-1.png") << "old";
    std::ofstream(dir / app::kContactSheetName) << "old";
    std::ofstream(dir / "holiday.png") << "mine";
    ASSERT_EQ(app::PreparePicturesFolder(dir), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "00007-0001.00s-second-1.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / app::kContactSheetName));
    EXPECT_TRUE(std::filesystem::exists(dir / "holiday.png"));

    std::ofstream(PicturesDir() / "a-file") << "not a folder";
    const auto refused = app::PreparePicturesFolder(PicturesDir() / "a-file");
    EXPECT_NE(refused.find("a-file"), std::string::npos) << refused;
}

}  // namespace
