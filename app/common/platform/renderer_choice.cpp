/*
 * Decides whether Qt Quick's software renderer draws the windows. readMachine() gathers the facts
 * from the environment and the device folder, drawsInSoftware() judges them from the struct alone,
 * and chooseForThisMachine() applies the verdict to Qt Quick.
 */
#include "common/platform/renderer_choice.h"

#include <QByteArray>
#include <QDir>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace {
Q_LOGGING_CATEGORY(lcRendererChoice, "ondrix.renderer")

bool truthy(const char *name)
{
    const QByteArray value = qgetenv(name).trimmed().toLower();
    return !value.isEmpty() && value != "0" && value != "false" && value != "no";
}
} // namespace

namespace RendererChoice {

Machine readMachine(const QString &deviceFolder)
{
    Machine machine;
    machine.chosenByUser = qEnvironmentVariableIsSet("QT_QUICK_BACKEND")
        || qEnvironmentVariableIsSet("QMLSCENE_DEVICE") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND");
    const QByteArray gallium = qgetenv("GALLIUM_DRIVER").trimmed().toLower();
    machine.softwareOpenGlAsked = truthy("LIBGL_ALWAYS_SOFTWARE") || gallium == "llvmpipe"
        || gallium == "softpipe" || gallium == "swr";
    // Device nodes are not regular files, so QDir::System is needed to list them. A missing folder
    // gives an empty list, which counts as no render device.
    machine.hasRenderDevice
        = !QDir(deviceFolder).entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files).isEmpty();
    return machine;
}

bool drawsInSoftware(const Machine &machine)
{
    // The user's own choice outranks both tests below, even on a machine without a render node.
    if (machine.chosenByUser)
        return false;
    return machine.softwareOpenGlAsked || !machine.hasRenderDevice;
}

bool chooseForThisMachine()
{
#ifdef Q_OS_LINUX
    if (!drawsInSoftware(readMachine()))
        return false;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    qCInfo(lcRendererChoice) << "No graphics device: the windows are drawn by the software renderer";
    return true;
#else
    return false;
#endif
}

} // namespace RendererChoice
