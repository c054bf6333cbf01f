#include "customers/buyer.h"

#include <algorithm>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "customers/car.h"
#include "customers/emote.h"
#include "customers/queue.h"
#include "customers/think_cloud.h"
#include "platform/callback.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "stations/register.h"
#include "stations/sprite_radial_fill.h"

namespace market {
namespace {

const platform::Vec3 kBubbleOffset{0.0f, 1.5f, 0.0f};
constexpr float kBubbleParentRadius = 0.6f;

}  // namespace

void Buyer::Init(Car& car) {
  Entity::Init();
  navAgent_ = gameObject().GetComponent<platform::NavMeshAgent>();
  car_ = &car;
  foodRegisters_.clear();
  if (GameManager::Instance) foodRegisters_ = GameManager::Instance->availableFoodRegisters;
  std::erase_if(foodRegisters_, [](const platform::Ref<Register>& r) { return !r; });
  // Nothing to buy anywhere: the customer goes home instead of standing about.
  if (foodRegisters_.empty()) target_ = Target::Car;
  SetTarget();
}

void Buyer::SetState(State s) {
  if (s == state) return;
  if (animator) {
    if (state == State::Walk) animator->SetBool("Move", false);
    if (s == State::Walk) animator->SetBool("Move", true);
  }
  state = s;
}

void Buyer::SetTargetPos(platform::Vec3 pos) {
  targetPos_ = pos;
  if (!navAgent_) return;
  if (!navAgent_->SetDestination(pos) && navAgent_->hasPath()) {
    // A spot inside an obstacle can only be reached as near as the floor allows; watching the
    // spot itself would keep the buyer waiting there for ever.
    targetPos_ = navAgent_->corners().back();
  }
}

void Buyer::SetTarget() {
  // Walking first: choosing a stand can join its line, arrive and start a service at once.
  SetState(State::Walk);
  switch (target_) {
    case Target::Car:
      if (!car_) {
        // A buyer made without a car has nowhere to go back to: it stays where it is.
        SetState(State::Wait);
        return;
      }
      SetTargetPos(car_->DoorPos());
      StartRoutine(CameUpCheck([this] { CarSeat(); }, kArriveRange));
      break;
    case Target::CashRegister:
      if (!GameManager::Instance || GameManager::Instance->availableCashRegisters.empty()) {
        // Nowhere to pay: the customer leaves rather than hold its bay for good.
        target_ = Target::Car;
        SetTarget();
        return;
      }
      if (Register* till = ChooseRegister(GameManager::Instance->availableCashRegisters))
        SetRegister(*till);
      break;
    case Target::FoodRegister:
      if (Register* chosen = ChooseRegister(foodRegisters_)) {
        // Crossed off before going: a stand that serves at once where the buyer stands ends the
        // visit inside SetRegister, and the next choice must not be this stand again.
        std::erase_if(foodRegisters_,
                      [chosen](const platform::Ref<Register>& r) { return r == chosen; });
        SetRegister(*chosen);
      }
      break;
  }
}

Register* Buyer::ChooseRegister(const std::vector<platform::Ref<Register>>& stands) {
  if (stands.empty()) return nullptr;
  return stands[platform::Random::Range(0, static_cast<int>(stands.size()))].Get();
}

void Buyer::SetRegister(Register& stand) {
  curQueue = &stand.queue;
  SetTargetPos(curQueue->GetControlPoint());

  // The cloud comes before the watch: a buyer already at the entry joins the line inside the
  // watch's first check and ends its cloud there.
  if (GameData::Default && GameData::Default->thinkCloud) {
    ThinkCloud& cloud = GameData::Default->thinkCloud.Instantiate();
    std::shared_ptr<const platform::Sprite> icon;
    if (!stand.icons.empty())
      icon = stand.icons[platform::Random::Range(0, static_cast<int>(stand.icons.size()))];
    cloud.Init(icon, "");
    if (auto* bubble = cloud.gameObject().GetComponent<Emote>()) {
      thinkCloud_ = bubble;
      ShowEmote(*bubble);
    }
  }
  Watch([this] { PassQueueControlPoint(); }, kQueueEntryRange);
}

void Buyer::ShowEmote(Emote& bubble) {
  bubble.Init(*cachedTransform, kBubbleOffset, kBubbleParentRadius);
}

void Buyer::Watch(platform::Callback<void()> action, float range) {
  StopRoutine(cameUpRoutine_);
  // The watch's first check can reach the next watch at once (an entry already within reach);
  // that one is then the current watch and must not be lost behind this finished one.
  const std::uint32_t serial = ++watchSerial_;
  platform::RoutineHandle handle = StartRoutine(CameUpCheck(std::move(action), range));
  if (serial == watchSerial_) cameUpRoutine_ = handle;
}

platform::Routine Buyer::CameUpCheck(platform::Callback<void()> action, float range) {
  // Tested by the routines each frame without waking this one, which has nothing else to do; a
  // distance that is not a number counts as come up.
  platform::WaitUntil cameUp([this, range] {
    return !(platform::HorizontalDistance(targetPos_, transform().position()) >= range);
  });
  co_await cameUp;
  action();
}

void Buyer::PassQueueControlPoint() {
  SetTargetPos(curQueue->Add(*this));
  Watch([this] { GetInQueue(); }, kArriveRange);
}

void Buyer::GetInQueue() {
  SetState(State::Wait);
  // Taken first: the place's service may end at once and the next stand's cloud replace it.
  const platform::Ref<Emote> cloud = thinkCloud_;
  curQueue->CameUp(*this);
  if (cloud) cloud->EndShow();
}

void Buyer::ResetQueue() {
  if (state == State::Serviced || !curQueue || curQueue->IndexOf(*this) < 0) return;
  SetTargetPos(curQueue->GetOrderPos(*this));
  SetState(State::Walk);
  Watch([this] { GetInQueue(); }, kArriveRange);
}

void Buyer::StartServiced() {
  SetState(State::Serviced);
  servicedProgress = 0.0f;
  // One ring at a time: a ring left from an earlier service goes before the new one shows.
  if (emote_) emote_->EndShow();
  loadCircle_.Reset();
  emote_.Reset();
  if (!GameData::Default || !GameData::Default->loadCircle) return;
  SpriteRadialFill& circle = GameData::Default->loadCircle.Instantiate();
  loadCircle_ = &circle;
  circle.Init();
  if (auto* bubble = circle.gameObject().GetComponent<Emote>()) {
    emote_ = bubble;
    ShowEmote(*bubble);
  }
}

void Buyer::ServicedUpdate(float t) {
  servicedProgress = t;
  if (loadCircle_) loadCircle_->Fill(t);
}

void Buyer::CancelServiced() {
  if (state != State::Serviced) return;
  const platform::Ref<Emote> ring = emote_;
  SetState(State::Wait);
  ResetQueue();
  if (ring) ring->EndShow();
}

void Buyer::EndServiced() {
  // Ended once: a second end would send the buyer on twice, into a line it never leaves.
  if (state != State::Serviced) return;
  if (target_ == Target::CashRegister) {
    target_ = Target::Car;
  } else if (target_ == Target::FoodRegister) {
    const bool pay = platform::Random::Range(0, 2) == 0;
    if (pay || foodRegisters_.empty()) target_ = Target::CashRegister;
  }
  if (emote_) emote_->EndShow();
  if (curQueue && curQueue->IndexOf(*this) >= 0) curQueue->Remove(*this);
  SetTarget();
}

void Buyer::CarSeat() {
  if (car_) car_->Seat();
  gameObject().scene().Destroy(gameObject());
}

}  // namespace market
