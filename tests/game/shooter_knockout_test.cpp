// The knock-out of the shooting and rising kinds on their real templates: a popped bubble
// throws the enemy up and to the right, at rest it lies dead and is then removed; the two
// bosses among them start their tunes as they are thrown.
#include <gtest/gtest.h>

#include <string>

#include "game/bubble_test_scene.h"
#include "platform/audio/sound_source.h"
#include "platform/physics/body.h"
#include "shared/background_music_controller.h"

namespace {

using namespace bubble_test;
using Track = BackgroundMusicController::Track;
constexpr Track kWin = BackgroundMusicController::Win, kEnd = BackgroundMusicController::End;

struct KnockOutCase {
  std::string kind;
  float feet;               // the position's height above the ground
  std::optional<Track> tune;  // what the knock-out plays
};
std::ostream& operator<<(std::ostream& o, const KnockOutCase& c) { return o << c.kind; }

class ShooterKnockOut : public testing::TestWithParam<KnockOutCase> {};

TEST_P(ShooterKnockOut, APoppedEnemyFliesRightRestsDiesAndIsRemoved) {
  const KnockOutCase& c = GetParam();
  BubbleScene s({instance("Prefabs/Objects/SoundControl", {0, 0}),
                 instance("Prefabs/Characters/" + c.kind, {0, kGroundTop + c.feet})});
  eng::Ref<eng::Object> enemy = &s.object(c.kind);
  s.frames(2);
  parentOf(*enemy).SetBubbleActive();
  s.frames(2);
  bubbleOf(*enemy->find("Bubble")).PopBubble(true);
  s.frames(1);
  ASSERT_TRUE(active(*enemy, "Rotating"));
  EXPECT_GT(enemy->find("Rotating")->get<eng::Body>()->velocity().x, 0) << "thrown to the right";
  auto& music = *s.object("SoundControl").get<BackgroundMusicController>();
  for (Track t : {kWin, kEnd}) {
    eng::SoundSource* tune = music.TrackSource(t);
    ASSERT_NE(tune, nullptr);
    EXPECT_EQ(tune->isPlaying(), c.tune == t) << "track " << int(t);
  }
  ASSERT_TRUE(s.runUntil([&] { return active(*enemy, "Dead"); }, 8)) << "comes to rest";
  EXPECT_FALSE(active(*enemy, "Enemy"));
  ASSERT_TRUE(s.runUntil([&] { return !enemy; }, 0.3f)) << "removed 0.2 s after dying";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShooterKnockOut,
                         testing::Values(KnockOutCase{"Archer1", 0.75f, std::nullopt},
                                         KnockOutCase{"Barbarian3", 1, kWin},
                                         KnockOutCase{"Dragon1", 1, std::nullopt},
                                         KnockOutCase{"Dragon2", 2, kEnd},
                                         KnockOutCase{"Goblin1", 0.75f, std::nullopt},
                                         KnockOutCase{"Zombie3", 0.75f, std::nullopt},
                                         KnockOutCase{"Skeleton1", 0.75f, std::nullopt},
                                         KnockOutCase{"Skeleton2", 0.75f, std::nullopt},
                                         KnockOutCase{"Skeleton3", 0.75f, std::nullopt}),
                         [](const testing::TestParamInfo<KnockOutCase>& i) { return i.param.kind; });

}  // namespace
