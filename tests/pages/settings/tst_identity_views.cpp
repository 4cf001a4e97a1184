// The identity-verification views against the local platform, in both
// layouts and without a QML warning: the levels list with each level's
// status and where a tap leads; the level-2 form filled, its code sent to the
// phone, verified and submitted, and reached field by field with the
// keyboard; the level-3 consent, the provider page opened with a token, and
// the processing state.
#include "support/test_registry.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"
#include "support/settings_routes.h"
#include "support/test_views.h"

#include "common/notifiers/user_session.h"
#include "common/utils/ui_timing.h"
#include "components/shared/dropups/dropup_views.h"
#include "ff/nav/view_registry.h"
#include "pages/settings/kyc_models.h"
#include "pages/settings/settings_pages.h"

#include <QQuickItem>
#include <QtTest>

using namespace ApiTestSupport;
using namespace MediaTestSupport;
using OnboardingTestSupport::RouterFixture;
using OnboardingTestSupport::ToastRecorder;

namespace {
const QString kIdentityPath = QStringLiteral("/api/v1/kyc");
const QString kPhoneCodePath = QStringLiteral("/api/v1/send-otp-to-phone-number");
} // namespace

class TestIdentityViews : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_h;
    std::unique_ptr<SheetWindow> m_sheets;
    FakePlatform m_platform;
    SettingsRoutes::Account m_account;
    RouterFixture m_routes;
    ToastRecorder m_toasts;
    QPointer<QQuickItem> m_page;

    QQuickItem *item(const QString &name) const { return testsupport::findItem(m_page, name); }
    QQuickItem *showPage(const QString &name)
    {
        delete m_page.data();
        if (!QTest::qWaitFor([this] { return m_sheets->pages()->height() == m_sheets->window()->height(); }, testsupport::kWaitTimeoutMs))
            return nullptr;
        m_page = qobject_cast<QQuickItem *>(
            ViewRegistry::instance().createView(&m_h->engine(), name, {}, m_sheets->pages()));
        if (m_page)
            m_page->setSize(m_sheets->pages()->size());
        return m_page;
    }
    // Scrolls the level-2 form so that `target` stands inside the window.
    void reveal(QQuickItem *target) const
    {
        auto *scroll = qobject_cast<QQuickItem *>(item(QStringLiteral("kycLevel2Scroll")));
        QQuickItem *content = scroll ? scroll->property("contentItem").value<QQuickItem *>() : nullptr;
        if (!content || !target || !content->isAncestorOf(target))
            return;
        const double y = target->mapToItem(content, QPointF(0, 0)).y();
        const double most = qMax(0.0, scroll->property("contentHeight").toDouble() - scroll->height());
        scroll->setProperty("contentY", qBound(0.0, y - 100, most));
    }
    // Clicks an item once it has come to rest inside the window: at the
    // same place after two frames in a row (a column places the rows its
    // repeater makes only in the next frame's polish, until then all at its top).
    bool click(QQuickItem *target)
    {
        // Looked at again on every turn: the form grows as its parts show.
        const std::optional<QPoint> at = testsupport::settledCentreOf(target, testsupport::kWaitTimeoutMs, [&] { reveal(target); });
        if (at)
            QTest::mouseClick(m_sheets->window(), Qt::LeftButton, {}, *at);
        return at.has_value();
    }
    QQuickItem *level(const QString &key) const { return item(QStringLiteral("kycLevel_") + key); }
    QString statusOf(const QString &key) const
    {
        QQuickItem *status = testsupport::findItem(level(key), QStringLiteral("kycItemStatus"));
        return status && status->isVisible() ? status->property("text").toString() : QString();
    }
    bool redoShown(const QString &key) const
    {
        QQuickItem *redo = testsupport::findItem(level(key), QStringLiteral("kycRedoTap"));
        return redo && redo->isVisible();
    }
    void type(QQuickItem *field, const QString &text)
    {
        QVERIFY(field);
        field->setProperty("text", text);
        QMetaObject::invokeMethod(field, "textEdited");
    }
    void fillLevelTwo()
    {
        type(item("kycField_city"), "Toronto");
        type(item("kycField_address"), "1 Queen Street");
        type(item("kycField_postalCode"), "M5H 2N2");
        type(item("kycField_stateRegion"), "Ontario");
        type(item("kycField_phone"), "201 555 0123");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        UiTiming::setScale(0.01);
        DropupViews::install();
        SettingsPages::install();
        m_h = std::make_unique<QmlHarness>();
        m_sheets = std::make_unique<SheetWindow>(*m_h);
        QVERIFY(QTest::qWaitForWindowExposed(m_sheets->window()));
    }
    void init()
    {
        OnboardingTestSupport::resetCase(m_platform, m_routes, QStringLiteral("HomeScreen"), m_toasts);
        TestViews::setRootNavigatorShown(true);
        MediaTestSupport::signInAs("101", "nova-lumen");
        m_account = SettingsRoutes::defaultAccount("nova@ondrix.test", "LumenDemo#1");
        SettingsRoutes::install(m_platform, [this](const RecordedRequest &) { return &m_account; });
        UserSession::instance().setUserKYCData(QJsonValue::Null);
        m_h->clearMessages();
    }
    void cleanup()
    {
        m_sheets->closeAll();
        delete m_page.data();
        m_platform.clearRoutes();
        const QStringList messages = m_h->messages();
        QVERIFY2(messages.isEmpty(), qPrintable(testsupport::joined(messages)));
    }
    void cleanupTestCase()
    {
        m_sheets.reset();
        m_h.reset();
    }

    // The levels in both layouts: each status as the data says, a tap on the
    // identity level opening level 3 only below level 3, "Redo" when offered,
    // and the list read again when the level-2 page hands back its result.
    void levelsList_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1280;
        QTest::newRow("narrow") << 800;
    }
    void levelsList()
    {
        QFETCH(int, width);
        m_sheets->resize(width, 900);
        QVERIFY(showPage(QStringLiteral("KYCLevelSelectionScreen")));
        QTRY_VERIFY(level("identity") && level("identity")->isVisible());
        QCOMPARE(statusOf("email"), QString("Verified"));
        QCOMPARE(statusOf("identity"), QString());
        // Two levels: no row leads to the phone and address form.
        QVERIFY(!level("phoneAddress"));
        QVERIFY(!redoShown("identity"));

        QVERIFY(click(testsupport::findItem(level("email"), "kycItemTap")));
        QCOMPARE(m_routes.topRoute(), QString("HomeScreen"));
        QVERIFY(click(testsupport::findItem(level("identity"), "kycItemTap")));
        QTRY_COMPARE(m_routes.topRoute(), QString("KYCLevel3Screen"));
        m_routes.router()->pop();
        QTRY_COMPARE(m_routes.topRoute(), QString("HomeScreen"));

        // A read made elsewhere shows at once; a pull reads them again.
        const int reads = m_platform.requestCount(kIdentityPath);
        m_account.kyc.insert("kyc_level", 3);
        m_account.kyc.insert("kyc_status", "REQUESTED");
        auto *levels = m_page->findChild<KYCLevelSelectionScreenContentModel *>();
        QVERIFY(levels);
        levels->pullToRefresh();
        QTRY_COMPARE(m_platform.requestCount(kIdentityPath), reads + 1);
        QTRY_COMPARE(statusOf("identity"), QString("Verified"));
        QVERIFY(redoShown("identity"));
        // Verified: the row itself leads nowhere, "Redo" opens level 3.
        QVERIFY(click(testsupport::findItem(level("identity"), "kycItemTap")));
        QCOMPARE(m_routes.topRoute(), QString("HomeScreen"));
        QVERIFY(click(testsupport::findItem(level("identity"), "kycRedoTap")));
        QTRY_COMPARE(m_routes.topRoute(), QString("KYCLevel3Screen"));
        QCOMPARE(m_toasts.count(), 0);
    }

    // A read that fails leaves nothing to show and says nothing.
    void levelsWithoutData()
    {
        m_sheets->resize(800, 900);
        m_platform.on("GET", kIdentityPath, ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Down"}}, 500));
        QVERIFY(showPage(QStringLiteral("KYCLevelSelectionScreen")));
        QTRY_COMPARE(m_platform.requestCount(kIdentityPath), 1);
        QTRY_VERIFY(!item("kycLevelsLoading")->isVisible());
        QVERIFY(!level("identity"));
        QCOMPARE(m_toasts.count(), 0);
    }

    // The level-2 form in both layouts: checked before anything is sent, the
    // date picked in its sheet, the code sent to the E.164 number, verified
    // and the details submitted.
    void levelTwoForm_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1280;
        QTest::newRow("narrow") << 800;
    }
    void levelTwoForm()
    {
        QFETCH(int, width);
        m_sheets->resize(width, 1000);
        m_account.kyc.insert("kyc_first_name", "Nova");
        m_account.kyc.insert("kyc_last_name", "Lumen");
        m_account.kyc.insert("kyc_nationality", "British");
        m_account.kyc.insert("kyc_country", "United Kingdom");
        QVERIFY(showPage(QStringLiteral("KYCLevel2Screen")));
        auto *form = qobject_cast<KYCLevel2ScreenModel *>(m_page->property("model").value<QObject *>());
        QVERIFY(form);
        QString closedWith;
        form->setClose([&closedWith](const QString &result) { closedWith = result; });
        QTRY_COMPARE(item("kycField_firstName")->property("text").toString(), QString("Nova"));
        QCOMPARE(item("kycChoice_country")->property("currentLabel").toString(), QString("United Kingdom"));
        QVERIFY(item("kycField_stateRegion")->isVisible());
        QQuickItem *button = item("kycLevel2Button");
        QCOMPARE(button->property("text").toString(), QString("Get phone verification code"));

        // Every name is asked for, the middle one too.
        QVERIFY(click(button));
        QTRY_COMPARE(m_toasts.last().message, QString("Please enter your middle name"));
        QCOMPARE(m_platform.requestCount(kPhoneCodePath), 0);
        type(item("kycField_middleName"), QStringLiteral("Iris"));
        QTRY_COMPARE(form->form().middleName, QString("Iris"));
        QVERIFY(click(button));
        QTRY_COMPARE(m_toasts.last().message, QString("Please enter your date of birth"));
        QCOMPARE(m_platform.requestCount(kPhoneCodePath), 0);

        QCOMPARE(item("kycDateOfBirthText")->property("text").toString(), QString("Date of birth"));
        // The kit's calendar, from 1 January 1900 to today, starting on today.
        QVERIFY(click(item("kycDateOfBirthTap")));
        QObject *picker = nullptr;
        QTRY_VERIFY((picker = m_sheets->item("datePickerDays")));
        while (picker && picker->objectName() != QLatin1String("datePicker"))
            picker = picker->parent();
        QVERIFY(picker);
        QTRY_VERIFY(picker->property("opened").toBool());
        QCOMPARE(picker->property("firstDate").toDateTime().date(), QDate(1900, 1, 1));
        QCOMPARE(picker->property("lastDate").toDateTime().date(), QDate::currentDate());
        QCOMPARE(picker->property("markedDay").toDateTime().date(), QDate::currentDate());
        // Tomorrow is past its last day: nothing is picked.
        QMetaObject::invokeMethod(picker, "pick", Q_ARG(QVariant, QVariant(QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)))));
        QVERIFY(picker->property("opened").toBool());
        QMetaObject::invokeMethod(picker, "pick", Q_ARG(QVariant, QVariant(QDateTime(QDate(1994, 2, 12), QTime(0, 0)))));
        QTRY_VERIFY(!picker->property("visible").toBool());
        QCOMPARE(item("kycDateOfBirthText")->property("text").toString(), QString("Feb 12, 1994"));

        // The phone's country picker: each country's flag and dial code, searched under "Search country".
        QQuickItem *phoneCountry = item("kycPhoneCountry");
        QCOMPARE(phoneCountry->property("searchHintText").toString(), QString("Search country"));
        QCOMPARE(phoneCountry->property("currentLabel").toString().left(9), QString::fromUtf8("\U0001F1FA\U0001F1F8  +1 "));
        const QStringList phoneLabels = phoneCountry->property("optionLabels").toStringList();
        QVERIFY(phoneLabels.contains(QString::fromUtf8("\U0001F1EC\U0001F1E7  +44  United Kingdom")));

        // The United States swaps the region text for the US state choice.
        QMetaObject::invokeMethod(item("kycChoice_country"), "chooseAt", Q_ARG(QVariant, 3));
        QTRY_VERIFY(item("kycChoice_usState")->isVisible());
        QVERIFY(!item("kycField_stateRegion")->isVisible());
        QMetaObject::invokeMethod(item("kycChoice_country"), "chooseAt", Q_ARG(QVariant, 2));
        QTRY_VERIFY(item("kycField_stateRegion")->isVisible());

        fillLevelTwo();
        QVERIFY(click(button));
        QTRY_COMPARE(button->property("text").toString(), QString("Verify Code"));
        QCOMPARE(m_platform.lastRequest(kPhoneCodePath).field("phone_number"), QString("+12015550123"));
        QVERIFY(item("kycCodeBlock")->isVisible());
        type(item("kycField_code"), SettingsRoutes::kPhoneCode);
        QVERIFY(click(button));
        QTRY_COMPARE(closedWith, KYCLevel2ScreenModel::kRefreshResult);
        QCOMPARE(m_account.kyc.value("kyc_level").toInt(), 2);
        QCOMPARE(m_account.kyc.value("kyc_dob").toString(), QString("1994-02-12"));
        QCOMPARE(m_account.kyc.value("kyc_state").toString(), QString("Ontario"));
        QCOMPARE(m_account.kyc.value("kyc_phone").toString(), QString("+12015550123"));
        QCOMPARE(m_toasts.last().title, QString("Success"));
    }

    // The form by keyboard: Tab walks the fields in reading order, a choice is
    // searched and taken with Enter, and the button is reached last.
    void levelTwoByKeyboard()
    {
        m_sheets->resize(1280, 1000);
        QVERIFY(showPage(QStringLiteral("KYCLevel2Screen")));
        QTRY_VERIFY(item("kycField_firstName") && item("kycField_firstName")->isVisible());
        QTRY_VERIFY(UserSession::instance().kycData().loaded);
        QVERIFY(click(item("kycField_firstName")));
        QTRY_VERIFY(item("kycField_firstName")->hasActiveFocus());
        QStringList order;
        for (int i = 0; i < 30 && !focusIn(item("kycChoice_nationality")); ++i) {
            QTest::keyClick(m_sheets->window(), Qt::Key_Tab);
            if (QQuickItem *focus = m_sheets->window()->activeFocusItem())
                order.append(focus->objectName());
        }
        QVERIFY2(focusIn(item("kycChoice_nationality")), qPrintable(order.join(',')));
        QVERIFY(order.indexOf("kycField_lastName") > order.indexOf("kycField_middleName"));
        QVERIFY(order.contains("kycDateOfBirthTap"));
        QTest::keyClick(m_sheets->window(), Qt::Key_Return);
        QTRY_VERIFY(item("kycChoice_nationality")->property("menuOpen").toBool());
        for (const char key : {'N', 'i', 'g'})
            QTest::keyClick(m_sheets->window(), key);
        QTest::keyClick(m_sheets->window(), Qt::Key_Return);
        QTRY_COMPARE(item("kycChoice_nationality")->property("currentLabel").toString(), QString("Nigerian"));
        QVERIFY(!item("kycChoice_nationality")->property("menuOpen").toBool());
        for (int i = 0; i < 40 && m_sheets->window()->activeFocusItem()
                        && !focusIn(item("kycLevel2Button"));
             ++i)
            QTest::keyClick(m_sheets->window(), Qt::Key_Tab);
        QVERIFY(focusIn(item("kycLevel2Button")));
    }

    // Level 3 in both layouts: no request without the consent; with it the
    // provider page opens with a token; while processing only a notice.
    void levelThree_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1280;
        QTest::newRow("narrow") << 800;
    }
    void levelThree()
    {
        QFETCH(int, width);
        m_sheets->resize(width, 900);
        QVERIFY(showPage(QStringLiteral("KYCLevel3Screen")));
        auto *page = qobject_cast<KYCLevel3ScreenModel *>(m_page->property("model").value<QObject *>());
        QVERIFY(page);
        QStringList opened;
        page->setOpen([&opened](QObject *, QString url, QString title) -> QCoro::Task<bool> {
            opened << url << title;
            co_return true;
        });
        QTRY_VERIFY(!item("kycLevel3Loading")->isVisible());
        QVERIFY(item("kycLevel3Intro")->property("text").toString().endsWith("tick the checkbox below"));
        QVERIFY(click(item("kycStartButton")));
        QTRY_COMPARE(m_toasts.last().message, QString("Please tick the checkbox to proceed"));
        QCOMPARE(m_platform.requestCount("/api/v1/access-token"), 0);
        QVERIFY(click(item("kycConsentCheckbox")));
        QTRY_VERIFY(page->consent());
        QVERIFY(click(item("kycStartButton")));
        QTRY_COMPARE(opened.size(), 2);
        QVERIFY(opened.at(0).contains("access_token=" + m_account.providerTokens.constLast()));
        QVERIFY(!opened.at(1).contains(m_account.providerTokens.constLast()));

        // The provider reports back; the page reads the status again.
        m_account.kyc.insert("kyc_status", "REQUESTED");
        page->reload(false);
        QTRY_VERIFY(item("kycLevel3Processing")->isVisible());
        QVERIFY(!item("kycConsentCheckbox")->isVisible());
        QCOMPARE(item("kycStartButton")->property("text").toString(), QString("Processing..."));
        QVERIFY(click(item("kycStartButton")));
        QTRY_COMPARE(m_toasts.last().title, QString("Notification"));
        QCOMPARE(m_account.providerTokens.size(), 1);
    }

private:
    bool focusIn(QQuickItem *area) const
    {
        for (QQuickItem *focus = m_sheets->window()->activeFocusItem(); focus; focus = focus->parentItem()) {
            if (focus == area)
                return true;
        }
        return false;
    }
};

ONDRIX_TEST_MAIN(TestIdentityViews)
#include "tst_identity_views.moc"
