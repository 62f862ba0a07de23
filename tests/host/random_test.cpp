#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

#include "host/device.h"

namespace {

std::vector<int> draws(std::uint64_t seed, int count) {
  host::Random r(seed);
  std::vector<int> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    out.push_back(r.range(0, INT_MAX));
  }
  return out;
}

// Neighbouring seeds must not be one stream seen from different points: with 31-bit draws, two
// independent runs of 2000 share a value about once in a thousand pairs, a shifted one nearly always.
TEST(Random, NeighbouringSeedsGiveIndependentStreams) {
  constexpr int kDraws = 2000;
  std::vector<std::vector<int>> streams;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    streams.push_back(draws(seed, kDraws));
    std::sort(streams.back().begin(), streams.back().end());
  }
  for (std::size_t a = 0; a < streams.size(); ++a) {
    for (std::size_t b = a + 1; b < streams.size(); ++b) {
      std::vector<int> shared;
      std::set_intersection(streams[a].begin(), streams[a].end(), streams[b].begin(), streams[b].end(),
                            std::back_inserter(shared));
      EXPECT_TRUE(shared.empty()) << "seeds " << a + 1 << " and " << b + 1 << " share " << shared.size()
                                  << " of " << kDraws << " draws";
    }
  }
  EXPECT_EQ(draws(5, 50), draws(5, 50)) << "a seed replays its own stream";
}

struct Span {
  int min;
  int max_exclusive;
};
class RandomRange : public ::testing::TestWithParam<Span> {};

// Every value of the half-open range comes up about equally often, and nothing outside it.
TEST_P(RandomRange, IsUniformOverTheHalfOpenRange) {
  const Span s = GetParam();
  const int values = s.max_exclusive - s.min;
  const int per_value = 4000;
  std::map<int, int> seen;
  for (std::uint64_t seed : {1ULL, 2ULL, 20261223ULL}) {
    host::Random r(seed);
    for (int i = 0; i < values * per_value; ++i) {
      ++seen[r.range(s.min, s.max_exclusive)];
    }
  }
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(values));
  EXPECT_EQ(seen.begin()->first, s.min);
  EXPECT_EQ(seen.rbegin()->first, s.max_exclusive - 1);
  for (const auto& [value, count] : seen) {
    EXPECT_NEAR(count, 3 * per_value, 0.1 * 3 * per_value) << value;
  }
}

INSTANTIATE_TEST_SUITE_P(Spans, RandomRange, ::testing::Values(Span{1, 5}, Span{0, 2}, Span{-3, 4}));

TEST(Random, AnEmptyRangeGivesItsMinimum) {
  host::Random r(3);
  EXPECT_EQ(r.range(4, 4), 4);
  EXPECT_EQ(r.range(9, 2), 9);
}

}  // namespace
