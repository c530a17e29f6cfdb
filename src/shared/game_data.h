// The saved game in memory: the first GameData object of the run is kept across scene
// loads and serves everyone as GameData::Data; later copies remove themselves.
// Every change that matters is saved at once with Save(): the record is encoded on the
// spot and handed to a writer thread, which replaces the file atomically and durably,
// so the frame never waits for the disk. WaitForWriter() waits until what was saved is
// on the disk: quitting, leaving a scene and going to the background call it.
//
// What the player must know about the file is said on the save notice, once: that an
// unreadable save was kept aside under a dated name and a new game started, or that
// progress is not being saved (each later Save tries again; the log says it once too), or
// that another copy of the game holds the data folder, so that this one saves nothing and
// cannot overwrite the other's newer progress with its own older record.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/file_writer.h"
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

  // Returns once every save handed to the writer is on the disk (or has failed, which
  // the notice then says). Safe to call at any time, also with no GameData.
  static void WaitForWriter();

  // Why the last Load found no usable save (empty when it loaded one or found none).
  const std::string& refusedReason() const { return refusedReason_; }
  // Where an unreadable save was kept (empty when there was none).
  const std::filesystem::path& keptAside() const { return keptAside_; }
  std::filesystem::path filePath() const;
  // Another copy of the game was started first on this data folder: nothing is written.
  bool savingLeftToAnotherCopy() const { return leftToAnotherCopy_; }

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    c.op("Save", &C::Save);
    c.op("ResetAll", &C::ResetAll);
    c.op("ResetWhenDying", &C::ResetWhenDying);
  }

 protected:
  void onCreate() override;
  void onFrame() override;
  void onDestroy() override;

 private:
  PersistentData& record() { return *this; }
  void keepUnreadableAside(const std::string& reason);
  // Reads how the latest write went; says a change between saving and not saving.
  void takeWriteResult(bool tellPlayer);
  void tell(const std::string& text, float seconds);

  std::string refusedReason_;
  std::filesystem::path keptAside_;
  std::filesystem::path file_;
  std::unique_ptr<eng::FileWriter> writer_;
  bool writeFailing_ = false;
  bool leftToAnotherCopy_ = false;
  std::string pendingNotice_;  // said on the next frame, once the scene is up
  float pendingSeconds_ = 0;
  float noticeSecondsLeft_ = 0;
};
