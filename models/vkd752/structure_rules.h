// The VKD752's structure rules: which parameters exist under the instrument's key values
// (inP2, CALC, tdev, ALt, nOdE, CntL, the input types). The page runs, the bulk rows and the
// report rows ask these, each on the keys it holds: the cached ones, or those a run follows.
#pragma once

namespace vkd752 {

struct StructureKeys {
  int inputFunction = 0;  // inP2
  int formula = 0;        // CALC
  int runState = 0;       // r-S: 0 stopped, 1 running
  int inputType[2] = {};  // in.t of input 1 and 2: 0..20 sensors, 21..25 signals
  int loopBreakTime = 0;  // LBA
  int alarmType = 0;      // ALt
  int pointCount = 1;     // nOdE
  int outputKind = 0;     // tdev: 0 key outputs, 1 analog
  int controlMode = 0;    // CntL
};

// The keys as KeyParamCache holds them.
StructureKeys CachedStructureKeys();

constexpr int kGraphFormula = 3;
constexpr int kMostGraphPoints = 10;

constexpr bool SensorType(int type) { return type >= 0 && type <= 20; }
constexpr bool SignalType(int type) { return type >= 21 && type <= 25; }
constexpr bool AnalogOutputs(const StructureKeys& k) { return k.outputKind == 1; }
constexpr bool Input2InUse(const StructureKeys& k) { return k.inputFunction == 1; }
// KPV1 and KPV2 (and on the pages diS3): input 2 weighed in by the formula.
constexpr bool WeightsInUse(const StructureKeys& k) { return Input2InUse(k) && k.formula != kGraphFormula; }
// The setpoint-correction graph (GrAF, nOdE and the points).
constexpr bool GraphInUse(const StructureKeys& k) { return Input2InUse(k) && k.formula == kGraphFormula; }
constexpr bool GraphPointInUse(const StructureKeys& k, int point) {
  return GraphInUse(k) && point <= k.pointCount && k.pointCount <= kMostGraphPoints;
}
// ALt exists with analog outputs; AL-d and AL-H while it is set.
constexpr bool ComparatorExists(const StructureKeys& k) { return AnalogOutputs(k); }
constexpr bool ComparatorSet(const StructureKeys& k) { return AnalogOutputs(k) && k.alarmType != 0; }
// oL-L, oL-H and LBA: analog outputs, or input 2 driving a valve (3, 4).
constexpr bool OutputLimitsInUse(const StructureKeys& k) {
  return k.outputKind != 0 || k.inputFunction == 3 || k.inputFunction == 4;
}
// V.GAP, V.rEV and V.tOF: every output kind but analog outputs.
constexpr bool ValveTimesInUse(const StructureKeys& k) { return k.outputKind != 1; }
constexpr bool SecondDisplayInUse(const StructureKeys& k) { return k.inputFunction != 0 && k.inputFunction != 2; }
// diS3 with the weights, diS4 with every output kind but key outputs.
constexpr bool ThirdDisplayInUse(const StructureKeys& k) { return WeightsInUse(k); }
constexpr bool FourthDisplayInUse(const StructureKeys& k) { return k.outputKind != 0; }
constexpr bool FifthDisplayInUse(const StructureKeys& k) {
  return k.outputKind != 0 && k.formula != kGraphFormula && (k.outputKind != 1 || Input2InUse(k));
}

}  // namespace vkd752
