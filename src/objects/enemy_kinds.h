// The enemy kinds: one row per kind with the facts that are the kind's own and not template
// data — the reward table its bubble carries and what its knock-out does. The per-kind
// bubble names ("Zombie1BubbleController", ...) and the boss knock-out names
// ("Ogre1RotatingController", ...) that templates use are registered from these rows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "objects/reward.h"

// What the knock-out of a kind plays when it is launched.
enum class KnockOutMusic { None, Win, EndMusic };
// How hard a knock-out is thrown: (2, 5) times a real number from 0.8 to 1.4, or the
// second dragon's (2, 2) times a whole number, 2 or 3.
enum class KnockOutLaunch { Ordinary, Dragon };
// Where a kind goes when its expired bubble lets it go: it walks on from there, or (the
// dragons) glides back to where it started.
enum class ReleaseMove { WalkOn, BackToStart };

struct EnemyKind {
  std::string name;  // the kind, also the name of its template "Prefabs/Characters/<name>"
  Reward reward;
  KnockOutMusic music = KnockOutMusic::None;
  KnockOutLaunch launch = KnockOutLaunch::Ordinary;
  ReleaseMove release = ReleaseMove::WalkOn;
  // A kind whose knock-out is its own ("<name>RotatingController") rather than the
  // ordinary EnemyRotatingController.
  bool ownKnockOut() const { return music != KnockOutMusic::None || launch != KnockOutLaunch::Ordinary; }
  std::string bubbleClass() const { return name + "BubbleController"; }
  std::string rotatingClass() const { return name + "RotatingController"; }
  std::string templatePath() const { return "Prefabs/Characters/" + name; }
};

// Every kind, in name order.
const std::vector<EnemyKind>& EnemyKinds();
// The row of a kind, nullptr for a name that is no kind.
const EnemyKind* FindEnemyKind(std::string_view name);
// A fresh copy of a kind's reward table; nullopt for a name that is no kind.
std::optional<Reward> RewardTableFor(std::string_view kind);
