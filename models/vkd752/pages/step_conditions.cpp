/*
 * Gives the page runs argument-free conditions, the form in which a step table can name them. Each
 * call takes a fresh copy of the cached keys through Keys() and passes it, or one field of it, to
 * the rules of structure_rules.h, so a step sees values that earlier steps of the same run have
 * changed.
 */
#include "step_conditions.h"

#include "structure_rules.h"

namespace vkd752 {
namespace {

StructureKeys Keys() { return CachedStructureKeys(); }

}  // namespace

bool AnalogOutputs() { return AnalogOutputs(Keys()); }
bool Running() { return Keys().runState == 1; }
bool Stopped() { return Keys().runState == 0; }

bool Input1Sensor() { return SensorType(Keys().inputType[0]); }
bool Input1Signal() { return SignalType(Keys().inputType[0]); }
bool Input2InUse() { return Input2InUse(Keys()); }
// The cached type counts only with inP2 = 1: type 5 under inP2 = 2 is neither sensor nor signal.
bool Input2Sensor() { return Input2InUse() && SensorType(Keys().inputType[1]); }
bool Input2Signal() { return Input2InUse() && SignalType(Keys().inputType[1]); }

bool WeightsInUse() { return WeightsInUse(Keys()); }
bool GraphInUse() { return GraphInUse(Keys()); }
bool AlarmTypeSet() { return Keys().alarmType != 0; }
bool ComparatorSet() { return ComparatorSet(Keys()); }
bool ManualControl() { return Keys().controlMode == 0; }
bool OutputLimitsInUse() { return OutputLimitsInUse(Keys()); }
bool ManualOutputLimits() { return ManualControl() && OutputLimitsInUse(); }
bool ManualAnalogOutputs() { return ManualControl() && AnalogOutputs(); }
bool LoopBreakBandInUse() { return ManualOutputLimits() && Keys().loopBreakTime >= 1; }
bool ValveTimesInUse() { return ValveTimesInUse(Keys()); }
bool Display2InUse() { return SecondDisplayInUse(Keys()); }
bool Display3InUse() { return ThirdDisplayInUse(Keys()); }
bool Display4InUse() { return FourthDisplayInUse(Keys()); }
bool Display5InUse() { return FifthDisplayInUse(Keys()); }

template <int k>
bool GraphPointInUse() {
  // With a count of 5, points 1 to 5 pass; a count of 11 rejects even point 1.
  const int count = Keys().pointCount;
  return k <= count && count <= kMostGraphPoints;
}
// The template's body is in this source file, so a k without an instantiation here would not link.
template bool GraphPointInUse<1>();
template bool GraphPointInUse<2>();
template bool GraphPointInUse<3>();
template bool GraphPointInUse<4>();
template bool GraphPointInUse<5>();
template bool GraphPointInUse<6>();
template bool GraphPointInUse<7>();
template bool GraphPointInUse<8>();
template bool GraphPointInUse<9>();
template bool GraphPointInUse<10>();

}  // namespace vkd752
