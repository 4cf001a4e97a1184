/*
 * Turns each message into one redacted, length-limited line and sends it to stderr and to a
 * size-limited file. write() also hands the entry to the registered listeners, while trace() stops
 * at the two outputs. One mutex covers the file, the listener table and the calls to listeners, so
 * entries from several threads reach them in the same order. A per-thread flag drops messages
 * logged while that thread is already writing.
 */
#include "common/firebase/error_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdio>

#include <map>
#include <vector>

namespace {

QMutex &logMutex()
{
    static QMutex m;
    return m;
}

// The mutex is not recursive, so a listener that logs would block on its own thread; this flag
// makes the nested call return instead. Being thread-local, it does not drop messages from other
// threads, which wait for the mutex.
thread_local bool t_writing = false;

// Ordered by id, so listeners are called in the order they were added.
std::map<int, ErrorLog::Listener> &listeners()
{
    static std::map<int, ErrorLog::Listener> all;
    return all;
}
int g_nextListener = 1;

const QString kRedacted = QStringLiteral("[redacted]");

// Names whose values are secrets wherever they appear: query and form fields,
// JSON members, "name: value" text.
const QString kSecretName = QStringLiteral(
    R"([\w.-]*(?:token|password|passwd|passcode|secret|signature|credential|mnemonic|private[_-]?key|api[_-]?key|otp|code|session)[\w.-]*)"
    R"(|pin|pwd|key|auth|authorization|cookie|set-cookie)");

struct Rule {
    QRegularExpression pattern;
    QString replacement;
};

// Compiled once, on first use. Each rule sees the text left by those before it, so order matters:
// a header line is blanked as a whole first, and the later "name: value" rule skips values already
// replaced.
const std::vector<Rule> &rules()
{
    static const std::vector<Rule> list = [] {
        const auto ci = QRegularExpression::CaseInsensitiveOption;
        std::vector<Rule> r;
        // Header lines: everything after the name up to the end of the line.
        r.push_back({QRegularExpression(QStringLiteral(
                         R"(\b(authorization|proxy-authorization|cookie|set-cookie|x-amz-security-token|x-firebase-appcheck)\s*:\s*[^\r\n]*)"),
                         ci),
                     QStringLiteral("\\1: ") + kRedacted});
        // Credentials inside an address.
        r.push_back({QRegularExpression(QStringLiteral(R"(\b([a-z][a-z0-9+.-]*://)[^/\s:@]+:[^/\s@]+@)"), ci),
                     QStringLiteral("\\1") + kRedacted + QStringLiteral("@")});
        // Authentication schemes followed by their credentials.
        r.push_back({QRegularExpression(QStringLiteral(R"(\b(bearer|basic)\s+[A-Za-z0-9\-._~+/]+=*)"), ci),
                     QStringLiteral("\\1 ") + kRedacted});
        // JSON (or single-quoted) members with a secret name, any value.
        r.push_back({QRegularExpression(QStringLiteral(R"((["'])(%1)\1\s*:\s*("(?:[^"\\]|\\.)*"|'[^']*'|[^,}\]\s]+))").arg(kSecretName), ci),
                     QStringLiteral("\\1\\2\\1: \"") + kRedacted + QStringLiteral("\"")});
        // Query, form and "name=value" text.
        r.push_back({QRegularExpression(QStringLiteral(R"((^|[?&;,\s(\[{])(%1)=([^&\s"'#;,)\]}]*))").arg(kSecretName), ci),
                     QStringLiteral("\\1\\2=") + kRedacted});
        // "password: value" in plain text.
        r.push_back({QRegularExpression(QStringLiteral(R"(\b(%1)(\s*:\s*)(?!\[redacted\])[^\s,;]+)").arg(kSecretName), ci),
                     QStringLiteral("\\1\\2") + kRedacted});
        // Signed web tokens anywhere.
        r.push_back({QRegularExpression(QStringLiteral(R"(\beyJ[A-Za-z0-9_-]{4,}\.[A-Za-z0-9_-]{4,}(?:\.[A-Za-z0-9_-]*)?)")),
                     kRedacted});
        // Key material: long hexadecimal or base64 runs.
        r.push_back({QRegularExpression(QStringLiteral(R"(\b[0-9a-fA-F]{40,}\b)")), kRedacted});
        r.push_back({QRegularExpression(QStringLiteral(R"([A-Za-z0-9+_-]{64,}={0,2})")), kRedacted});
        return r;
    }();
    return list;
}

QString singleLine(QString text)
{
    // The pair goes first; otherwise one CR LF line end would become two markers.
    text.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    return text;
}

// The file sink; used under logMutex only.
struct LogFile {
    QString chosenPath; // empty: the default
    QString openPath;
    QFile file;
};
LogFile &logFile()
{
    static LogFile f;
    return f;
}

QString defaultLogFilePath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/logs/ondrix.log");
}

void appendToFile(const QByteArray &line)
{
    LogFile &f = logFile();
    const QString path = f.chosenPath.isEmpty() ? defaultLogFilePath() : f.chosenPath;
    if (path.isEmpty())
        return;
    // A file removed meanwhile (by the user, say) is made again.
    if (f.openPath != path || !f.file.isOpen() || !QFileInfo::exists(path)) {
        f.file.close();
        f.openPath = path;
        f.file.setFileName(path);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!f.file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
    }
    // Checked before writing, so the line that would pass the limit starts a new file. An empty
    // file is exempt, because a single oversized line would otherwise only move an empty file
    // aside. One older file is kept, and it must be removed first, since QFile::rename does not
    // overwrite.
    if (f.file.size() > 0 && f.file.size() + line.size() > ErrorLog::kMaxLogFileBytes) {
        f.file.close();
        const QString older = path + QStringLiteral(".1");
        QFile::remove(older);
        QFile::rename(path, older);
        if (!f.file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
    }
    f.file.write(line);
    f.file.flush();
}

// Line breaks are replaced after redaction, because the header rule ends at a real line break and
// would otherwise swallow the rest of the message. A cut entry ends up six characters over
// kMaxEntryChars, the length of its mark.
QString entryOf(const QString &message)
{
    // Redacted before cutting, so a cut never leaves part of a secret behind.
    QString entry = singleLine(ErrorLog::redact(message));
    if (entry.size() > ErrorLog::kMaxEntryChars)
        entry = entry.left(ErrorLog::kMaxEntryChars) + QStringLiteral(" [cut]");
    return entry;
}

// The terminal and the file; under logMutex.
void toSinks(const QString &kind, const QString &entry)
{
    const QByteArray line = (kind + QLatin1Char(' ') + entry).toUtf8();
    std::fprintf(stderr, "ondrix %s\n", line.constData());
    std::fflush(stderr);
    appendToFile(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8() + ' ' + line + '\n');
}

} // namespace

QString ErrorLog::logFilePath()
{
    QMutexLocker lock(&logMutex());
    return logFile().chosenPath.isEmpty() ? defaultLogFilePath() : logFile().chosenPath;
}

// Closing the file makes the next append open the new path; an empty path returns to the default.
void ErrorLog::setLogFilePath(const QString &path)
{
    QMutexLocker lock(&logMutex());
    logFile().chosenPath = path;
    logFile().file.close();
}

int ErrorLog::addListener(Listener listener)
{
    QMutexLocker lock(&logMutex());
    const int id = g_nextListener++;
    listeners().emplace(id, std::move(listener));
    return id;
}

// Waits for a write in progress, so the listener is not called after this returns. A listener must
// not call this or addListener from inside itself, because it runs with the mutex held.
void ErrorLog::removeListener(int id)
{
    QMutexLocker lock(&logMutex());
    listeners().erase(id);
}

QString ErrorLog::redact(const QString &text)
{
    QString out = text;
    // For "?token=abc&x=1" the query rule keeps the name and stops at the ampersand, giving
    // "?token=[redacted]&x=1".
    for (const Rule &rule : rules())
        out.replace(rule.pattern, rule.replacement);
    return out;
}

void ErrorLog::write(const QString &kind, const QString &message)
{
    if (t_writing)
        return;
    t_writing = true;
    {
        QMutexLocker lock(&logMutex());
        const QString entry = entryOf(message);
        toSinks(kind, entry);
        // Listeners run on the writing thread, and other threads that log wait until they return.
        for (const auto &[id, listener] : listeners())
            listener(kind, entry);
    }
    t_writing = false;
}

void ErrorLog::trace(const QString &kind, const QString &message)
{
    if (t_writing)
        return;
    t_writing = true;
    {
        QMutexLocker lock(&logMutex());
        toSinks(kind, entryOf(message));
    }
    t_writing = false;
}
