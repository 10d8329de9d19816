/*
 * Keeps the running program's model as a pointer: SetConfigurator must come before the first
 * Configurator() call, and its argument must outlive every use.
 */
#include "shell/configurator_model.h"

namespace {

void RunNoDialog(HWND) {}
void StopNoDialog() {}

const ConfiguratorModel* BoundModel = nullptr;

}  // namespace

const RegistrationModel kNoRegistration{nullptr, 0, L"", 0};
const ReportModel kNoReport{};
const AutotuneModel kNoAutotuning{RunNoDialog, StopNoDialog};

const ConfiguratorModel& Configurator() { return *BoundModel; }
void SetConfigurator(const ConfiguratorModel& model) { BoundModel = &model; }
