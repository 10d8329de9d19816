// The comparator of a regulator's alarm output: its threshold and hysteresis exist while its
// logic type (ALt) is set, and a written type brings the instrument's new threshold and
// hysteresis back into the tables.
#pragma once

#include <windows.h>

#include <cstdint>

#include "link/link_state.h"
#include "shell/pages/page_form.h"
#include "shell/pages/page_steps.h"

struct AlarmTypeRows {
  int typeList;    // the ALt list of the page that shows it
  int typeRecord;  // ALt; its KeyParamCache entry is the cached type
  int thresholdRecord;
  int hysteresisRecord;
};
// The type from WorkTable, or from the list while `form`'s page exists (which then goes into
// WorkTable); threshold and hysteresis on for any type but 0 ("00": no alarm).
void ApplyAlarmTypeRule(const PageForm& form, const AlarmTypeRows& rows);

// The re-read after a written type (worker operation 11): the type's button and list held
// while the instrument settles, the threshold and hysteresis read into the tables, the page
// on show loaded again. Nothing to wait for nor to read while the type is 0.
template <int TypeRecord>
bool AlarmTypeSet() {
  return KeyParamCache[TypeRecord] != 0;
}
template <int TypeButton, int TypeRecord, int ThresholdRecord, int HysteresisRecord, uint16_t Tag>
DWORD WINAPI AlarmRereadThreadOf(LPVOID workerOperation) {
  constexpr DWORD kSettlePause = 150;
  static const PageStep kSteps[] = {
      SwitchParamStep(TypeButton, false, AlarmTypeSet<TypeRecord>),
      PauseStep(kSettlePause, AlarmTypeSet<TypeRecord>),
      SilentReadStep(ThresholdRecord, Tag, AlarmTypeSet<TypeRecord>),
      SilentReadStep(HysteresisRecord, Tag, AlarmTypeSet<TypeRecord>),
      CallStep(SaveCurrentConfig),
      LoadPageStep(),
      SwitchParamStep(TypeButton, true),
  };
  return RunPageSteps(RunOf(kSteps), workerOperation);
}
