/*
 * Sends a small picture through WritePng and ReadPng and compares size, pixels and file bytes,
 * then gives both functions bad input, which they must answer with a false or empty result.
 */
#include "engine/render/PngFile.h"

#include <fstream>

#include <gtest/gtest.h>

#include "support/EngineTest.h"

namespace {

using engine::PngImage;

class PngFileTest : public testing_support::EngineTest {};

TEST_F(PngFileTest, AWrittenPictureReadsBackTheSame) {
    // Width and height differ, so a mix-up of the two would show.
    PngImage image;
    image.width = 7;
    image.height = 5;
    // The bytes vary by pixel and channel: pixel 2, channel 3 gets (74 + 273) % 256 = 91.
    for (int i = 0; i < image.width * image.height; ++i)
        for (int c = 0; c < 4; ++c)
            image.rgba.push_back(static_cast<std::uint8_t>((i * 37 + c * 91) % 256));
    const auto path = DataDir() / "picture.png";
    ASSERT_TRUE(engine::WritePng(path, image));

    const auto back = engine::ReadPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, image.width);
    EXPECT_EQ(back->height, image.height);
    EXPECT_EQ(back->rgba, image.rgba);

    // The same picture gives the same bytes.
    const auto again = DataDir() / "again.png";
    ASSERT_TRUE(engine::WritePng(again, image));
    auto bytes = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(path), bytes(again));
}

TEST_F(PngFileTest, BadFilesAndPicturesAreRefusedWithoutACrash) {
    const auto notPng = DataDir() / "not.png";
    std::ofstream(notPng) << "this is no picture";
    EXPECT_FALSE(engine::ReadPng(notPng));
    EXPECT_FALSE(engine::ReadPng(DataDir() / "missing.png"));

    // A 2 x 2 picture needs 2 * 2 * 4 = 16 bytes, and this one carries 3.
    PngImage wrongSize{2, 2, std::vector<std::uint8_t>(3, 0)};
    EXPECT_FALSE(engine::WritePng(DataDir() / "wrong.png", wrongSize));
    // Four bytes fit one pixel, so only the absent folder can stop this write.
    PngImage fine{1, 1, {1, 2, 3, 4}};
    EXPECT_FALSE(engine::WritePng(DataDir() / "no-such-folder" / "x.png", fine));
    EXPECT_TRUE(logs.Contains("Png: cannot write"));
}

}  // namespace
