#pragma once

#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace talvo::test {

// Declares the company parameters of the areas a test program links before
// any test runs, as the program's registration does at start. Added from a
// static object of the test program:
//     const auto *const parameters = ::testing::AddGlobalTestEnvironment(
//         new talvo::test::ParametersEnvironment([] { talvo::stock::RegisterStockParameters(); }));
class ParametersEnvironment final : public ::testing::Environment {
public:
    explicit ParametersEnvironment(std::function<void()> declare)
        : m_declare(std::move(declare))
    {
    }
    void SetUp() override { m_declare(); }

private:
    std::function<void()> m_declare;
};

} // namespace talvo::test
