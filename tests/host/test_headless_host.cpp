// The headless host applying a script's commands to the running program.
#include <gtest/gtest.h>

#include "support/headless_run.h"

namespace zef {
namespace {

TEST(HeadlessHost, APCMadeTwiceAsFastCountsItsPausesInHalfTheTime) {
  auto pause = [](const std::string& script) {
    testing::HeadlessRun run(script);
    Micros spent = 0;
    run.Run([&](Console& c) {
      c.CountingPause(10);  // the speed change arrives here
      const Micros start = c.Now();
      c.CountingPause(1000);
      spent = c.Now() - start;
    });
    return spent;
  };
  const Micros normal = pause("");
  const Micros fast = pause("wait 0\nspeed 2\n");
  EXPECT_NEAR(static_cast<double>(fast), normal / 2.0, normal * 0.01);
}

}  // namespace
}  // namespace zef
