// The demo platform: the local fake platform serving the seeded data set, for
// running the client without the real service.
#include "demo/demo_data.h"
#include "demo/demo_routes.h"

#include "support/fake_platform.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// A connected pair of sockets: the signal handler writes to the first, and the event loop watches
// the second.
int signalPipe[2] = {-1, -1};

// A signal may interrupt the program at any point, so the handler may call just async-signal-safe
// functions. write() is one of them, while quitting Qt's event loop is not; the byte passes the
// request on to the main thread.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

// SIGTERM and SIGINT end the event loop from the main thread.
void quitOnSignals(QCoreApplication &app)
{
    // Without the pair no handlers are installed, and the signals keep their present effect.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    // Set up before the handlers below, so a signal never finds the sockets unopened. The
    // application owns the notifier as its parent.
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        // One signal is enough to quit; the notifier stays off, so later ones do not ask again.
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(signalPipe[1], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal are resumed where the system allows it, instead of
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
#elif defined(Q_OS_WIN)
BOOL WINAPI onConsoleEvent(DWORD)
{
    // Windows calls this on a thread of its own, so the quit is queued for the application's
    // thread.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    // TRUE reports the event as handled, so the next handler in the chain, by default the one that
    // ends the process, is not called.
    return TRUE;
}

void quitOnSignals(QCoreApplication &)
{
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}
#else
void quitOnSignals(QCoreApplication &) {}
#endif

// Prints to standard error, apart from the normal output, and returns the exit code so that main
// can write `return fail(...)`.
int fail(const QString &message)
{
    QTextStream(stderr) << "demo_platform: " << message << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // The demo draws pictures with text (gallery photos): painting text needs
    // a QGuiApplication, and the offscreen platform needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen while this object is constructed, so the variable must be set
    // before it. A value the user has set is kept.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("demo_platform"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serves the demo data set as the platform on loopback."));
    parser.addHelpOption();
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Folder of the data set."),
                                        QStringLiteral("DIR"), QStringLiteral(ONDRIX_DEMO_DATA_DIR));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0 picks a free one)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption originFileOption(QStringLiteral("origin-file"),
                                              QStringLiteral("Write the origin to FILE once listening."),
                                              QStringLiteral("FILE"));
    const QCommandLineOption quietOption(QStringLiteral("quiet"), QStringLiteral("Do not list the requests."));
    const QCommandLineOption hashOption(
        QStringLiteral("hash-password"),
        QStringLiteral("Read a password on standard input and print its \"password_hash\" for users.json."));
    // How long a session's tokens last (15 minutes and 7 days unless told):
    // a short run can meet an expired access token.
    const QCommandLineOption accessSecondsOption(QStringLiteral("access-token-seconds"),
                                                 QStringLiteral("Lifetime of an access token (900)."), QStringLiteral("N"));
    const QCommandLineOption refreshSecondsOption(QStringLiteral("refresh-token-seconds"),
                                                  QStringLiteral("Lifetime of a refresh token (604800)."), QStringLiteral("N"));
    parser.addOptions({dataOption, portOption, originFileOption, quietOption, hashOption, accessSecondsOption,
                       refreshSecondsOption});
    parser.process(app);

    // Handled before the port is parsed and the data loaded, so a hash can be made without a
    // usable data set. An empty line or no input is an error.
    if (parser.isSet(hashOption)) {
        QTextStream in(stdin);
        const QString password = in.readLine();
        if (password.isEmpty())
            return fail(QStringLiteral("no password on standard input"));
        QTextStream(stdout) << DemoData::hashPassword(password) << Qt::endl;
        return 0;
    }

    bool portOk = false;
    // Text that is no number, or a negative one, fails the conversion. The upper limit matters
    // because the port is later narrowed to 16 bits, where 65536 would turn into 0 and pick a free
    // port.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535)
        return fail(QStringLiteral("bad port %1").arg(parser.value(portOption)));

    // Declared before the platform, whose routes are given a reference to it: locals are destroyed
    // in reverse order, so the data outlives the platform.
    DemoData data;
    QString error;
    if (!data.load(parser.value(dataOption), &error))
        return fail(error);
    // Starting from the current lifetimes means an option that is not given changes nothing.
    int accessSeconds = data.tokens().accessLifetime();
    int refreshSeconds = data.tokens().refreshLifetime();
    // Pairs each option with the variable it sets, so both share one check.
    // "--access-token-seconds 5" sets the access lifetime to 5 and leaves the refresh lifetime
    // alone; 0, a negative number or text ends the program with an error.
    for (const auto &[option, seconds] : {std::pair{&accessSecondsOption, &accessSeconds},
                                          std::pair{&refreshSecondsOption, &refreshSeconds}}) {
        if (!parser.isSet(*option))
            continue;
        bool ok = false;
        *seconds = parser.value(*option).toInt(&ok);
        if (!ok || *seconds < 1)
            return fail(QStringLiteral("bad --%1 %2").arg(option->names().constFirst(), parser.value(*option)));
    }
    // Set before the event loop runs, so that logins made over the network get these lifetimes.
    data.tokens().setLifetimes(accessSeconds, refreshSeconds);

    FakePlatform platform;
    if (!platform.start(quint16(port)))
        return fail(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port));
    registerAllDemoRoutes(platform, data);

    if (!parser.isSet(quietOption)) {
        // Method and path only: queries may carry tokens.
        QObject::connect(&platform, &FakePlatform::requestReceived, &app, [](const RecordedRequest &request) {
            QTextStream(stdout) << request.method << ' ' << request.path << (request.webSocket ? " (socket)" : "")
                                << Qt::endl;
        });
    }

    // Empty when the option was not given, which skips both the writing here and the removal at
    // the end.
    const QString originFile = parser.value(originFileOption);
    if (!originFile.isEmpty()) {
        // Written once the platform has started, so with port 0 a script can learn the address
        // from the file. QSaveFile puts the content in place at commit(), so a reader waiting for
        // the file does not find it half written.
        QSaveFile file(originFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(platform.origin().toUtf8()) < 0 || !file.commit())
            return fail(QStringLiteral("cannot write %1").arg(originFile));
    }
    QTextStream(stdout) << "Demo platform at " << platform.origin() << Qt::endl;

    quitOnSignals(app);
    // Blocks until something quits the loop, such as the signal handling installed above.
    const int code = app.exec();
    // Reached after an orderly quit, so that no file is left naming an origin that is no longer
    // served.
    if (!originFile.isEmpty())
        QFile::remove(originFile);
    return code;
}
