#pragma once
// Which scene graph draws the windows. On a machine with no graphics device
// OpenGL is a software rasteriser (Mesa's llvmpipe): it keeps a compiler
// (LLVM, about 60 MB resident) and a compiled pipeline per distinct state in
// the process, and still draws on the CPU. Qt Quick's own software renderer
// draws the same interface for a fraction of that. The machine is read
// without loading a driver: loading one to ask it would map the very
// libraries the choice avoids, for good.

#include <QString>

namespace RendererChoice {

struct Machine {
    // QT_QUICK_BACKEND, QMLSCENE_DEVICE or QSG_RHI_BACKEND: the user chose.
    bool chosenByUser = false;
    // LIBGL_ALWAYS_SOFTWARE, or GALLIUM_DRIVER naming a software rasteriser.
    bool softwareOpenGlAsked = false;
    // A render node (renderD*) in the device folder: a GPU that Mesa drives.
    bool hasRenderDevice = true;
};

// Reads the environment and the device folder.
Machine readMachine(const QString &deviceFolder = QStringLiteral("/dev/dri"));

// Whether the software renderer draws on that machine.
bool drawsInSoftware(const Machine &machine);

// Settles the scene graph for this machine before the first window; only on
// Linux (elsewhere the platform's own graphics stack has its own fallback).
// True when it chose the software renderer, which it says once in the log.
bool chooseForThisMachine();

} // namespace RendererChoice
