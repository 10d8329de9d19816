// The model descriptor: what makes one configurator of the family differ from the others, as
// const tables and a few functions. Each program defines one (the VKD752's is in
// models/vkd752/app) and hands it to RunConfigurator, which wires the shell from it once at
// start-up. A capability a model lacks is an explicit empty entry (kNoRegistration, kNoReport,
// kNoAutotuning), so that no caller ever checks for a missing part.
#pragma once

#include <windows.h>

#include <cstdint>

#include "shell/report/chart_hook.h"
#include "shell/config/config_names.h"
#include "shell/pages/page_host.h"
#include "shell/report/report_model.h"

struct BulkModel;
struct IdentificationModel;

// Registration: the measured values one sample reads, in the order of a cycle, each behind one
// of the dialog's four channel boxes (1166..1169; its value field is the box's id + 4).
struct RegistrationChannel {
  int checkBox;
  const wchar_t* boxText;
  int record;
  uint16_t channelTag;
  const char* parameterText;  // the row's "Параметр"
  const char* channelText;    // the row's "Канал" (UTF-8)
  const char* frameErrorNumber;  // after the mnemonic in the unbuilt-frame box: "1", "2" or ""
  bool hiddenWithKeyOutputs;  // no such value while the output kind is 0 (key outputs)
  bool hidden = false;         // never shown, so never checked: the model reads no such value
  bool checkedAtOpen = false;  // checked when the dialog opens (the first channel always is)
};
struct RegistrationModel {
  const RegistrationChannel* channels;
  int channelCount;
  const wchar_t* groupText;   // the dialog's group box
  DWORD sampleMsPerChannel;   // taken off the interval per channel read
  // The table, its workbook and the history list have the "Канал" column.
  bool channelColumn = true;
  // A full history list takes its next rows from its top down (else it drops its oldest row).
  bool historyWrapsToTop = false;
};

// Automatic tuning of the regulator (dialog 294; "/at" runs it, "/at.off:" stops it). The
// settings are shown before and after the tuning and written back by "Восстановить".
struct AutotuneSetting {
  int record;
  uint16_t channelTag;
  bool shownAsSwitch;      // 1 shown as "on - вкл.", anything else as "oFF - выкл."
  bool needsLocalControl;  // written back only while the regulator is controlled locally
  bool hidden = false;     // read with the others, never shown nor written back
  int beforeField = 0;     // its "before" field (the "after" one is next); 0: by its row
};
struct AutotuneModel {
  int runStopRecord;       // 0: the model has no autotuning
  int autotuneRecord;
  int controlModeRecord;   // taken from KeyParamCache, never read by the dialog
  int measuredRecord;      // readable after the end of a successful tuning
  uint16_t plainTag;       // the channel tag of a parameter without index
  const AutotuneSetting* settings;  // in the order of the dialog's rows
  int settingCount;
  int setpointRecord;
  int heldValueRecord;     // 0: none (its button and field are hidden)
  // Controls of the first page that follow the tuning (looked for on the page on show).
  int pageMeasuredField;
  int pageAutotuneList;
  int pageSetpointField;
  // The control mode is read from the instrument with the run state when the dialog opens.
  bool readsControlModeAtOpen = false;
  // The status text follows the dialog's reads and writes ("Чтение параметра %s ", "Запись
  // параметра %s "), and shows the transfer error log after a failed write.
  bool statusShowsSteps = false;
};

// Every measured-value button may be used while connected.
bool AnyMeasuredValueButton(int button);

extern const RegistrationModel kNoRegistration;  // no channels
extern const ReportModel kNoReport;              // the title and the heading alone
extern const AutotuneModel kNoAutotuning;        // runs nothing, stops nothing
// Command 110 "Новый" of a model without factory tables: the embedded default file's records.
void LoadEmbeddedDefaults();

struct ConfiguratorModel {
  // The configuration file and the names: the model's name ("VKD752", captions and titles),
  // its folder ("VKD752v020025", the program's folder and the file names), the signature and
  // the embedded defaults.
  const ConfigModel& configFile;
  const wchar_t* registryKey;  // under HKEY_CURRENT_USER; value "Application"
  const wchar_t* helpFile;     // relative to the working folder
  // The link and the identification.
  void (*useLinkModel)();      // makes the model's link data active
  const IdentificationModel& identification;
  // Pages: the page table and the page-layout facts.
  const PageSet& pages;
  // Read buttons of the measured values on the first page: usable only while connected.
  const int* measuredValueButtons;
  int measuredValueButtonCount;
  // Whether a button of that list may be used now (while connected): some follow the regulator.
  bool (*measuredValueButtonUsable)(int button) = AnyMeasuredValueButton;
  // Bulk transfers: the sequences of read all, write all and write changed, and their rules.
  const BulkModel& bulk;
  // Capabilities the shell offers once their dialogs exist.
  const RegistrationModel& registration;
  const ReportModel& report;
  const AutotuneModel& autotune;
  // The chart of the model's graph points, shown through the chart library.
  const ChartModel& chart = kNoChart;
  // The factory values command 110 "Новый" puts into WorkTable once the user agreed.
  void (*loadFactoryDefaults)() = LoadEmbeddedDefaults;
};

// The model of the running program: bound by RunConfigurator before the main window exists.
const ConfiguratorModel& Configurator();
void SetConfigurator(const ConfiguratorModel& model);
