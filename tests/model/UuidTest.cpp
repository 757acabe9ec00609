#include "model/Uuid.h"

#include <gtest/gtest.h>
#include <unordered_set>

namespace tamrix {
namespace {

TEST(Uuid, WritesUpperCaseAndReadsEitherCase) {
    const auto lower = Uuid::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->toString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(Uuid::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"), lower);
}

TEST(Uuid, RejectsAnythingButTheHyphenatedForm) {
    for (const char* text : {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}",
                             "E621E1F8-C36C-495A-93FC-0C247A3E6E5", "E621E1F8-C36C-495A-93FC_0C247A3E6E5F",
                             "G621E1F8-C36C-495A-93FC-0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F "})
        EXPECT_FALSE(Uuid::fromString(text)) << text;
}

TEST(Uuid, RandomIdsAreDistinctVersionFourAndRoundTrip) {
    std::unordered_set<Uuid> seen;
    for (int i = 0; i < 100; ++i) {
        const Uuid id = Uuid::random();
        EXPECT_EQ(id.toString().size(), 36u);
        EXPECT_EQ(id.toString()[14], '4');
        EXPECT_EQ(Uuid::fromString(id.toString()), id);
        EXPECT_TRUE(seen.insert(id).second);
    }
}

} // namespace
} // namespace tamrix
