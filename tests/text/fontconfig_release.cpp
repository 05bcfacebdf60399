// fontconfig keeps the configuration it parsed until FcFini, and the leak checker of the sanitizer build counts
// parts of it as lost. Releasing it once every test has run leaves the report to what our own code leaks.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace text_test {
namespace {

class ReleaseFontconfig final : public ::testing::Environment {
public:
    void TearDown() override { FcFini(); }
};

[[maybe_unused]] ::testing::Environment* const k_release_fontconfig =
    ::testing::AddGlobalTestEnvironment(new ReleaseFontconfig);

}  // namespace
}  // namespace text_test
