// screens/ The screens around the market: the level manager, panels, titles, camera moves and
// transitions.
// May include: platform/ and persistence/. Never content/, bot/, app/, a back end, the renderer or
// a system library.

#pragma once

#include <map>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/object.h"
#include "screens/panel.h"
#include "screens/screen_states.h"

namespace market {

// Shows the panel of the current screen state and hides the one before.
class UIManager : public platform::Component {
 public:
  static platform::Ref<UIManager> Default;

  // Editor data.
  platform::Ref<Panel> _startPanel;
  platform::Ref<Panel> _processPanel;
  platform::Ref<Panel> _winPanel;
  platform::Ref<Panel> _failPanel;
  // Old state, new state; listeners still read the old one from CurentState().
  platform::Event<UIState, UIState> OnStateChanged;

  UIState CurentState() const { return _curentState; }
  // The same state again changes nothing.
  void SetCurentState(UIState state);

  void Awake() override;

 private:
  std::map<UIState, platform::Ref<Panel>> _stateToPanel;
  UIState _curentState = UIState::Start;
};

}  // namespace market
