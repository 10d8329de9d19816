// The process exit codes (ExitState) by name: what a run started by the network program
// reports. One vocabulary for every place that sets or tests the exit state.
#pragma once

namespace ExitCode {
constexpr int Success = 0;
constexpr int WriteRun = 1;
constexpr int ReadRun = 2;
constexpr int SilentRun = 3;
constexpr int AutotuneRun = 5;
constexpr int ConfigFileFailed = 200;
constexpr int PortNotOpened = 201;
constexpr int NoAnswer = 202;
constexpr int InstrumentError = 204;
constexpr int Aborted = 205;
constexpr int WrongInstrument = 206;
constexpr int RegulatorStopped = 211;  // "/at": the regulator is stopped, no autotuning started
constexpr int AutotuneFailed = 212;
}  // namespace ExitCode
