#pragma once

#include <gtest/gtest.h>

#include <filesystem>

namespace pko::test {

// Each test works in an empty directory of its own, as the program works in the current one.
class InOwnDirectory : public ::testing::Test {
  protected:
    void SetUp() override {
        outer_ = std::filesystem::current_path();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path own =
            outer_ / (std::string(test->test_suite_name()) + "." + test->name());
        std::filesystem::create_directory(own);
        std::filesystem::current_path(own);
    }
    void TearDown() override { std::filesystem::current_path(outer_); }

  private:
    std::filesystem::path outer_;
};

}  // namespace pko::test
