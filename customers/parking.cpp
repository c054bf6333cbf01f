#include "customers/parking.h"

namespace market {

// The lot is not for sale yet: it comes up as scenery with nothing to set up or price.
void Parking::Init() {}
void Parking::UpdatePrice() {}

}  // namespace market
