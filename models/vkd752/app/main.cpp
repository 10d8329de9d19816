// The VKD752 configurator: the shell run with the VKD752's model.
#include <windows.h>

#include "shell/app/configurator_main.h"
#include "vkd752_model.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand) {
  return RunConfigurator(instance, commandLine, showCommand, vkd752::Configurator);
}
