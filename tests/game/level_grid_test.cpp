// The bot's reading of a level: standing places, deadly water, and the flights between
// them, tried on the real maps.
#include <gtest/gtest.h>

#include "bot/level_grid.h"
#include "support/game_world.h"

using testing_support::GameWorld;

namespace {

bot::LevelGrid gridOf(GameWorld& g, const std::string& level) {
  g.load(level);
  g.driver.stepFrames(2);
  return bot::LevelGrid::scan(g.world, 3);
}

bool reaches(const bot::LevelGrid& grid, bot::Cell from, bot::Cell to) {
  return grid.firstMove(from, [to](bot::Cell c) { return c == to; }).has_value();
}

}  // namespace

TEST(LevelGridTest, JumpsOverLevel4sPoolButNeverStandsInIt) {
  GameWorld g;
  bot::LevelGrid grid = gridOf(g, "Level4");
  ASSERT_FALSE(grid.empty());
  bot::Cell shore{24, 3}, farShore{29, 3};
  EXPECT_TRUE(grid.standable(shore));
  EXPECT_FALSE(grid.standable({26, 3}));
  EXPECT_TRUE(grid.deadly({26, 2}));
  for (const bot::Move& m : grid.moves(shore))
    std::printf("move to (%d,%d) dir %d flight %d jump %d takeoff %.2f hold %.2f\n", m.to.x, m.to.y, m.dir, m.flight, m.jump, m.takeOffX, m.holdSeconds);
  EXPECT_TRUE(reaches(grid, shore, farShore));
  EXPECT_TRUE(reaches(grid, farShore, shore));
}
TEST(LevelGridTest, Debug) {
  GameWorld g;
  bot::LevelGrid grid = gridOf(g, "Level5");
  for (bot::Cell from : {bot::Cell{47, 3}, bot::Cell{8, 3}, bot::Cell{10, 4}, bot::Cell{17, 5}, bot::Cell{22, 6}})
    std::fprintf(stderr, "(%d,%d) reaches (25,7): %d\n", from.x, from.y, reaches(grid, from, {25, 7}));
  for (bot::Cell c : {bot::Cell{8, 3}, bot::Cell{10, 4}}) {
    std::fprintf(stderr, "from (%d,%d) standable %d:\n", c.x, c.y, grid.standable(c));
    for (const bot::Move& m : grid.moves(c))
      std::fprintf(stderr, "  to (%d,%d) dir %d flight %d jump %d takeoff %.2f hold %.2f\n", m.to.x, m.to.y, m.dir, m.flight, m.jump, m.takeOffX, m.holdSeconds);
  }
}
