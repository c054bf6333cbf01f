#pragma once

#include "platform/callback.h"
#include "platform/tween.h"

namespace platform {

class SequenceCore;

// A tween made of tweens, intervals and callbacks laid on one timeline. The pieces are added
// before it starts; once added, a tween is played (and killed) by its sequence only. A piece's
// own delay shifts it on the timeline. Sequences default to linear easing.
//
//   Sequence::Create().SetDelay(0.5f).OnComplete([this] { UpdateMoney(); });  // a timer
class Sequence : public Tween {
 public:
  Sequence() = default;
  static Sequence Create();

  // At the end of the timeline so far.
  Sequence& Append(Tween tween);
  // At the start of the piece added last.
  Sequence& Join(Tween tween);
  Sequence& Insert(float time, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(Callback<void()> callback);

 private:
  using Tween::Tween;
  SequenceCore* sequence() const;
};

}  // namespace platform
