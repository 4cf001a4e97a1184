// The fan-mail views against the local platform: the page in both layouts
// without a QML warning, a row opening its conversation (in the pane beside
// the list on wide windows), and a deletion in the two-pane layout (from the
// conversation or from its row) clearing the pane and reloading the list
// without leaving the page.

#include "support/test_registry.h"
#include "support/fan_mail_platform.h"
#include "support/media_test_support.h"
#include "support/onboarding_test_support.h"
#include "support/test_views.h"

#include "common/notifiers/user_session.h"
#include "common/utils/ui_timing.h"
#include "ff/ff_repaint_area.h"
#include "components/shared/dropups/dropup_views.h"
#include "ff/nav/view_registry.h"
#include "common/models/fan_mail_values.h"
#include "pages/fan_mail/fan_mail_message_list.h"
#include "pages/fan_mail/fan_mail_pages.h"
#include "pages/fan_mail/fanmail_chat_history_page_content_model.h"
#include "pages/fan_mail/fanmail_chat_page_content_model.h"

#include <QImage>
#include <QQmlProperty>
#include <QQuickItem>
#include <QtTest>

using namespace ApiTestSupport;
using namespace MediaTestSupport;
using OnboardingTestSupport::RouterFixture;
using OnboardingTestSupport::ToastRecorder;

namespace {
const QString kChats = QStringLiteral("/api/v1/fanmail/chats");
const QJsonObject kNova{{"id", 7}, {"keyword", "nova"}, {"name", "Nova Fan"}, {"image", ""}};
const QJsonObject kAria{{"id", 9}, {"keyword", "aria"}, {"name", "Aria Vale"}, {"image", ""}};
const QJsonObject kKiro{{"id", 11}, {"keyword", "kiro"}, {"name", "Kiro Dune"}, {"image", ""}};

// The profile's tour record with `seen` marked as seen.
AppTourViewsTrackerModel tourRecord(const QStringList &seen)
{
    AppTourViewsTrackerModel record;
    record.hasStartedAppTour = true;
    for (const QString &flag : seen)
        record.setFlag(flag, true);
    return record;
}
const QStringList kFanMailTours{"seenFanmailChatPageTour", "seenFanmailChatHistoryPageTour"};
} // namespace

// Every value a property takes while it is watched.
class PositionLog : public QObject {
    Q_OBJECT
public:
    PositionLog(QObject *target, const char *name) : m_property(target, QString::fromLatin1(name))
    {
        m_property.connectNotifySignal(this, SLOT(note()));
    }
    QList<double> values;
public Q_SLOTS:
    void note() { values.append(m_property.read().toDouble()); }

private:
    QQmlProperty m_property;
};

class TestFanMailViews : public QObject {
    Q_OBJECT

    std::unique_ptr<QmlHarness> m_h;
    std::unique_ptr<SheetWindow> m_sheets;
    FakePlatform m_platform;
    std::unique_ptr<FanMailPlatform> m_fanMail;
    RouterFixture m_routes;
    ToastRecorder m_toasts;
    QPointer<QQuickItem> m_page;

    QQuickItem *item(const QString &name) const { return testsupport::findItem(m_page, name); }
    QQuickItem *showPage(const QString &name, const QVariantMap &properties = {})
    {
        delete m_page.data();
        m_page = qobject_cast<QQuickItem *>(
            ViewRegistry::instance().createView(&m_h->engine(), name, properties, m_sheets->pages()));
        if (m_page)
            m_page->setSize(m_sheets->pages()->size());
        return m_page;
    }
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QTest::mouseClick(m_sheets->window(), Qt::LeftButton, {}, testsupport::centreOf(target));
    }

    // Thirty messages between Nova and Aria, their conversation shown: its list.
    QQuickItem *openLongConversation()
    {
        for (int i = 0; i < 30; ++i)
            m_fanMail->addMessage(i % 2 ? "nova" : "aria", i % 2 ? "aria" : "nova",
                                  QStringLiteral("Older message %1").arg(i), true);
        m_sheets->resize(800);
        if (!showPage(QStringLiteral("FanmailChatScreen"), {{"counterpartyProfileJSON", kAria.toVariantMap()},
                                                            {"ownProfileJSON", kNova.toVariantMap()}}))
            return nullptr;
        return item("chatMessageList");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startPlatform(m_platform));
        UiTiming::setScale(0.01);
        DropupViews::install();
        FanMailPages::install();
        m_h = std::make_unique<QmlHarness>();
        m_sheets = std::make_unique<SheetWindow>(*m_h);
        QVERIFY(QTest::qWaitForWindowExposed(m_sheets->window()));
    }
    void init()
    {
        OnboardingTestSupport::resetCase(m_platform, m_routes, QStringLiteral("HomeScreen"), m_toasts);
        TestViews::setRootNavigatorShown(true);
        storeTokens(validJwt("7"), validJwt("7"));
        m_fanMail = std::make_unique<FanMailPlatform>(m_platform);
        m_fanMail->setSignedIn(kNova);
        m_fanMail->addProfile(kAria);
        m_fanMail->addMessage("aria", "nova", "Hello from Aria, see ondrix.test.");
        m_fanMail->addMessage("nova", "aria", "Hi!", true);
        // The tours were seen, but where a case shows them.
        UserSession::instance().setUserDesktopAppPageTourViewsModel(tourRecord(kFanMailTours));
        m_h->clearMessages();
    }
    void cleanup()
    {
        m_sheets->closeAll();
        delete m_page.data();
        m_fanMail.reset();
        m_platform.clearRoutes();
        // The loopback server's own note when a socket it upgraded goes away
        // (QtHttpServer peeks at the handed-over socket); not the client's.
        QStringList messages = m_h->messages();
        messages.removeAll(QStringLiteral("QIODevice::peek (QTcpSocket): device not open"));
        QVERIFY2(messages.isEmpty(), qPrintable(testsupport::joined(messages)));
    }
    void cleanupTestCase()
    {
        m_sheets.reset();
        m_h.reset();
    }

    void layouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("two panes") << 1280;
        QTest::newRow("list alone") << 800;
    }
    void layouts()
    {
        QFETCH(int, width);
        m_sheets->resize(width);
        QVERIFY(showPage(QStringLiteral("FanmailChatHistoryScreen")));
        QTRY_VERIFY(item("chatRow_aria") && item("chatRow_aria")->isVisible());
        QCOMPARE(item("chatRowPreview")->property("text").toString(), QString("You: Hi!"));
        QCOMPARE(item("chatRowName")->property("text").toString(), QString("Aria Vale"));
        // The last message is the user's own: no unread mark.
        QVERIFY(!item("unreadDot")->isVisible());
        QQuickItem *pane = item("fanmailConversationPane");
        QCOMPARE(pane != nullptr, width >= 1080);
        if (pane) {
            QVERIFY(item("noOpenConversation")->isVisible());
            click(item("chatRow_aria"));
            auto *chat = qobject_cast<FanmailChatPageContentModel *>(pane->property("model").value<QObject *>());
            QVERIFY(chat);
            QTRY_VERIFY(chat->hasLoadedMessages());
            QTRY_COMPARE(chat->messages()->count(), 2);
            QVERIFY(!item("noOpenConversation")->isVisible());
            QCOMPARE(m_routes.topRoute(), QString("HomeScreen"));
        }
    }

    void conversationRoute()
    {
        m_sheets->resize(800);
        QVERIFY(showPage(QStringLiteral("FanmailChatScreen"), {{"counterpartyProfileJSON", kAria.toVariantMap()},
                                                               {"ownProfileJSON", kNova.toVariantMap()}}));
        QQuickItem *list = item("chatMessageList");
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 2);
        QTRY_VERIFY(item("composerField") && item("composerField")->isVisible());
        QVERIFY(item("sentBubble"));
        QVERIFY(item("receivedBubble"));
    }

    // A first page that fails leaves nothing to show, and the page says so.
    void aFailedFirstPageSaysNoMessages()
    {
        m_platform.on("GET", "/api/v1/fanmail/chat-messages-with-profile",
                      ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Try later"}}, 500));
        m_sheets->resize(800);
        QVERIFY(showPage(QStringLiteral("FanmailChatScreen"), {{"counterpartyProfileJSON", kAria.toVariantMap()},
                                                               {"ownProfileJSON", kNova.toVariantMap()}}));
        QTRY_VERIFY(item("noMessages") && item("noMessages")->isVisible());
        QCOMPARE(item("chatMessageList")->property("count").toInt(), 0);
        m_toasts.clear();
    }

    // A message arriving while the user reads older ones brings the list
    // back to the newest end by a visible scroll, not a jump.
    void aNewMessageScrollsToTheNewest()
    {
        QQuickItem *list = openLongConversation();
        QVERIFY(list);
        QTRY_VERIFY(list->property("contentHeight").toDouble() > list->height() + 300);
        QTRY_VERIFY(list->property("atYEnd").toBool());
        QTRY_VERIFY(m_page->findChild<FanmailChatPageContentModel *>()
                    && m_page->findChild<FanmailChatPageContentModel *>()->isConnected());
        const int count = list->property("count").toInt();
        // Read a few older messages.
        const double readingAt = list->property("contentY").toDouble() - 250;
        list->setProperty("contentY", readingAt);
        QVERIFY(!list->property("atYEnd").toBool());
        PositionLog seen(list, "contentY");
        m_fanMail->deliver("aria", "nova", "Fresh news");
        QTRY_COMPARE(list->property("count").toInt(), count + 1);
        QTRY_VERIFY(list->property("atYEnd").toBool());
        const double arrived = list->property("contentY").toDouble();
        const auto between = std::count_if(seen.values.cbegin(), seen.values.cend(), [&](double y) {
            return y > std::min(readingAt, arrived) + 1 && y < std::max(readingAt, arrived) - 1;
        });
        QVERIFY2(between >= 2, qPrintable(QStringLiteral("%1 of %2 positions on the way").arg(between).arg(seen.values.size())));
    }

    // A message arriving at the newest end moves every row shown: the list
    // is marked to be repainted in one piece in that frame, and the bubble
    // is drawn with the top corner at its avatar's side square and the
    // other top corner round, from either side.
    void anArrivalRepaintsTheListInOnePiece_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("bubble");
        QTest::addColumn<bool>("squareAtLeft");
        QTest::newRow("received") << "aria" << "receivedBubble" << true;
        QTest::newRow("sent") << "nova" << "sentBubble" << false;
    }
    void anArrivalRepaintsTheListInOnePiece()
    {
        QFETCH(QString, from);
        QFETCH(QString, bubble);
        QFETCH(bool, squareAtLeft);
        QQuickItem *list = openLongConversation();
        QVERIFY(list);
        QTRY_VERIFY(list->property("contentHeight").toDouble() > list->height());
        QTRY_VERIFY(list->property("atYEnd").toBool());
        QTRY_VERIFY(m_page->findChild<FanmailChatPageContentModel *>()
                    && m_page->findChild<FanmailChatPageContentModel *>()->isConnected());
        const int count = list->property("count").toInt();
        FFRepaintArea *area = m_page->findChild<FFRepaintArea *>();
        QVERIFY(area);
        QCOMPARE(area->flickable(), list);
        const int marked = area->markedFrames();
        const qint64 id = m_fanMail->deliver(from, from == QLatin1String("aria") ? "nova" : "aria", "Fresh news");
        QTRY_COMPARE(list->property("count").toInt(), count + 1);
        QTRY_VERIFY(area->markedFrames() > marked);

        QQuickItem *row = nullptr;
        QTRY_VERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0)) && row
                    && row->property("messageId").toLongLong() == id);
        QQuickItem *drawn = testsupport::findItem(row, bubble);
        QVERIFY(drawn);
        const QColor colour = drawn->property("color").value<QColor>();
        const QRectF box = drawn->mapRectToScene(QRectF(0, 0, drawn->width(), drawn->height()));
        const QImage image = m_sheets->window()->grabWindow();
        // The very corner pixel of the square corner; one pixel in from the
        // round one, which its 12-pixel radius leaves outside the bubble.
        const int top = int(std::ceil(box.top()));
        const QPoint square = squareAtLeft ? QPoint(int(std::ceil(box.left())), top) : QPoint(int(std::floor(box.right())) - 1, top);
        const QPoint round = squareAtLeft ? QPoint(int(std::floor(box.right())) - 2, top + 1) : QPoint(int(std::ceil(box.left())) + 1, top + 1);
        QCOMPARE(image.pixelColor(square).rgb(), colour.rgb());
        QVERIFY(image.pixelColor(round).rgb() != colour.rgb());
        // The middle of its top edge: the bubble itself.
        QCOMPARE(image.pixelColor(int(box.center().x()), int(std::ceil(box.top())) + 1).rgb(), colour.rgb());
    }

    // A message laid out as plain text is drawn exactly as its markup was:
    // the same bubble size, the same pixels, on either side.
    void aPlainMessageDrawsAsItsMarkup_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("mine");
        QTest::newRow("short, received") << "Hi!" << false;
        QTest::newRow("a sentence, sent") << "Message 12: see you at the show" << true;
        QTest::newRow("wrapping, received")
            << "a longer note that wraps onto a second line of the bubble, as the longer ones do, and goes on "
               "for a while longer still so that it needs a third line in a column this wide"
            << false;
        QTest::newRow("escaped characters, sent") << "5 < 6 & \"so\" > 'x' " << true;
        QTest::newRow("accents and an emoji, received") << QStringLiteral("ünïcödé — “quotes” 🎉 ok") << false;
    }
    void aPlainMessageDrawsAsItsMarkup()
    {
        QFETCH(QString, body);
        QFETCH(bool, mine);
        const QString plain = FanMailMessageList::plainBody(body, FanMailValues::linkedHtml(body, QStringLiteral("#3656ff")));
        QCOMPARE(plain, body);
        m_sheets->resize(800);
        // The same message twice, one above the other: laid out as plain
        // text above, from its markup below.
        std::unique_ptr<QObject> made(m_h->create(R"(
import QtQuick
import Ondrix.Kit
import Ondrix.Pages.FanMail
Rectangle {
    property string body
    property string markup
    property bool mine
    property alias plainRow: plainRow
    property alias markupRow: markupRow
    width: 800; height: 400
    color: FFTheme.primaryBackground
    MessageItemWidget { id: plainRow; width: 800; messageId: 1; isYou: parent.mine; linkedBody: parent.markup; plainBody: parent.body; displayTimestamp: "10:42"; read: true }
    MessageItemWidget { id: markupRow; y: 200; width: 800; messageId: 2; isYou: parent.mine; linkedBody: parent.markup; plainBody: ""; displayTimestamp: "10:42"; read: true }
}
)"));
        auto *box = qobject_cast<QQuickItem *>(made.get());
        QVERIFY2(box, qPrintable(testsupport::joined(m_h->messages())));
        box->setProperty("mine", mine);
        box->setProperty("markup", FanMailValues::linkedHtml(body, QStringLiteral("#3656ff")));
        box->setProperty("body", body);
        box->setParentItem(m_sheets->window()->contentItem());
        box->setZ(1000);
        auto *plainRow = qvariant_cast<QQuickItem *>(box->property("plainRow"));
        auto *markupRow = qvariant_cast<QQuickItem *>(box->property("markupRow"));
        QQuickItem *plainText = testsupport::findItem(plainRow, QStringLiteral("messageBody"));
        QQuickItem *markupText = testsupport::findItem(markupRow, QStringLiteral("messageBody"));
        QVERIFY(plainText && markupText);
        QCOMPARE(plainText->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(markupText->property("textFormat").toInt(), int(Qt::RichText));
        QCOMPARE(plainText->property("implicitWidth").toDouble(), markupText->property("implicitWidth").toDouble());
        QCOMPARE(plainText->property("implicitHeight").toDouble(), markupText->property("implicitHeight").toDouble());
        QCOMPARE(plainRow->height(), markupRow->height());
        QVERIFY(plainRow->height() < 200);
        // Drawn alike once both avatars have loaded.
        QTRY_VERIFY([&] {
            const QImage shot = m_sheets->window()->grabWindow().convertToFormat(QImage::Format_RGB32);
            return shot.copy(0, 0, 800, 200) == shot.copy(0, 200, 800, 200);
        }());
    }


    // (the list then counts itself off its top), the older page comes; a
    // few rows down, nothing is asked for.
    void olderMessagesAtTheTop_data()
    {
        QTest::addColumn<double>("belowTop");
        QTest::addColumn<bool>("asked");
        QTest::newRow("at the top") << 0.0 << true;
        QTest::newRow("a pixel short") << 1.0 << true;
        QTest::newRow("a few rows down") << 120.0 << false;
    }
    void olderMessagesAtTheTop()
    {
        QFETCH(double, belowTop);
        QFETCH(bool, asked);
        QQuickItem *list = openLongConversation();
        QVERIFY(list);
        auto *chat = m_page->findChild<FanmailChatPageContentModel *>();
        QVERIFY(chat);
        QTRY_VERIFY(chat->hasLoadedMessages() && chat->showLoadMore());
        QTRY_VERIFY(list->property("contentHeight").toDouble() > list->height() + 300);
        QTRY_VERIFY(list->property("atYEnd").toBool());
        const QString history = QStringLiteral("/api/v1/fanmail/chat-messages-with-profile");
        QCOMPARE(m_platform.requestCount(history), 1);
        const int firstPage = list->property("count").toInt();
        // Up from the newest by a few rows first, then to where the case says.
        list->setProperty("contentY", list->property("contentY").toDouble() - 200);
        testsupport::drainEvents();
        // The view keeps its place and size while the page loads and lands:
        // making room for the spinner by moving it moved and redrew every row.
        PositionLog listY(list, "y");
        PositionLog listHeight(list, "height");
        list->setProperty("contentY", list->property("originY").toDouble() + belowTop);
        if (asked) {
            QTRY_COMPARE(m_platform.requestCount(history), 2);
            QCOMPARE(m_platform.lastRequest(history).queryValue("offset"), QString::number(firstPage));
            QTRY_VERIFY(list->property("count").toInt() > firstPage);
            QTRY_VERIFY(!chat->isLoading());
            QVERIFY2(listY.values.isEmpty() && listHeight.values.isEmpty(),
                     qPrintable(QStringLiteral("%1 moves, %2 resizes").arg(listY.values.size()).arg(listHeight.values.size())));
        } else {
            testsupport::drainEvents();
            QCOMPARE(m_platform.requestCount(history), 1);
        }
    }

    void twoPaneDeletion_data()
    {
        QTest::addColumn<bool>("fromRow");
        QTest::newRow("from the conversation's actions") << false;
        QTest::newRow("from the open conversation's row") << true;
    }
    void twoPaneDeletion()
    {
        QFETCH(bool, fromRow);
        m_sheets->resize(1280);
        QVERIFY(showPage(QStringLiteral("FanmailChatHistoryScreen")));
        QTRY_VERIFY(item("chatRow_aria"));
        click(item("chatRow_aria"));
        QQuickItem *pane = item("fanmailConversationPane");
        auto *chat = qobject_cast<FanmailChatPageContentModel *>(pane->property("model").value<QObject *>());
        QTRY_VERIFY(chat && chat->hasLoadedMessages());
        const int loads = m_platform.requestCount(kChats);
        const QStringList stack = m_routes.stack();
        if (fromRow) {
            auto *list = qobject_cast<FanmailChatHistoryPageContentModel *>(
                item("fanmailListPane")->property("model").value<QObject *>());
            QVERIFY(list);
            list->deleteChat(0);
        } else {
            chat->showDeleteConversation();
        }
        QTRY_VERIFY(m_sheets->content());
        QQuickItem *button = testsupport::findItem(m_sheets->content(), QStringLiteral("deleteConversationButton"));
        QVERIFY(button);
        // The side sheet slides in from the right edge.
        QTRY_VERIFY(testsupport::centreOf(button).x() < m_sheets->window()->width());
        QTRY_VERIFY(button->mapToScene(QPointF(button->width(), 0)).x() <= m_sheets->window()->width());
        click(button);
        QTRY_VERIFY(item("noOpenConversation")->isVisible());
        // Read again from the first page (an emptied list's poll asks for it too).
        QTRY_VERIFY(m_platform.requestCount(kChats) > loads);
        QCOMPARE(m_platform.lastRequest(kChats).queryValue("offset"), QString("0"));
        QTRY_VERIFY(!item("chatRow_aria"));
        QCOMPARE(m_routes.stack(), stack);
        QTRY_COMPARE(m_sheets->openCount(), 0);
    }

    // The list's tour of its new-conversation button, once per profile: its
    // text, the "CLOSE" label in the corner of the layout, the flag kept.
    void conversationListTourOnce_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("two panes") << 1280;
        QTest::newRow("list alone") << 800;
    }
    void conversationListTourOnce()
    {
        QFETCH(int, width);
        m_sheets->resize(width, 800);
        UserSession::instance().setUserDesktopAppPageTourViewsModel(tourRecord({"seenFanmailChatPageTour"}));
        QVERIFY(showPage(QStringLiteral("FanmailChatHistoryScreen")));
        QQuickItem *tour = item("fanmailChatHistoryTour");
        QVERIFY(tour);
        QTRY_VERIFY(tour->property("running").toBool());
        QCOMPARE(tour->property("currentTarget").value<QQuickItem *>(), item("newConversationButton"));
        QCOMPARE(testsupport::findItem(tour, "tourText")->property("text").toString(),
                 QString("Click here to start a new conversation"));
        QQuickItem *close = testsupport::findItem(tour, "tourSkip");
        QCOMPARE(close->property("text").toString(), QString("CLOSE"));
        const QPointF corner = close->mapToItem(tour, QPointF(close->width() / 2, close->height() / 2));
        // Top right on wide windows, bottom left otherwise.
        QCOMPARE(corner.y() < tour->height() / 2, width >= 1080);
        QCOMPARE(corner.x() < tour->width() / 2, width < 1080);
        const auto seen = [] {
            const auto record = UserSession::instance().userDesktopAppPageTourViewsModel();
            return record && record->flag("seenFanmailChatHistoryPageTour").value_or(false);
        };
        QVERIFY(seen());
        click(close);
        QTRY_VERIFY(!tour->property("running").toBool());
        QVERIFY(!m_page->findChild<FanmailChatHistoryPageContentModel *>()->tourKeysOn());

        // Seen: the next visit loads without it.
        QVERIFY(showPage(QStringLiteral("FanmailChatHistoryScreen")));
        QTRY_VERIFY(item("chatRow_aria") && item("chatRow_aria")->isVisible());
        testsupport::drainEvents();
        QVERIFY(!item("fanmailChatHistoryTour")->property("running").toBool());
    }

    // The conversation's tour: the send button, then the more-actions button,
    // each tap moving on; once per profile.
    void conversationTourOnce()
    {
        m_sheets->resize(800, 800);
        UserSession::instance().setUserDesktopAppPageTourViewsModel(tourRecord({"seenFanmailChatHistoryPageTour"}));
        QVERIFY(showPage(QStringLiteral("FanmailChatScreen"), {{"counterpartyProfileJSON", kAria.toVariantMap()},
                                                               {"ownProfileJSON", kNova.toVariantMap()}}));
        QQuickItem *tour = item("fanmailChatTour");
        QVERIFY(tour);
        QTRY_VERIFY(tour->property("running").toBool());
        const QList<QQuickItem *> targets{item("sendMessageButton"),
                                          item("fanmailChatAppBar")->property("moreActionsButtonKey").value<QQuickItem *>()};
        const QStringList texts{"Click here to send a message", "More conversation actions"};
        for (qsizetype i = 0; i < targets.size(); ++i) {
            QVERIFY(targets.at(i));
            QTRY_COMPARE(tour->property("currentTarget").value<QQuickItem *>(), targets.at(i));
            QCOMPARE(testsupport::findItem(tour, "tourText")->property("text").toString(), texts.at(i));
            QCOMPARE(testsupport::findItem(tour, "tourSkip")->property("text").toString(), QString("SKIP TUTORIAL"));
            click(targets.at(i));
        }
        QTRY_VERIFY(!tour->property("running").toBool());
        // No sheet was opened by the taps on the lit buttons.
        QCOMPARE(m_sheets->openCount(), 0);

        QVERIFY(showPage(QStringLiteral("FanmailChatScreen"), {{"counterpartyProfileJSON", kAria.toVariantMap()},
                                                               {"ownProfileJSON", kNova.toVariantMap()}}));
        QTRY_VERIFY(item("composerField") && item("composerField")->isVisible());
        testsupport::drainEvents();
        QVERIFY(!item("fanmailChatTour")->property("running").toBool());
    }

    // The list and its empty state are both pulled to reload the first page
    // (no spinner); the pull's indicator stays until the reply is in.
    void theListAndItsEmptyStatePull()
    {
        m_fanMail->addProfile(kKiro);
        m_fanMail->setSignedIn(kKiro);
        m_sheets->resize(800, 800);
        QVERIFY(showPage(QStringLiteral("FanmailChatHistoryScreen")));
        QQuickItem *empty = item("chatListEmpty");
        QVERIFY(empty);
        QTRY_VERIFY(empty->isVisible());
        QCOMPARE(empty->property("message").toString(), QString("No chat history"));
        QVERIFY(empty->property("pullToRefresh").toBool());
        QVERIFY(empty->property("scrollable").toBool());
        QVERIFY(!item("chatHistoryPull")->isVisible());

        // A message comes; the pulled empty state shows it.
        m_fanMail->addMessage("aria", "kiro", "Hello Kiro");
        const int loads = m_platform.requestCount(kChats);
        QMetaObject::invokeMethod(empty, "refresh");
        QTRY_VERIFY(item("chatRow_aria") && item("chatRow_aria")->isVisible());
        QCOMPARE(m_platform.lastRequest(kChats).queryValue("offset"), QString("0"));
        QVERIFY(m_platform.requestCount(kChats) > loads);
        QVERIFY(!empty->isVisible());
        QTRY_VERIFY(!empty->property("refreshing").toBool());

        // The rows sit in the kit's pull to refresh, following the list.
        QQuickItem *pull = item("chatHistoryPull");
        QVERIFY(pull->isVisible());
        QCOMPARE(pull->property("targetFlickable").value<QQuickItem *>(), item("chatHistoryList"));
        m_fanMail->addProfile(kNova);
        m_fanMail->addMessage("nova", "kiro", "Hi Kiro, Nova here");
        QMetaObject::invokeMethod(pull, "refresh");
        QTRY_VERIFY(item("chatRow_nova") && item("chatRow_nova")->isVisible());
        QVERIFY(!item("chatListSpinner")->isVisible());
        QCOMPARE(m_platform.lastRequest(kChats).queryValue("offset"), QString("0"));
    }

    // The conversation list has no end of its own: an empty page ends
    // nothing, the list does not ask again by itself, and each new arrival at
    // its end asks for the page after.
    void theListGoesOnPastAnEmptyPage()
    {
        m_sheets->resize(800, 800);
        QVERIFY(showPage(QStringLiteral("FanmailChatHistoryScreen")));
        QTRY_VERIFY(item("chatRow_aria"));
        auto *list = m_page->findChild<FanmailChatHistoryPageContentModel *>();
        QVERIFY(list);
        QTRY_VERIFY(!list->isLoading());
        const auto laterPages = [this] {
            QStringList offsets;
            for (const RecordedRequest &r : m_platform.requests(kChats))
                if (r.queryValue("offset") != QLatin1String("0"))
                    offsets.append(r.queryValue("offset"));
            return offsets;
        };
        const QString size = QString::number(FanmailChatHistoryPageContentModel::kPageSize);
        const QString twice = QString::number(2 * FanmailChatHistoryPageContentModel::kPageSize);
        // The one conversation came on a short page; the next is empty.
        list->loadMoreData();
        QTRY_COMPARE(laterPages(), QStringList{size});
        QTRY_VERIFY(!list->isLoading());
        QVERIFY(item("chatRow_aria"));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(laterPages(), QStringList{size});
        list->loadMoreData();
        QTRY_COMPARE(laterPages(), (QStringList{size, twice}));
        QTRY_VERIFY(!list->isLoading());
        QVERIFY(item("chatRow_aria"));
    }

    // On a wide window the highlight follows the row opened last; the
    // new-conversation sheet opens with nothing focused in it.
    void highlightFollowsTheOpenedRow()
    {
        m_fanMail->addProfile(kKiro);
        m_fanMail->addMessage("kiro", "nova", "Hey from Kiro");
        m_sheets->resize(1280, 800);
        QVERIFY(showPage(QStringLiteral("FanmailChatHistoryScreen")));
        QTRY_VERIFY(item("chatRow_aria") && item("chatRow_kiro") && item("chatRow_kiro")->isVisible());
        const auto selected = [this](const char *row) { return item(QString::fromLatin1(row))->property("selected").toBool(); };
        click(item("chatRow_aria"));
        QTRY_VERIFY(selected("chatRow_aria"));
        QVERIFY(!selected("chatRow_kiro"));
        click(item("chatRow_kiro"));
        QTRY_VERIFY(selected("chatRow_kiro"));
        QVERIFY(!selected("chatRow_aria"));
        const auto background = [this](const char *row) {
            return testsupport::findItem(item(QString::fromLatin1(row)), "chatRowBackground")->property("color").value<QColor>();
        };
        QTRY_VERIFY(background("chatRow_aria") != background("chatRow_kiro"));
        QTRY_COMPARE(background("chatRow_aria").alpha(), 0);

        // The sheet opens on its empty state; no field takes the focus.
        click(item("newConversationButton"));
        QTRY_VERIFY(m_sheets->item("userSearchField"));
        QTRY_VERIFY(m_sheets->item("noSearchResults") && m_sheets->item("noSearchResults")->isVisible());
        QCOMPARE(m_sheets->item("noSearchResults")->property("message").toString(), QString("No search results"));
        QTRY_VERIFY(m_sheets->window()->activeFocusItem());
        QVERIFY(!m_sheets->item("userSearchField")->hasActiveFocus());
    }

    // The highlight marks the conversation beside the list, whichever way it
    // was opened: one chosen in the new-conversation sheet takes it from the
    // row opened before; once the open conversation is deleted from its
    // pane no row keeps it, also when that profile writes again later.
    void theHighlightFollowsTheConversationShown()
    {
        m_fanMail->addProfile(kKiro);
        m_fanMail->addMessage("kiro", "nova", "Hey from Kiro");
        m_sheets->resize(1280, 800);
        QVERIFY(showPage(QStringLiteral("FanmailChatHistoryScreen")));
        QTRY_VERIFY(item("chatRow_aria") && item("chatRow_kiro") && item("chatRow_kiro")->isVisible());
        const auto selected = [this](const char *row) { return item(QString::fromLatin1(row))->property("selected").toBool(); };
        auto *list = qobject_cast<FanmailChatHistoryPageContentModel *>(item("fanmailListPane")->property("model").value<QObject *>());
        QVERIFY(list);
        click(item("chatRow_kiro"));
        QTRY_VERIFY(selected("chatRow_kiro"));

        // The sheet's choice, as the sheet hands it to the list.
        list->openConversation(FanMailProfile::fromJson(kAria));
        QTRY_VERIFY(selected("chatRow_aria"));
        QVERIFY(!selected("chatRow_kiro"));
        QCOMPARE(list->selectedKeyword(), QString("aria"));

        // Deleted from the pane beside the list.
        auto *chat = qobject_cast<FanmailChatPageContentModel *>(item("fanmailConversationPane")->property("model").value<QObject *>());
        QTRY_VERIFY(chat && chat->hasLoadedMessages());
        chat->showDeleteConversation();
        QTRY_VERIFY(m_sheets->content());
        QQuickItem *button = testsupport::findItem(m_sheets->content(), QStringLiteral("deleteConversationButton"));
        QVERIFY(button);
        QTRY_VERIFY(button->mapToScene(QPointF(button->width(), 0)).x() <= m_sheets->window()->width());
        click(button);
        QTRY_VERIFY(item("noOpenConversation")->isVisible());
        QTRY_VERIFY(!item("chatRow_aria"));
        QVERIFY(list->selectedKeyword().isEmpty());

        m_fanMail->addMessage("aria", "nova", "Still there?");
        list->refreshChats();
        QTRY_VERIFY(item("chatRow_aria") && item("chatRow_aria")->isVisible());
        QVERIFY(!selected("chatRow_aria"));
        QVERIFY(!selected("chatRow_kiro"));
    }
};

ONDRIX_TEST_MAIN(TestFanMailViews)
#include "tst_fan_mail_views.moc"
