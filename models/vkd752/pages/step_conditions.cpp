#include "step_conditions.h"

#include "link/link_state.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

constexpr unsigned kLastSensorType = 20;
constexpr unsigned kLastSignalType = 25;
constexpr int kGraphFormula = 3;
constexpr int kMostGraphPoints = 10;

bool Sensor(int typeRecord) { return static_cast<unsigned>(KeyParamCache[typeRecord]) <= kLastSensorType; }
bool Signal(int typeRecord) {
  const unsigned type = static_cast<unsigned>(KeyParamCache[typeRecord]);
  return type > kLastSensorType && type <= kLastSignalType;
}
int Key(int record) { return KeyParamCache[record]; }

}  // namespace

bool AnalogOutputs() { return Key(kOutputKind) == 1; }
bool Running() { return Key(kRunStop) == 1; }
bool Stopped() { return Key(kRunStop) == 0; }

bool Input1Sensor() { return Sensor(kInputType); }
bool Input1Signal() { return Signal(kInputType); }
bool Input2InUse() { return Key(kInput2Function) == 1; }
bool Input2Sensor() { return Input2InUse() && Sensor(kInputType2); }
bool Input2Signal() { return Input2InUse() && Signal(kInputType2); }

bool WeightsInUse() { return Input2InUse() && Key(kFormula) != kGraphFormula; }
bool GraphInUse() { return Input2InUse() && Key(kFormula) == kGraphFormula; }
bool ComparatorSet() { return Key(kComparatorLogic) != 0; }
bool AnalogComparatorSet() { return AnalogOutputs() && ComparatorSet(); }
bool ManualControl() { return Key(kControlMode) == 0; }
bool OutputLimitsInUse() {
  return Key(kOutputKind) != 0 || Key(kInput2Function) == 3 || Key(kInput2Function) == 4;
}
bool ManualOutputLimits() { return ManualControl() && OutputLimitsInUse(); }
bool ManualAnalogOutputs() { return ManualControl() && AnalogOutputs(); }
bool LoopBreakBandInUse() { return ManualOutputLimits() && Key(kLoopBreakTime) >= 1; }
bool Display2InUse() { return Key(kInput2Function) != 0 && Key(kInput2Function) != 2; }
bool Display3InUse() { return WeightsInUse(); }
bool Display5InUse() {
  return Key(kOutputKind) != 0 && Key(kFormula) != kGraphFormula && (Key(kOutputKind) != 1 || Input2InUse());
}

template <int k>
bool GraphPointInUse() {
  const int count = Key(kGraphPointCount);
  return k <= count && count <= kMostGraphPoints;
}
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
