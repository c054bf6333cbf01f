#include "platform/sequence.h"

#include <algorithm>
#include <vector>

#include "platform/callback.h"
#include "platform/log.h"

namespace platform {

// Plays its pieces by timeline position. A piece begins (reads its start values) when the
// position first reaches it and is shown only when its own position changes, so pieces that
// touch the same value in turn do not overwrite each other. Going backwards they are visited in
// reverse, so the earliest piece has the last word at the start.
class SequenceCore final : public TweenCore {
 public:
  SequenceCore() : TweenCore(0.0f) { SetDefaultEase(Ease::Linear); }

  bool Add(const std::shared_ptr<TweenCore>& piece, double at) {
    if (started_) {
      Log::Error("A sequence cannot change once it has started");
      return false;
    }
    if (!piece || piece.get() == this || piece->dead_ || piece->started_ || piece->nested_) {
      Log::Error("A sequence takes only fresh tweens of its own");
      return false;
    }
    double length = piece->totalDuration();
    if (length < 0.0) {
      Log::Error("A tween that loops forever plays once inside a sequence");
      length = piece->duration();
    }
    piece->nested_ = true;
    piece->parent_ = weak_from_this();
    lastStart_ = at + piece->delay_;
    pieces_.push_back({piece, lastStart_, length});
    Extend(lastStart_ + length);
    return true;
  }

  void AddInterval(float seconds) {
    if (!started_) Extend(duration() + std::max(0.0f, seconds));
  }

  void AddCallback(Callback<void()> callback) {
    if (!started_) cues_.push_back({duration(), std::move(callback)});
  }

  double lastStart() const { return lastStart_; }

 protected:
  void Show(float fraction, int play) override {
    const std::uint32_t generation = this->generation();
    const double to = std::clamp(Eased(fraction), 0.0f, 1.0f) * static_cast<double>(duration());
    if (play != play_) {
      const bool wasBackward = loopType_ == LoopType::Yoyo && play_ % 2 == 1;
      if (!Sweep(wasBackward ? 0.0 : duration(), generation)) return;
      if (loopType_ == LoopType::Restart && !Rewind(generation)) return;
      play_ = play;
    }
    Sweep(to, generation);
  }

  void ReleaseCallbacks() override {
    TweenCore::ReleaseCallbacks();
    for (Piece& piece : pieces_)
      piece.tween->ReleaseCallbacks();
    cues_.clear();
  }

 private:
  struct Piece {
    std::shared_ptr<TweenCore> tween;
    double start;
    double length;
    bool begun = false;
    double shown = -1.0;
  };
  struct Cue {
    double time;
    Callback<void()> callback;
  };
  static constexpr double kBeforeStart = -1.0;

  void Extend(double end) { SetDuration(std::max(duration(), static_cast<float>(end))); }

  // Moves the position to `to`, showing pieces and firing the callbacks passed on the way.
  // False when a callback killed or moved the sequence meanwhile.
  bool Sweep(double to, std::uint32_t generation) {
    const bool forward = to >= position_;
    const auto visit = [&](Piece& piece) {
      if (!piece.tween->Linked()) return;  // its object is gone
      double local = to - piece.start;
      if (!piece.begun) {
        if (local < 0.0) return;
        piece.begun = true;
        piece.tween->Start();
      }
      local = std::clamp(local, 0.0, piece.length);
      if (local == piece.shown) return;
      const bool reachesEnd = forward && local >= piece.length && piece.shown < piece.length;
      piece.shown = local;
      piece.tween->Seek(local);
      if (reachesEnd) Fire(piece.tween->onComplete_);
    };
    const std::size_t n = pieces_.size();
    for (std::size_t i = 0; i < n; ++i) {
      visit(pieces_[forward ? i : n - 1 - i]);
      if (this->generation() != generation) return false;
    }
    const double from = position_;
    for (std::size_t i = 0; i < cues_.size(); ++i) {
      const Cue& cue = cues_[forward ? i : cues_.size() - 1 - i];
      const bool passed =
          forward ? (from < cue.time && cue.time <= to) : (to <= cue.time && cue.time < from);
      if (passed) Fire(cue.callback);
      if (this->generation() != generation) return false;
    }
    position_ = to;
    return true;
  }

  // Back to the start for the next play of a restart loop; callbacks at 0 fire again.
  bool Rewind(std::uint32_t generation) {
    for (std::size_t i = pieces_.size(); i-- > 0;) {
      Piece& piece = pieces_[i];
      if (!piece.begun || piece.shown == 0.0) continue;
      piece.shown = 0.0;
      piece.tween->Seek(0.0);
      if (this->generation() != generation) return false;
    }
    position_ = kBeforeStart;
    return true;
  }

  std::vector<Piece> pieces_;
  std::vector<Cue> cues_;
  double lastStart_ = 0.0;
  double position_ = kBeforeStart;
  int play_ = 0;
};

Sequence Sequence::Create() {
  auto core = std::make_shared<SequenceCore>();
  Tweens::Current().Add(core);
  return Sequence(std::move(core));
}

SequenceCore* Sequence::sequence() const {
  return static_cast<SequenceCore*>(core_.get());
}

Sequence& Sequence::Append(Tween tween) {
  if (core_) sequence()->Add(tween.core_, sequence()->duration());
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (core_) sequence()->Add(tween.core_, sequence()->lastStart());
  return *this;
}

Sequence& Sequence::Insert(float time, Tween tween) {
  if (core_) sequence()->Add(tween.core_, std::max(0.0f, time));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (core_) sequence()->AddInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(Callback<void()> callback) {
  if (core_) sequence()->AddCallback(std::move(callback));
  return *this;
}

}  // namespace platform
