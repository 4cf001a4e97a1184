#include "common/upload/qml_file_dialog.h"

#include "ff/nav/view_registry.h"
#include "ff/qml_module.h"

#include <QPointer>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantList>

#include <QCoroSignal>

namespace {
class DialogAnswer : public QObject {
    Q_OBJECT
public:
    QStringList paths;
public Q_SLOTS:
    void chosen(const QVariant &urls)
    {
        for (const QVariant &url : urls.toList()) {
            const QUrl u = url.toUrl();
            const QString path = u.isLocalFile() ? u.toLocalFile() : u.toString();
            if (!path.isEmpty())
                paths.append(path);
        }
        Q_EMIT done();
    }
    void dismissed() { Q_EMIT done(); }
Q_SIGNALS:
    void done();
};

QString filterOf(const QStringList &extensions)
{
    QStringList globs;
    for (const QString &e : extensions) {
        globs.append(QStringLiteral("*.") + e.toLower());
        globs.append(QStringLiteral("*.") + e.toUpper());
    }
    return QStringLiteral("Files (") + globs.join(QLatin1Char(' ')) + QLatin1Char(')');
}
} // namespace

namespace UploadViews {
void install()
{
    ViewRegistry::instance().registerView(QmlFileDialogPort::view(), QmlFileDialogPort::view(), QmlModule::kCommon);
    if (!UploadData::fileDialog())
        UploadData::setFileDialog(std::make_shared<QmlFileDialogPort>());
}
} // namespace UploadViews

QString QmlFileDialogPort::view() { return QStringLiteral("UploadFileDialog"); }

QCoro::Task<QStringList> QmlFileDialogPort::choose(QObject *requester, FileDialogRequest request)
{
    QQmlEngine *engine = requester ? qmlEngine(requester) : nullptr;
    if (!engine)
        co_return {};
    QVariantMap properties{{QStringLiteral("title"), request.title}, {QStringLiteral("multiple"), request.multiple}};
    if (!request.extensions.isEmpty())
        properties.insert(QStringLiteral("nameFilters"), QStringList{filterOf(request.extensions)});
    QPointer<QObject> dialog = ViewRegistry::instance().createView(engine, view(), properties);
    if (!dialog)
        co_return {};
    DialogAnswer answer;
    QObject::connect(dialog, SIGNAL(chosen(QVariant)), &answer, SLOT(chosen(QVariant)));
    QObject::connect(dialog, SIGNAL(dismissed()), &answer, SLOT(dismissed()));
    QObject::connect(dialog, &QObject::destroyed, &answer, &DialogAnswer::done);
    QMetaObject::invokeMethod(dialog, "open");
    co_await qCoro(&answer, &DialogAnswer::done);
    if (dialog)
        dialog->deleteLater();
    co_return answer.paths;
}

#include "qml_file_dialog.moc"
