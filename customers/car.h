#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/path.h"
#include "platform/routine.h"

namespace market {

class ParkingPlace;

// A customer car: it drives nose first into its bay along a curved path, lets its buyer out,
// and once the buyer is back waits its turn in the lot's exit queue, backs out tail first and
// drives away, where it is removed.
class Car : public platform::Component {
 public:
  // Where the buyer gets out and in, in the car's own space.
  platform::Vec3 doorPos{0.0f};
  platform::Ref<ParkingPlace> parkingPlace;

  platform::Vec3 DoorPos() const;

  // Starts the drive in to `place`, from where the car stands.
  void Init(ParkingPlace& place);
  // The buyer has got in: the car queues up to leave.
  void Seat();
  // Drives out of the lot from the end of the back-out.
  void Leave();

  // Lots of 30 bays share a row; the first row has only 15.
  static int RowOf(int id);

  // The three drives, as Bezier segments from `from`. `bayGet` and `bayEnd` are the bay's
  // turning and parking points, `firstRow` and `row` the centres of row 0 and of the bay's row,
  // `spawn` where cars come from and go back to.
  static std::vector<platform::BezierSegment> DriveInPath(platform::Vec3 from,
                                                          platform::Vec3 bayGet,
                                                          platform::Vec3 bayEnd,
                                                          platform::Vec3 firstRow,
                                                          platform::Vec3 row);
  static std::vector<platform::BezierSegment> BackOutPath(platform::Vec3 bayGet, platform::Vec3 row,
                                                          platform::Vec3 spawn);
  static std::vector<platform::BezierSegment> DriveOutPath(platform::Vec3 from,
                                                           platform::Vec3 bayGet,
                                                           platform::Vec3 firstRow,
                                                           platform::Vec3 row,
                                                           platform::Vec3 spawn);

 private:
  struct Rows {
    platform::Vec3 first;
    platform::Vec3 own;
  };
  Rows RowsOfBay() const;
  void Get();
  platform::Routine TakeItBack();
  void WayPointChange(int i);
  void End();

  platform::Transform* thisTransform_ = nullptr;
  bool leaving_ = false;
};

}  // namespace market
