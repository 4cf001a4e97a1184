// The host's share service: without a system share sheet the text goes to the
// clipboard and the answer says so; an empty text is refused and leaves the
// clipboard as it was.

#include "support/test_registry.h"
#include "host/plugins/host_plugins.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

class TestHostSharePlugin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void share_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("text") << "Check out this song on Ondrix:\nhttps://x.example/s/1"
                              << int(SharePlugin::Outcome::Copied)
                              << "Check out this song on Ondrix:\nhttps://x.example/s/1";
        QTest::newRow("empty") << "" << int(SharePlugin::Outcome::Refused) << "before";
    }

    void share()
    {
        QFETCH(QString, text);
        QFETCH(int, outcome);
        QFETCH(QString, clipboard);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        HostSharePlugin plugin;
        QCOMPARE(plugin.pluginName(), QStringLiteral("share"));
        QCOMPARE(int(plugin.share(text, QStringLiteral("Check out this song on Ondrix"))), outcome);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }
};

ONDRIX_TEST_MAIN(TestHostSharePlugin)
#include "tst_host_share_plugin.moc"
