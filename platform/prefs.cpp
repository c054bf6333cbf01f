/*
 * Serves preference reads from memory and batches writes for the back end. Set, Delete and Clear
 * change values_ and index_ together, take a new stamp and record the change in pending_. The
 * engine's commit phase then calls Flush, which hands that batch to the back end. The static calls
 * forward to the store of the current engine.
 */
#include "platform/prefs.h"

#include <string>

#include "platform/log.h"

namespace platform {
namespace {
Prefs& Current() {
  return Engine::Current().Get<Prefs>();
}

// Shared by every store, so two stores never show the same stamp.
std::uint64_t gLastStamp = 0;
}  // namespace

Prefs::Prefs(Engine& engine) : Prefs(engine, std::make_unique<MemoryPrefsBackend>()) {}

Prefs::Prefs(Engine& engine, std::unique_ptr<PrefsBackend> backend)
    : backend_(std::move(backend)),
      values_(backend_->LoadAll()),
      stamp_(++gLastStamp),
      alive_(std::make_shared<Prefs*>(this)) {
  for (auto it = values_.begin(); it != values_.end(); ++it)
    index_.emplace(it->first, it);
  // The engine keeps its hooks for its whole life; a store replaced by Install must drop out.
  engine.OnPhase(FramePhase::Commit, [self = std::weak_ptr<Prefs*>(alive_)] {
    // The status can be dropped: Flush logs the failure itself and keeps the batch for the next
    // frame.
    if (auto prefs = self.lock()) (void)(*prefs)->Flush();
  });
}

Prefs::~Prefs() {
  if (!pending_.empty()) (void)Flush();
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  return Current().Get(key, defaultValue);
}
void Prefs::SetInt(std::string_view key, std::int32_t value) {
  Current().Set(key, value);
}
bool Prefs::HasKey(std::string_view key) {
  return Current().Has(key);
}
void Prefs::DeleteKey(std::string_view key) {
  Current().Delete(key);
}
void Prefs::DeleteAll() {
  Current().Clear();
}
const PrefsValues& Prefs::All() {
  return Current().values();
}
std::uint64_t Prefs::Stamp() {
  return Current().stamp_;
}

PrefsValues::iterator Prefs::Find(std::string_view key) {
  const auto found = index_.find(key);
  return found == index_.end() ? values_.end() : found->second;
}

PrefsValues::const_iterator Prefs::Find(std::string_view key) const {
  const auto found = index_.find(key);
  return found == index_.end() ? values_.cend() : PrefsValues::const_iterator(found->second);
}

std::int32_t Prefs::Get(std::string_view key, std::int32_t defaultValue) const {
  auto it = Find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void Prefs::Set(std::string_view key, std::int32_t value) {
  auto it = Find(key);
  if (it != values_.end() && it->second == value) return;  // nothing to store
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), value).first;
    // Keyed by the map's own string, not by the argument, whose text may be gone after the call.
    index_.emplace(it->first, it);
  } else {
    it->second = value;
  }
  stamp_ = ++gLastStamp;
  // A later change to the same key replaces the earlier one: storing 5 and then 7 in one frame
  // commits only 7.
  pending_.entries.insert_or_assign(std::string(key), value);
}

bool Prefs::Has(std::string_view key) const {
  return Find(key) != values_.end();
}

void Prefs::Delete(std::string_view key) {
  auto it = Find(key);
  if (it == values_.end()) return;
  // Goes before the map entry: the index key is a view of the text that erasing the entry frees.
  index_.erase(it->first);
  values_.erase(it);
  stamp_ = ++gLastStamp;
  pending_.entries.insert_or_assign(std::string(key), std::nullopt);
}

void Prefs::Clear() {
  index_.clear();
  values_.clear();
  stamp_ = ++gLastStamp;
  // Earlier entries are moot once everything is cleared. A Set after this adds a new entry, which
  // is applied after the clear and so survives it.
  pending_.entries.clear();
  pending_.clearAll = true;
}

Status Prefs::Flush() {
  if (pending_.empty()) return Status::Ok();
  Status status = backend_->Commit(pending_);
  if (status) {
    // Three failures in a row and then a success log one error and one line counting 3.
    if (failedCommits_ > 0) {
      Log::Info("Preferences saved again after " + std::to_string(failedCommits_) +
                " failed attempts");
    }
    pending_ = PrefsChanges();
    failedCommits_ = 0;
  } else {
    // One line per failure streak: a full disk would otherwise log every frame.
    if (failedCommits_ == 0) {
      Log::Error("Can't save preferences (kept in memory, retrying every frame): " +
                 status.error());
    }
    ++failedCommits_;
  }
  return status;
}

}  // namespace platform
