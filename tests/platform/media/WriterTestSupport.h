#pragma once

#include "platform/media/AssetWriter.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace media::test {

// A fresh directory per test, removed afterwards.
class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path file(const std::string& name) const { return dir_ / name; }

    std::filesystem::path dir_;
};

// finishWriting, waiting for its completion.
void finishAndWait(AssetWriter& writer);

} // namespace media::test
