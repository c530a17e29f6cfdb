// The kinds table walked row by row: every kind has its bubble class with its table, its
// pictures and clips, and a template that builds the enemy tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/bubble_test_scene.h"
#include "objects/enemy_kind_bubble_controller.h"
#include "objects/enemy_kinds.h"

// A failing case names its kind, not the bytes of its row.
void PrintTo(const EnemyKind& kind, std::ostream* os) { *os << kind.name; }

namespace {

using namespace bubble_test;

// Flattens a table into one string, so a single comparison covers the name, the count rows and the
// item ranges in order, and a failure prints both tables. A count row 3 with range 1-50 becomes
// "3:1-50 ", an item becomes "Name:1-2 ".
std::string rows(const Reward& r) {
  std::string out = r.Name + "|";
  for (const RewardCount& c : r.NumberOfRewards)
    out += std::to_string(c.Count) + ":" + std::to_string(c.Min) + "-" + std::to_string(c.Max) + " ";
  for (const Item& i : r.Items) out += i.Name + ":" + std::to_string(i.Min) + "-" + std::to_string(i.Max) + " ";
  return out;
}

class EnemyKindRow : public ::testing::TestWithParam<EnemyKind> {};

// Builds the bubble class from its name alone, attached to no object, so the reward table must
// come from the class itself and not from a template.
TEST_P(EnemyKindRow, HasItsBubbleClassWithItsTable) {
  const EnemyKind& kind = GetParam();
  BubbleScene s;
  auto bubble = s.world().registry().make(kind.bubbleClass());
  EXPECT_EQ(bubble->typeName(), kind.bubbleClass());
  auto* enemyBubble = dynamic_cast<EnemyKindBubbleController*>(bubble.get());
  // Stops here if the class is of another family, because the pointer is used on the next line.
  ASSERT_NE(enemyBubble, nullptr);
  std::optional<Reward> reward = enemyBubble->GetReward();
  ASSERT_TRUE(reward);
  EXPECT_EQ(rows(*reward), rows(kind.reward));
  // Compares two truths, so it fails both ways: for a kind marked as having its own knock-out
  // without a registered class, and for a registered class whose kind is not marked.
  EXPECT_EQ(s.world().registry().find(kind.rotatingClass()) != nullptr, kind.ownKnockOut())
      << "a kind with its own knock-out has the class of that name, and only such a kind";
}

TEST_P(EnemyKindRow, HasItsPicturesAndClips) {
  const EnemyKind& kind = GetParam();
  BubbleScene s;
  eng::Resources& res = s.world().resources();
  // Pictures are looked up by the kind's name as folder, so a renamed row without a renamed folder
  // fails here with the missing frame in the message.
  for (const char* frame : {"Idle_001", "Walk_001", "Attack_001", "Bubbled_001", "BubbledRed_001", "KnockedOut_001",
                            "Dead_001"})
    EXPECT_TRUE(res.exists("Sprites/Characters/" + kind.name + "/" + frame, ".png")) << frame;
  const eng::JsonDocument& clips = res.json("Animations/" + kind.name + ".clips");
  for (const char* clip : {"Idle", "Walk", "Attacking", "KnockedOut", "Dead"})
    EXPECT_TRUE(clips.root["clips"].contains(clip)) << clip;
}

// The template: the tree the enemy parent expects, the kind's own bubble table and
// pictures, and its bubble ready to be trapped.
TEST_P(EnemyKindRow, HasATemplateWithTheEnemyTree) {
  // Checks the tree as spawned first, then traps the enemy, because the sprite paths checked at
  // the end are read only after the bubble has been active for a frame.
  const EnemyKind& kind = GetParam();
  BubbleScene s;
  ASSERT_TRUE(s.world().resources().exists(kind.templatePath(), ".json"));
  eng::Object& enemy = s.spawn(kind.templatePath(), {0, kStandingY, 0});
  EXPECT_EQ(enemy.name(), kind.name + "(Clone)");
  EXPECT_EQ(enemy.tag(), "EnemyParent");
  for (const char* child : {"Enemy", "Bubble", "Rotating", "Dead"}) EXPECT_NE(enemy.find(child), nullptr) << child;
  eng::Object& bubble = *enemy.find("Bubble");
  // Child indexes start at 0, so Body must stay at index 1; swapping the template's children would
  // break the top part's lookup even though both names are still found.
  ASSERT_EQ(bubble.child(1), bubble.find("Body")) << "the top part finds the body as the second child";
  for (const char* part : {"Top", "Body"}) EXPECT_EQ(bubble.find(part)->tag(), "EnemyBubble") << part;
  EXPECT_EQ(s.world().layers().name(bubble.find("Body")->layer()), "BigBubble");
  EXPECT_EQ(s.world().layers().name(bubble.find("Top")->layer()), "BigBubbleTop");
  // Both layers are allowed, as some kinds may start out invulnerable.
  std::string enemyLayer = s.world().layers().name(enemy.find("Enemy")->layer());
  EXPECT_TRUE(enemyLayer == "Enemy" || enemyLayer == "EnemyInvulnerable") << enemyLayer;

  IBubbleController& table = *bubble.find("Body")->get<IBubbleController>();
  EXPECT_EQ(table.typeName(), kind.bubbleClass());
  std::optional<Reward> reward = table.GetReward();
  ASSERT_TRUE(reward);
  EXPECT_EQ(rows(*reward), rows(kind.reward));
  // Kinds without their own knock-out share EnemyRotatingController; the others must carry the
  // class named in their row.
  eng::Component* rotating = enemy.find("Rotating")->componentByType(
      kind.ownKnockOut() ? kind.rotatingClass() : std::string("EnemyRotatingController"));
  EXPECT_NE(rotating, nullptr) << "the knock-out of the kind";

  s.frames(2);
  parentOf(enemy).SetBubbleActive();
  s.frames(1);
  EXPECT_EQ(table.bubbleSpritePath, "Sprites/Characters/" + kind.name + "/Bubbled_001")
      << "the instance's (Clone) is dropped";
  EXPECT_EQ(table.redBubbleSpritePath, "Sprites/Characters/" + kind.name + "/BubbledRed_001");
  // Top and body must lie on the same spot once the bubble is shown.
  EXPECT_EQ(bubble.find("Top")->position(), bubble.find("Body")->position());
}

// Trapped, popped: the knock-out flies up and to the right, comes to rest, shows the dead
// picture and the whole enemy is gone 0.2 s later.
TEST_P(EnemyKindRow, IsKnockedOutAndDies) {
  const EnemyKind& kind = GetParam();
  BubbleScene s;
  // Starts half a unit above standing height, and is held by a Ref so that its removal can be seen
  // at the end.
  eng::Ref<eng::Object> enemy = &s.spawn(kind.templatePath(), {0, kStandingY + 0.5f, 0});
  s.frames(2);
  // Passes through the enemy, bubble and knocked-out states in that order, calling the parent
  // directly instead of popping, so no chain or Hero is needed.
  parentOf(*enemy).SetEnemyActive();
  parentOf(*enemy).SetBubbleActive();
  s.frames(2);
  parentOf(*enemy).SetRotatingActive();
  s.frames(2);
  eng::Object& rotating = *enemy->find("Rotating");
  ASSERT_TRUE(rotating.activeSelf());
  EXPECT_GT(rotating.get<eng::Body>()->velocity().x, 0) << "knocked out to the right";
  EXPECT_EQ(s.world().layers().name(rotating.layer()), "Void") << "harmless while knocked out";
  // The wait ends as soon as Dead is shown; up to 8 s are allowed for the flight and for coming to
  // rest.
  ASSERT_TRUE(s.runUntil([&] { return enemy->find("Dead")->activeSelf(); }, 8)) << "it comes to rest";
  EXPECT_FALSE(rotating.activeSelf());
  EXPECT_EQ(enemy->find("Dead")->get<eng::Sprite>()->pictureName(), "Dead_001");
  // Somewhat longer than the 0.2 s delay, so a frame more or less does not matter.
  ASSERT_TRUE(s.runUntil([&] { return !enemy; }, 0.3f));
}

// One set of tests per row of the table. The kind's name becomes the test name, which gtest
// requires to be unique.
INSTANTIATE_TEST_SUITE_P(Kinds, EnemyKindRow, ::testing::ValuesIn(EnemyKinds()),
                         [](const auto& c) { return c.param.name; });

TEST(EnemyKinds, NamesAreUniqueAndNoKindIsFoundByAnotherName) {
  std::set<std::string> names;
  // insert reports false in second for a name already in the set, so the message names the
  // duplicate.
  for (const EnemyKind& k : EnemyKinds()) EXPECT_TRUE(names.insert(k.name).second) << k.name;
  // An unknown name gives a null pointer here and an empty optional below, so callers must check
  // before dereferencing either.
  EXPECT_EQ(FindEnemyKind("Zombie9"), nullptr);
  EXPECT_FALSE(RewardTableFor("Nobody"));
}

}  // namespace
