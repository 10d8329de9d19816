// The conditions of the VKD752 page runs' steps, on the instrument's key values
// (KeyParamCache) as they are when the step is reached.
#pragma once

namespace vkd752 {

bool AnalogOutputs();  // tdev = 1
bool Running();        // r-S = 1
bool Stopped();        // r-S = 0

// Input 1's type: a sensor (0..20) or a signal (21..25); no selection is neither.
bool Input1Sensor();
bool Input1Signal();
// Input 2 in use (inP2 = 1), and its type as above.
bool Input2InUse();
bool Input2Sensor();
bool Input2Signal();

bool WeightsInUse();         // inP2 = 1 and CALC ≠ 3
bool GraphInUse();           // inP2 = 1 and CALC = 3
bool AlarmTypeSet();   // ALt ≠ 0
bool ComparatorSet();  // AL-d and AL-H exist: tdev = 1 and ALt ≠ 0
bool ManualControl();        // CntL = 0
// oL-L, oL-H and LBA exist: analog outputs, or inP2 a valve function (3, 4).
bool OutputLimitsInUse();
bool ManualOutputLimits();   // CntL = 0 and the above
bool ManualAnalogOutputs();  // CntL = 0 and tdev = 1
bool LoopBreakBandInUse();   // CntL = 0, LBA ≥ 1 and the output limits exist
bool ValveTimesInUse();  // V.GAP, V.rEV, V.tOF: tdev ≠ 1
// The display modes that exist.
bool Display2InUse();
bool Display3InUse();
bool Display4InUse();
bool Display5InUse();

// Point k of the setpoint-correction graph: k ≤ nOdE ≤ 10.
template <int k>
bool GraphPointInUse();
// The same, with the graph in use.
template <int k>
bool GraphPointOfGraphInUse() {
  return GraphInUse() && GraphPointInUse<k>();
}

}  // namespace vkd752
