// The Hero on the real Player template: standing, walking, jumping and firing, the
// guards that keep the player's hands off, and the first-frame repair of the saved game.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "objects/player_controller.h"
#include "platform/object.h"
#include "platform/physics/body.h"
#include "platform/render/animator.h"
#include "shared/game_data.h"
#include "shared/variables.h"
#include "support/game_world.h"
#include "support/temp_assets.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using P = Variables::Player;

// Where the level's ground must have its top for the Hero to stand at his start height.
constexpr float kGroundTop = -2.034854f;
constexpr float kStandingY = -1.284854f;

class PlayerMovementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& e : fs::directory_iterator(SUD_TEST_ASSETS))
      if (e.path().filename() != "scenes") testing_support::linkTree(e.path(), assets.dir / e.path().filename());
    json scene = json::parse(R"({"objects": [
      {"name": "GameData", "components": [{"type": "GameData"}]},
      {"name": "Ground", "layer": "Platform", "components": [{"type": "BoxCollider", "size": [80, 1]}]},
      {"template": "Prefabs/Characters/Player", "set": {"Player": {"position": [-5, 0]}}}]})");
    scene["objects"][1]["position"] = {0, kGroundTop - 0.5f};
    scene["objects"][2]["set"]["Player"]["position"] = {-5, kStandingY};
    assets.write("scenes/Field.json", scene.dump());
  }
  // Loads the field with the given save, or with no save written when it is null. A further call
  // replaces the world, so the three pointers are looked up afresh: the old ones point into the
  // destroyed world.
  void start(const PersistentData* saved = nullptr) {
    game = std::make_unique<testing_support::GameWorld>(assets.root());
    if (saved) savePersistentData(game->dataFile(GameData::kFileName), *saved);
    game->load("Field");
    player = game->world.find("Player");
    hero = player->get<PlayerController>();
    body = player->get<eng::Body>();
    game->driver.stepSeconds(0.5f);  // settled on the ground
  }
  void allowControls() {
    P::ControlsEnabled = true;
    P::ActionsEnabled = true;
  }
  // Counts the bubbles that exist now, not the shots fired so far, so a caller counting shots
  // compares two counts taken close together.
  size_t smallBubbles() {
    size_t n = 0;
    game->world.forEachObject([&](eng::Object& o) { n += o.name() == "SmallBubble(Clone)"; });
    return n;
  }

  testing_support::TempAssets assets;
  std::unique_ptr<testing_support::GameWorld> game;
  eng::Object* player = nullptr;
  PlayerController* hero = nullptr;
  eng::Body* body = nullptr;
};

TEST_F(PlayerMovementTest, StandsOnTheGroundAtHisStartHeight) {
  start();
  EXPECT_NEAR(player->position().y, kStandingY, 2e-4);
  EXPECT_EQ(body->velocity().y, 0.0f);
  EXPECT_TRUE(P::IsGrounded);
}

TEST_F(PlayerMovementTest, WalksAtTheSpeedInUseFacingHisWayAndStopsDead) {
  start();
  float x0 = player->position().x;
  hero->MoveRight();
  // The turn happens inside the call, before any frame runs: 0 faces right, 180 faces left.
  EXPECT_EQ(player->rotation().y, 0.0f);
  // One call is enough: he keeps walking until StopMovement(), so a second at 3 units a second
  // covers about 3 units.
  game->driver.stepSeconds(1);
  EXPECT_NEAR(player->position().x - x0, 3, 0.1);
  hero->StopMovement();
  float stoppedAt = player->position().x;
  game->driver.stepSeconds(0.5f);
  EXPECT_EQ(player->position().x, stoppedAt);
  EXPECT_EQ(body->velocity().y, 0.0f) << "vertical motion untouched";

  P::MoveSpeed = P::MoveSpeedWithPotion;
  hero->MoveLeft();
  EXPECT_EQ(player->rotation().y, 180.0f);
  // Checked without a step: MoveLeft() sets the velocity at once from P::MoveSpeed, which is 4
  // with the potion.
  EXPECT_EQ(body->velocity().x, -4.0f);
}

TEST_F(PlayerMovementTest, JumpsOnlyFromTheGroundAndOnlyWhenAllowed) {
  start();
  game->driver.press(eng::Key::Space);
  game->driver.stepFrames(3);
  EXPECT_EQ(body->velocity().y, 0.0f) << "controls are off while he walks in";

  allowControls();
  float groundY = player->position().y;
  game->driver.press(eng::Key::Space);
  game->driver.step();
  EXPECT_GT(body->velocity().y, 5.0f);
  // The wait below ends when this flag is true, so it must be false by now, or the wait would stop
  // on the take-off frame.
  EXPECT_FALSE(P::IsGrounded);
  float top = groundY;
  bool pressedInAir = false;
  game->driver.runUntil(
      [&] {
        top = std::max(top, player->position().y);
        // Falling starts after the highest point, and pressedInAir limits the test to a single
        // press there.
        if (!pressedInAir && body->velocity().y < 0) {
          game->driver.press(eng::Key::Space);  // on the way down: refused
          pressedInAir = true;
        }
        return P::IsGrounded;
      },
      3);
  EXPECT_GT(top - groundY, 1.5f);
  EXPECT_LT(top - groundY, 2.0f);
  EXPECT_NEAR(player->position().y, groundY, 1e-3) << "landed without a second jump";
}

TEST_F(PlayerMovementTest, FireAndJumpAreRefusedWhileAScreenIsOpenOrTheLevelDrives) {
  struct Case {
    const char* what;
    bool* flag;
    bool value;
  };
  // The last column is the value that forbids: the UI flags block when true, the two player flags
  // when false.
  const Case cases[] = {{"paused", &Variables::UI::IsGamePaused, true},
                        {"market open", &Variables::UI::IsMarketOpen, true},
                        {"exit screen open", &Variables::UI::IsExitScreenOpen, true},
                        {"walking in or out", &P::ControlsEnabled, false},
                        {"actions off", &P::ActionsEnabled, false}};
  start();
  for (const Case& c : cases) {
    // Both player flags are allowed first and the case's own flag is turned back at the end, so
    // each case has a single reason for refusal.
    allowControls();
    *c.flag = c.value;
    float lastShot = P::LastPressedButton;
    game->driver.press(eng::Key::E);
    game->driver.press(eng::Key::Space);
    game->driver.stepFrames(2);
    EXPECT_EQ(smallBubbles(), 0u) << c.what;
    EXPECT_EQ(P::LastPressedButton, lastShot) << c.what;
    EXPECT_EQ(body->velocity().y, 0.0f) << c.what;
    *c.flag = !c.value;
  }
}

TEST_F(PlayerMovementTest, FiresAtMostOncePerShotInterval) {
  struct Case {
    float shootInterval;
    float secondPressAfter;
    size_t shots;
  };
  // Each interval is tried from both sides: at 0.5 s a press after 0.3 s is refused and one after
  // 0.55 s fires; at 0.2 s the pair is 0.15 and 0.22.
  const Case cases[] = {{0.5f, 0.3f, 1}, {0.5f, 0.55f, 2}, {0.2f, 0.15f, 1}, {0.2f, 0.22f, 2}};
  start();
  allowControls();
  for (const Case& c : cases) {
    GameData::Data->ShootInterval = c.shootInterval;
    game->driver.stepSeconds(1);  // earlier shots are out of the way
    size_t shots = 0;
    // Counted anew around each press, so a bubble that vanishes during the wait cannot hide a
    // shot.
    size_t before = smallBubbles();
    game->driver.press(eng::Key::E);
    game->driver.step();
    shots += smallBubbles() - before;
    // The step after the first press has already used one frame of the wait: for 0.3 s, 18 frames
    // less 1 leaves 17, which puts the second press 0.3 s after the first.
    game->driver.stepSeconds(c.secondPressAfter - 1.0f / 60);
    before = smallBubbles();
    game->driver.press(eng::Key::E);
    game->driver.step();
    shots += smallBubbles() - before;
    EXPECT_EQ(shots, c.shots) << "interval " << c.shootInterval << ", second press after " << c.secondPressAfter;
  }
}

TEST_F(PlayerMovementTest, ABubbleFliesAtSixUnitsASecondTheWayHeFaces) {
  start();
  allowControls();
  for (float facing : {0.0f, 180.0f}) {
    player->setRotation(eng::Vec3{0, facing, 0});
    hero->FireBubble();
    eng::Object* bubble = nullptr;
    game->world.forEachObject([&](eng::Object& o) {
      if (o.name() == "SmallBubble(Clone)" && !bubble) bubble = &o;
    });
    ASSERT_NE(bubble, nullptr);
    float x0 = bubble->position().x;
    game->driver.stepSeconds(0.2f);
    EXPECT_NEAR((bubble->position().x - x0) / 0.2f, facing == 0 ? 6 : -6, 0.3) << "facing " << facing;
    // Gives this bubble time to disappear. The search above takes the first one it finds, so in
    // the second round a leftover would be measured instead of the new one.
    game->driver.stepSeconds(2);
  }
}

TEST_F(PlayerMovementTest, ThreeAutomaticShotsGoOutHalfASecondApartWithoutChecks) {
  start();
  // Called with the controls still off, as start() leaves them, which is what shows that the usual
  // checks do not apply.
  hero->FireBubbles();
  std::vector<int> newAt;
  size_t seen = 0;
  for (int frame = 1; frame <= 100; ++frame) {
    game->driver.step();
    size_t now = smallBubbles();
    // A frame is noted when the count rises; a fall just updates seen. At 60 frames a second, 30,
    // 60 and 90 are 0.5, 1 and 1.5 s.
    if (now > seen) newAt.push_back(frame);
    seen = now;
  }
  EXPECT_EQ(newAt, (std::vector<int>{30, 60, 90}));
}

TEST_F(PlayerMovementTest, TheScriptedWalkShowsWalkingOnlyOnTheGround) {
  start();
  auto* animator = player->get<eng::Animator>();
  P::MovePlayerRight = true;
  game->driver.stepSeconds(0.3f);
  EXPECT_EQ(body->velocity().x, 3.0f);
  EXPECT_TRUE(animator->getBool("PlayerWalking"));
  EXPECT_EQ(animator->currentClipName(), "Walk");
  // The upward 4 lifts him off while the 3 to the right stays as it was, so it is leaving the
  // ground that ends the walking, not a loss of speed.
  body->setVelocity({3, 4});
  game->driver.stepFrames(3);
  EXPECT_FALSE(animator->getBool("PlayerWalking")) << "in the air";
}

TEST_F(PlayerMovementTest, TheFirstFrameRepairsANewSaveAndKeepsImprovedValues) {
  start();
  // The first frame ran during start()'s half second; reading the file shows that the repair was
  // saved and not just held in memory.
  PersistentData saved = loadPersistentData(game->dataFile(GameData::kFileName)).data;
  EXPECT_EQ(saved.ShootInterval, 0.5f);
  EXPECT_EQ(saved.MoveSpeed, 3.0f);

  PersistentData improved;
  improved.ShootInterval = 0.2f;
  improved.MoveSpeed = 4;
  start(&improved);
  // The improved values differ from the repaired 0.5 and 3, so a repair that overwrote them would
  // show here.
  EXPECT_EQ(GameData::Data->ShootInterval, 0.2f);
  EXPECT_EQ(GameData::Data->MoveSpeed, 4.0f);
}

}  // namespace
