// What the fan-mail bar shows of the other party: the picture's address and
// form, the status line, when it works them out again, and the way to the
// other party's profile.

#include "support/test_registry.h"
#include "common/notifiers/app_state.h"
#include "components/shared/app_bar/fanmail_app_bar_state.h"
#include "ff/nav/app_router.h"

#include <QJsonObject>
#include <QtTest>

namespace {

// Base payload that the tests vary. Inserting an existing key replaces its value whole, so an
// extra location object is not merged with Lisbon, and a null in extra stays in the payload as an
// explicit null instead of removing the key.
QJsonObject profile(const QJsonObject &extra = {})
{
    QJsonObject p{{"name", "Nova Lumen"}, {"account_type", "artist"}, {"keyword", "nova-lumen"},
                  {"image", "media/profile/nova.png"}, {"location", QJsonObject{{"name", "Lisbon"}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        p.insert(it.key(), it.value());
    return p;
}

} // namespace

class TestFanmailAppBarState : public QObject {
    Q_OBJECT

    AppRouter *m_router = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("ONDRIX_PLATFORM_ORIGIN", "https://platform.example");
        m_router = createRouter(this);
        // openProfile() takes no router argument, so the test publishes the one whose location it
        // reads afterwards. The router is a child of the test object and is deleted with it.
        AppRouter::setCurrent(m_router);
    }

    void statusLine_data()
    {
        QTest::addColumn<QJsonObject>("profile");
        QTest::addColumn<bool>("typing");
        QTest::addColumn<QString>("line");
        QTest::newRow("type and place") << profile() << false << QString::fromUtf8("Artist \u00B7 Lisbon");
        QTest::newRow("typing replaces all") << profile() << true << "typing...";
        // The separator belongs to the place. An empty name, a null name and a null location each
        // drop both, leaving "Artist" with no trailing dot.
        QTest::newRow("empty place name") << profile({{"location", QJsonObject{{"name", ""}}}}) << false << "Artist";
        QTest::newRow("place without a name") << profile({{"location", QJsonObject{{"name", QJsonValue::Null}}}})
                                              << false << "Artist";
        QTest::newRow("no place") << profile({{"location", QJsonValue::Null}}) << false << "Artist";
        // Without an account type the separator still comes before the place, so the expected line
        // starts with a space.
        QTest::newRow("no account type") << profile({{"account_type", QJsonValue::Null}}) << false
                                         << QString::fromUtf8(" \u00B7 Lisbon");
    }

    void statusLine()
    {
        QFETCH(QJsonObject, profile);
        QFETCH(bool, typing);
        QFETCH(QString, line);
        FanmailAppBarState state;
        state.update(FanMailProfile::fromJson(profile), typing);
        QCOMPARE(state.statusLine(), line);
        QCOMPARE(state.name(), QStringLiteral("Nova Lumen"));
    }

    void picture_data()
    {
        QTest::addColumn<QJsonValue>("image");
        QTest::addColumn<QString>("url");
        QTest::addColumn<FanmailAppBarState::AvatarKind>("kind");
        using K = FanmailAppBarState::AvatarKind;
        QTest::newRow("picture") << QJsonValue("media/p/nova.png") << "https://platform.example/media/p/nova.png"
                                 << K::NetworkImage;
        QTest::newRow("svg") << QJsonValue("https://cdn.example/a.svg") << "https://cdn.example/a.svg" << K::NetworkSvg;
        // The address is still resolved and reported by imageUrl(), but a path without an image
        // extension is not drawn. This is the row where imageUrl() and avatarSource() differ
        // although an address exists.
        QTest::newRow("no image extension") << QJsonValue("media/p/nova") << "https://platform.example/media/p/nova"
                                            << K::DefaultAsset;
        QTest::newRow("empty") << QJsonValue("") << "" << K::DefaultAsset;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "" << K::DefaultAsset;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "" << K::DefaultAsset;
    }

    void picture()
    {
        QFETCH(QJsonValue, image);
        QFETCH(QString, url);
        QFETCH(FanmailAppBarState::AvatarKind, kind);
        QJsonObject p = profile();
        // An undefined column value means the key is absent, which is a different input from the
        // explicit null of the "null" row.
        if (image.isUndefined())
            p.remove("image");
        else
            p.insert("image", image);
        FanmailAppBarState state;
        state.update(FanMailProfile::fromJson(p), false);
        QCOMPARE(state.imageUrl(), url);
        QCOMPARE(state.avatarKind(), kind);
        // The source to draw is the resolved address for both network kinds and the built-in
        // picture for the default kind, whatever imageUrl() holds.
        QCOMPARE(state.avatarSource(), kind == FanmailAppBarState::AvatarKind::DefaultAsset
                                           ? FanmailAppBarState::defaultAvatarSource() : url);
    }

    // A rebuild with an equal profile and the same flag works out nothing again.
    void rebuildWithEqualProfile()
    {
        FanmailAppBarState state;
        state.update(FanMailProfile::fromJson(profile()), false);
        QCOMPARE(state.initDataCount(), 1);
        // This profile is built afresh, so the count can stay at 1 only if profiles are compared
        // by value, not by identity.
        state.update(FanMailProfile::fromJson(QJsonObject(profile())), false);
        QCOMPARE(state.initDataCount(), 1);
        state.update(FanMailProfile::fromJson(profile()), true);
        QCOMPARE(state.initDataCount(), 2);
        QCOMPARE(state.statusLine(), QStringLiteral("typing..."));
        // The status line still reads "typing..." here, yet a changed name alone must count as a
        // new profile and raise the count to 3.
        state.update(FanMailProfile::fromJson(profile({{"name", "Other"}})), true);
        QCOMPARE(state.initDataCount(), 3);
    }

    void openProfile_data()
    {
        QTest::addColumn<QJsonValue>("keyword");
        QTest::addColumn<QString>("location");
        // The space in the keyword has to arrive percent-encoded in the query. The null keyword
        // below yields no query at all, not an empty parameter.
        QTest::newRow("keyword") << QJsonValue("nova lumen") << "/ProfileScreen?profileKeyword=nova%20lumen";
        QTest::newRow("null keyword left out") << QJsonValue(QJsonValue::Null) << "/ProfileScreen";
    }

    void openProfile()
    {
        QFETCH(QJsonValue, keyword);
        QFETCH(QString, location);
        // Puts a known page under the profile, so that the pop at the end proves openProfile()
        // stacked its page and did not replace this one.
        m_router->goNamed(QStringLiteral("FanmailChatHistoryScreen"));
        FanmailAppBarState state;
        state.update(FanMailProfile::fromJson(profile({{"keyword", keyword}})), false);
        state.openProfile();
        QCOMPARE(m_router->currentLocation(), location);
        m_router->safePop();
        QCOMPARE(m_router->location(), QStringLiteral("/FanmailChatHistoryScreen"));
    }
};

ONDRIX_TEST_GUILESS_MAIN(TestFanmailAppBarState)
#include "tst_fanmail_app_bar_state.moc"
