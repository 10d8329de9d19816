/*
 * Refreshes the cached alarm type, then switches the threshold and hysteresis records on or off by
 * it.
 */
#include "shell/pages/alarm_type_rule.h"

#include <cstdlib>
#include <string>

void ApplyAlarmTypeRule(const PageForm& form, const AlarmTypeRows& rows) {
  KeyParamCache[rows.typeRecord] = std::atoi(WorkTable[rows.typeRecord].value);
  // While the page has the list, its selected index replaces the number parsed from WorkTable.
  if (HWND list = FormControl(form, rows.typeList)) {
    const int selection = static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
    KeyParamCache[rows.typeRecord] = selection;
    CopyRecordText(WorkTable[rows.typeRecord].value, std::to_string(selection).c_str());
  }
  const bool set = KeyParamCache[rows.typeRecord] != 0;
  SwitchDependentRecord(form, rows.thresholdRecord, set);
  SwitchDependentRecord(form, rows.hysteresisRecord, set);
}
