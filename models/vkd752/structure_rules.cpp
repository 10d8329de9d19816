/*
 * Copies ten cached instrument values into one StructureKeys, so the rules in structure_rules.h
 * can judge a set of keys without reading KeyParamCache themselves.
 */
#include "structure_rules.h"

#include "link/link_state.h"
#include "vkd752_records.h"

namespace vkd752 {

StructureKeys CachedStructureKeys() {
  // Every default is overwritten below: a cached nOdE of 0 replaces pointCount's 1.
  StructureKeys keys;
  keys.inputFunction = KeyParamCache[kInput2Function];
  keys.formula = KeyParamCache[kFormula];
  keys.runState = KeyParamCache[kRunStop];
  keys.inputType[0] = KeyParamCache[kInputType];
  keys.inputType[1] = KeyParamCache[kInputType2];
  keys.loopBreakTime = KeyParamCache[kLoopBreakTime];
  keys.alarmType = KeyParamCache[kComparatorLogic];
  keys.pointCount = KeyParamCache[kGraphPointCount];
  keys.outputKind = KeyParamCache[kOutputKind];
  keys.controlMode = KeyParamCache[kControlMode];
  return keys;
}

}  // namespace vkd752
