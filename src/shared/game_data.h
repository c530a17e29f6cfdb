// The saved game in memory: the first GameData object of the run is kept across scene
// loads and serves everyone as GameData::Data; later copies remove themselves.
// Every change that matters is written at once with Save().
#pragma once

#include <filesystem>
#include <string>

#include "platform/component.h"
#include "platform/registry.h"
#include "shared/persistent_data.h"

class GameData : public eng::Component, public PersistentData {
 public:
  static inline GameData* Data = nullptr;  // the single instance; cleared when it goes
  static constexpr const char* kFileName = "data.dat";

  void Save();
  void Load();
  void ResetAll();
  void ResetWhenDying();

  // Why the last Load found no usable save (empty when it loaded one or found none).
  const std::string& refusedReason() const { return refusedReason_; }
  std::filesystem::path filePath() const;

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.op("Save", &C::Save);
    c.op("ResetAll", &C::ResetAll);
    c.op("ResetWhenDying", &C::ResetWhenDying);
  }

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  PersistentData& record() { return *this; }
  std::string refusedReason_;
};
