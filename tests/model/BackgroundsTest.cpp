#include "TestSupport.h"
#include "model/BackgroundSettings.h"
#include "model/BuiltInBackgrounds.h"

#include <gtest/gtest.h>

namespace tamrix {
namespace {

TEST(BackgroundDisplayName, DropsUnsplashAndBlanksDashesAndUnderscores) {
    const std::pair<const char*, const char*> cases[] = {
        {"26-Tahoe-Dark-6K-thumb", "26 Tahoe Dark 6K thumb"},
        {"photo-01-unsplash", "photo 01"},
        {"my_wall-paper", "my wall paper"},
        {"a-unsplash-unsplash_b", "a b"},
        {"Photo-Unsplash", "Photo Unsplash"},
        {"", ""},
    };
    for (const auto& [base, name] : cases)
        EXPECT_EQ(backgroundDisplayName(base), name) << base;
}

TEST(BackgroundSettings, DefaultsAndEquality) {
    const BackgroundSettings settings;
    EXPECT_EQ(settings.type, BackgroundType(BackgroundColor{0.15, 0.15, 0.15}));
    EXPECT_EQ(settings.padding, 0.08);
    EXPECT_EQ(settings.cornerRadius, 32.0);
    BackgroundSettings other = settings;
    other.cornerRadius = 16;
    EXPECT_NE(settings, other);
    other = settings;
    other.type = makeCustomBackground("/images/a.png");
    EXPECT_NE(settings, other);
    EXPECT_NE(customBackgroundImage(other), nullptr);
    EXPECT_EQ(customBackgroundImage(settings), nullptr);
}

// A resource folder with every image and thumbnail, as tiny files: only presence matters.
class BuiltInBackgroundsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const std::string_view base : builtInBackgroundBaseNames) {
            test::writeFile(folder() / (std::string(base) + ".jpeg"), "jpeg");
            test::writeFile(folder() / "Thumbnails" / (std::string(base) + ".jpg"), "jpg");
        }
        setBackgroundResourceFolderForTesting(folder());
    }
    void TearDown() override { setBackgroundResourceFolderForTesting({}); }

    std::filesystem::path folder() const { return dir_.path() / "Backgrounds"; }

  private:
    test::TempDir dir_;
};

TEST_F(BuiltInBackgroundsTest, ListsAllTwentySixInOrder) {
    const std::vector<BackgroundImageSource> list = builtInBackgrounds();
    ASSERT_EQ(list.size(), 26u);
    EXPECT_EQ(list[0].name, "12 Dark");
    EXPECT_EQ(list[0].url, folder() / "12-Dark.jpeg");
    EXPECT_EQ(list[0].thumbnailURL, folder() / "Thumbnails" / "12-Dark.jpg");
    EXPECT_TRUE(list[0].isBuiltIn);
    EXPECT_EQ(list[8].name, "26 Tahoe Dark 6K thumb");
    EXPECT_EQ(list[25].name, "photo 16");
}

TEST_F(BuiltInBackgroundsTest, SkipsAnImageWithoutItsThumbnailOrFile) {
    std::filesystem::remove(folder() / "Thumbnails" / "12-Light.jpg");
    std::filesystem::remove(folder() / "photo-16-unsplash.jpeg");
    // A thumbnail under the full image's extension does not count.
    test::writeFile(folder() / "Thumbnails" / "12-Light.jpeg", "jpeg");
    setBackgroundResourceFolderForTesting(folder());
    const std::vector<BackgroundImageSource> list = builtInBackgrounds();
    ASSERT_EQ(list.size(), 24u);
    EXPECT_EQ(list[0].name, "12 Dark");
    EXPECT_EQ(list[1].name, "13 Ventura Dark");
    EXPECT_EQ(list.back().name, "photo 15");
}

TEST_F(BuiltInBackgroundsTest, IsLookedUpOnceAndKept) {
    const auto first = builtInBackgrounds();
    std::filesystem::remove_all(folder());
    EXPECT_EQ(builtInBackgrounds(), first);
}

TEST(BuiltInBackgroundFolder, DefaultsNextToTheExecutableNeverTheSourceTree) {
    setBackgroundResourceFolderForTesting({});
    const std::filesystem::path folder = backgroundResourceFolder();
    EXPECT_EQ(folder.filename(), "Backgrounds");
    EXPECT_EQ(folder.string().find(TAMRIX_SOURCE_DIR "/resources"), std::string::npos);
}

// The images shipped in the source tree carry the names the lookup expects.
TEST(BuiltInBackgroundFolder, SourceTreeResourcesHoldEveryImage) {
    const std::filesystem::path shipped =
        std::filesystem::path(TAMRIX_SOURCE_DIR) / "resources" / "Backgrounds";
    if (!std::filesystem::is_directory(shipped))
        GTEST_SKIP() << "no resources/Backgrounds in the source tree yet";
    setBackgroundResourceFolderForTesting(shipped);
    EXPECT_EQ(builtInBackgrounds().size(), builtInBackgroundBaseNames.size());
    setBackgroundResourceFolderForTesting({});
}

} // namespace
} // namespace tamrix
