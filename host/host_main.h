#pragma once

#include "common/platform/engine_api.h"

#include <string>
#include <vector>

// Process entry: single instance, main window, event loop.
int ondrixHostMain(int argc, char **argv);

// Everything after the application object exists. Returns the exit code:
// 0 after a hand-off or when the window was closed, 1 when the window could
// not be created.
int runHost(const std::vector<std::string> &arguments, const QString &programDir,
            CreateEngineFn createEngine = &ondrix_create_engine);

// The engine project for the data folder beside the program.
EngineProject buildEngineProject(const QString &programDir, const std::vector<std::string> &arguments);
