// The VKD640 configurator, or the VKD750 one: the shell run with the descriptor the build names.
#include <windows.h>

#include "shell/app/configurator_main.h"
#include "vkd640_model.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand) {
  return RunConfigurator(instance, commandLine, showCommand, vkd640::VKD640_PROGRAM_MODEL);
}
