#include "shared/game_data.h"

#include <sys/stat.h>

#include <chrono>

#include "platform/file_io.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/services/data_folder.h"
#include "platform/world.h"
#include "ui/save_notice.h"

namespace {
// Real seconds each notice stays up: long enough to read it through once.
constexpr float kUnreadableNoticeSeconds = 12;
constexpr float kNotSavingNoticeSeconds = 8;
constexpr float kSavingAgainNoticeSeconds = 4;
constexpr float kAnotherCopyNoticeSeconds = 12;
constexpr const char* kAsideLabel = "unreadable";

bool isRegularFile(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

void GameData::onCreate() {
  if (Data && Data != this) {
    // A later scene brought its own copy; the first one stays in charge.
    object().destroy();
    return;
  }
  object().keepAcrossScenes();
  Data = this;
  writer_ = std::make_unique<eng::FileWriter>();
  Load();
}

void GameData::onFrame() {
  takeWriteResult(true);
  if (!pendingNotice_.empty()) {
    tell(pendingNotice_, pendingSeconds_);
    pendingNotice_.clear();
  }
  if (noticeSecondsLeft_ > 0) {
    noticeSecondsLeft_ -= world().time.unscaledDeltaTime;
    if (noticeSecondsLeft_ <= 0) hideSaveNotice(world());
  }
}

void GameData::onDestroy() {
  // The game is quitting (or this copy goes): what was saved reaches the disk first.
  if (writer_) {
    writer_->wait();
    takeWriteResult(false);
  }
  if (Data == this) Data = nullptr;
}

void GameData::WaitForWriter() {
  if (!Data || !Data->writer_) return;
  Data->writer_->wait();
  Data->takeWriteResult(true);
}

std::filesystem::path GameData::filePath() const {
  if (!file_.empty()) return file_;
  auto* folder = world().system<eng::DataFolder>();
  return folder ? folder->path(kFileName) : std::filesystem::path(kFileName);
}

void GameData::Load() {
  file_ = filePath();
  auto* folder = world().system<eng::DataFolder>();
  leftToAnotherCopy_ = folder && folder->heldByAnother();
  if (leftToAnotherCopy_) {
    eng::logError("Another copy of the game is using " + folder->folder().string() + "; this one saves nothing");
    pendingNotice_ = "Another copy of the game is already open on this saved game, so this one does not save. "
                     "Play in the other one to keep your progress.";
    pendingSeconds_ = kAnotherCopyNoticeSeconds;
  }
  // A game killed mid-save leaves its half-written temporary file; nothing else uses them,
  // unless another copy of the game is writing one right now: this copy touches no file.
  if (!leftToAnotherCopy_)
    if (int stale = eng::removeStaleTemporaries(file_); stale > 0)
      eng::logLine("Removed " + std::to_string(stale) + " temporary file(s) left by an interrupted save");
  LoadResult r = loadPersistentData(file_);
  record() = std::move(r.data);
  refusedReason_ = r.status == LoadStatus::Refused ? r.reason : std::string();
  if (r.status == LoadStatus::Refused) {
    if (leftToAnotherCopy_)
      eng::logError("The saved game was not read: " + r.reason + " (left as it is for the other copy)");
    else
      keepUnreadableAside(r.reason);
  }
  for (const std::string& name : repairItems(record()))
    eng::logLine("The saved game holds an item \"" + name + "\" that is no potion left to run; it is skipped");
  for (int level : repairCoins(record()))
    eng::logLine("The saved game holds coins below 0 for level " + std::to_string(level) + "; they count as 0");
}

void GameData::keepUnreadableAside(const std::string& reason) {
  eng::logError("The saved game was not read: " + reason);
  // Only a file is moved; a folder or FIFO in its place is the player's, and saving
  // over it is refused anyway (the notice then says progress is not being saved).
  if (!isRegularFile(eng::writeTarget(file_))) {
    pendingNotice_ = "Your saved game could not be read, so a new game has started: " + reason +
                     ". Progress cannot be saved until it is a file again.";
    pendingSeconds_ = kUnreadableNoticeSeconds;
    return;
  }
  try {
    keptAside_ = eng::moveAsideDated(file_, kAsideLabel, std::chrono::system_clock::now());
    eng::logLine("The unreadable save was kept as " + keptAside_.string());
    pendingNotice_ = "Your saved game could not be read, so a new game has started. The old file is kept as " +
                     keptAside_.string();
  } catch (const eng::FileError& e) {
    eng::logError(std::string("The unreadable save could not be kept aside: ") + e.what());
    pendingNotice_ = "Your saved game could not be read, so a new game has started. The old file could not be "
                     "kept aside: " + std::string(e.what());
  }
  pendingSeconds_ = kUnreadableNoticeSeconds;
}

void GameData::Save() {
  if (leftToAnotherCopy_) return;
  if (!writer_) writer_ = std::make_unique<eng::FileWriter>();
  takeWriteResult(true);
  writer_->write(filePath(), encodePersistentData(*this));
}

void GameData::takeWriteResult(bool tellPlayer) {
  const auto result = writer_ ? writer_->takeResult() : std::nullopt;
  if (!result || result->ok() == !writeFailing_) return;  // no change
  writeFailing_ = !result->ok();
  if (writeFailing_) {
    // Said once; every later save tries again, and the first that works says so.
    eng::logError("The game could not be saved: " + result->error + " (trying again at every save)");
    if (tellPlayer)
      tell("Progress is not being saved: " + result->error + ". The game tries again at the next save.",
           kNotSavingNoticeSeconds);
  } else {
    eng::logLine("The game is saved again");
    if (tellPlayer) tell("Progress is being saved again.", kSavingAgainNoticeSeconds);
  }
}

void GameData::tell(const std::string& text, float seconds) {
  showSaveNotice(world(), text);
  noticeSecondsLeft_ = seconds;
}

void GameData::ResetAll() {
  resetAll(record());
  Save();
}

void GameData::ResetWhenDying() {
  resetWhenDying(record());
  Save();
}
