// The one supported language and the locale test of the delegate.

#include "support/test_registry.h"
#include "ff/internationalization.h"

#include <QtTest>

// Feeds locale texts to FFLocalizationsDelegate and compares its answers, one data row per text.
// Some rows build their text with localeText, so they check that function and isSupported
// together.
class TestInternationalization : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void supportedLocales_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("supported");
        QTest::newRow("en") << "en" << true;
        // An empty country has to give a text that isSupported accepts, while "US" in the next row
        // has to give one it rejects.
        QTest::newRow("en with empty country") << FFLocalizationsDelegate::localeText("en", QString()) << true;
        QTest::newRow("en_US") << FFLocalizationsDelegate::localeText("en", QStringLiteral("US")) << false;
        QTest::newRow("en__") << "en__" << false;
        QTest::newRow("de") << "de" << false;
    }
    void supportedLocales()
    {
        QFETCH(QString, locale);
        QFETCH(bool, supported);
        QCOMPARE(FFLocalizationsDelegate().isSupported(locale), supported);
    }

    void languagesAndReload()
    {
        QCOMPARE(FFLocalizations::languages(), QStringList{QStringLiteral("en")});
        QVERIFY(!FFLocalizationsDelegate().shouldReload());
        // With the country argument left out, the result is the bare language, with no trailing
        // separator.
        QCOMPARE(FFLocalizationsDelegate::localeText("en"), QStringLiteral("en"));
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestInternationalization)
#include "tst_internationalization.moc"
