#include "platform/capture/WindowOwnership.h"

#include <gtest/gtest.h>

namespace capture {
namespace {

const OwnProcess kSelf{4321, "workstation"};

struct OwnershipCase {
    const char* name;
    WindowIdentity identity;
    bool own;
    std::optional<RunningApplication> owner;
};

void PrintTo(const OwnershipCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowOwnershipTest : public ::testing::TestWithParam<OwnershipCase> {};

TEST_P(WindowOwnershipTest, NamesTheOwner) {
    const OwnershipCase& c = GetParam();
    EXPECT_EQ(isOwnWindow(c.identity, kSelf), c.own);
    EXPECT_EQ(owningApplication(c.identity, kSelf), c.owner);
}

INSTANTIATE_TEST_SUITE_P(
    Identities, WindowOwnershipTest,
    ::testing::Values(OwnershipCase{"OurPidOnOurHost",
                                    {4321, "workstation", "tamrix", "Tamrix", {}},
                                    true,
                                    RunningApplication{"com.tamrix.app", "Tamrix", 4321}},
                      OwnershipCase{"OurPidWithoutHost",
                                    {4321, {}, {}, {}, {}},
                                    true,
                                    RunningApplication{"com.tamrix.app", "Tamrix", 4321}},
                      // The same number on another machine is another process.
                      OwnershipCase{"OurPidOnAnotherHost",
                                    {4321, "elsewhere", "xterm", "XTerm", {}},
                                    false,
                                    RunningApplication{"XTerm", "XTerm", 4321}},
                      OwnershipCase{"AnotherTamrixByClass",
                                    {999, "workstation", "tamrix", "com.tamrix.app", {}},
                                    true,
                                    RunningApplication{"com.tamrix.app", "Tamrix", 999}},
                      OwnershipCase{"AnotherTamrixByAppId",
                                    {999, {}, {}, {}, "com.tamrix.app"},
                                    true,
                                    RunningApplication{"com.tamrix.app", "Tamrix", 999}},
                      OwnershipCase{"ApplicationIdBeforeClass",
                                    {77, {}, "nautilus", "Org.gnome.Nautilus", "org.gnome.Nautilus"},
                                    false,
                                    RunningApplication{"org.gnome.Nautilus", "Org.gnome.Nautilus", 77}},
                      OwnershipCase{"InstanceWhenNoClass",
                                    {{}, {}, "feh", {}, {}},
                                    false,
                                    RunningApplication{"feh", "feh", 0}},
                      OwnershipCase{"NothingNamed", {{}, {}, {}, {}, {}}, false, std::nullopt},
                      OwnershipCase{"RemotePidAlone", {4242, "elsewhere", {}, {}, {}}, false, std::nullopt}),
    [](const ::testing::TestParamInfo<OwnershipCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace capture
