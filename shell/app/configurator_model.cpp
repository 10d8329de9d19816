/*
 * Holds a pointer to the running program's descriptor and defines the entries for absent
 * capabilities. The descriptor is not copied, so it must outlive every use.
 */
#include "shell/app/configurator_model.h"

namespace {

// Null until SetConfigurator runs; Configurator() dereferences it unchecked.
const ConfiguratorModel* BoundModel = nullptr;

}  // namespace

const RegistrationModel kNoRegistration{nullptr, 0, L"", 0};

bool AnyMeasuredValueButton(int) { return true; }
const ReportModel kNoReport{};
const AutotuneModel kNoAutotuning{};

const ConfiguratorModel& Configurator() { return *BoundModel; }
void SetConfigurator(const ConfiguratorModel& model) { BoundModel = &model; }
