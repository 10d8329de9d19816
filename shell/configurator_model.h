// The model descriptor: what makes one configurator of the family differ from the others, as
// const tables and a few functions. Each program defines one (the VKD752's is in
// models/vkd752/app) and hands it to RunConfigurator, which wires the shell from it once at
// start-up. A capability a model lacks is an explicit empty entry (kNoRegistration, kNoReport,
// kNoAutotuning), so that no caller ever checks for a missing part.
#pragma once

#include <windows.h>

#include "shell/chart_hook.h"
#include "shell/config_names.h"
#include "shell/page_host.h"
#include "shell/report_model.h"

struct BulkModel;
struct IdentificationModel;

// Registration: the measured values it records and charts.
struct RegistrationChannel {
  int record;
  const wchar_t* caption;
};
struct RegistrationModel {
  const RegistrationChannel* channels;
  int channelCount;
};


// Automatic tuning, which "/at" runs and "/at.off:" stops.
struct AutotuneModel {
  void (*runDialog)(HWND mainWindow);  // modal; returns when the dialog has closed
  void (*stopDialog)();                // presses "Остановить автонастройку" when the dialog is open
};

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
