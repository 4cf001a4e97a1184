// Fan mail: opened from the header, the demo user's conversations listed; a
// conversation opened beside the list, a message sent with Enter and the
// artist's scripted reply arriving over the live channel; a new conversation
// started from the search sheet, then deleted from the conversation's
// actions, which clears the pane and refreshes the list; the keyboard opens a
// conversation and offers a row's deletion; on a narrow window the list
// opens the conversation as a page of its own; a conversation whose first
// page comes short shows its older messages when scrolled to the top; on a
// second visit neither tour shows again. A link in a message is drawn in
// the theme's link colour, not underlined.
#include "support/test_registry.h"

#include "support/journey_fixture.h"
#include "support/journey_steps.h"
#include "support/quick_items.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using journeys::JourneyFixture;

namespace {

// The shown text of a message whose markup holds `part`, anywhere under `item`.
QQuickItem *messageBodyWith(QQuickItem *item, const QString &part)
{
    if (!item)
        return nullptr;
    if (item->objectName() == QLatin1String("messageBody") && item->isVisible()
        && item->property("text").toString().contains(part))
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = messageBodyWith(child, part))
            return found;
    }
    return nullptr;
}

// How many pixels of `area` are within `slack` of `colour` on each channel.
int pixelsNear(const QImage &image, const QRect &area, QColor colour, int slack)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= slack && std::abs(c.green() - colour.green()) <= slack
                && std::abs(c.blue() - colour.blue()) <= slack)
                ++count;
        }
    }
    return count;
}

// The longest run of pixels within `slack` of `colour` along one row of `area`.
int longestRunNear(const QImage &image, const QRect &area, QColor colour, int slack)
{
    int longest = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        int run = 0;
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool near = std::abs(c.red() - colour.red()) <= slack && std::abs(c.green() - colour.green()) <= slack
                && std::abs(c.blue() - colour.blue()) <= slack;
            run = near ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

} // namespace

class TestJourneyFanMail : public QObject {
    Q_OBJECT

    JourneyFixture f;

    // Clicks into the composer and types; the composer holds the text.
    bool write(const QString &text)
    {
        QQuickItem *composer = f.waitForShown(QStringLiteral("composerField"), pane());
        if (!composer || !f.click(composer))
            return false;
        if (!f.waitFor([&] { return composer->hasActiveFocus(); }, QStringLiteral("the composer taking the focus")))
            return false;
        f.type(text);
        return f.waitFor([&] { return composer->property("text").toString() == text; }, QStringLiteral("the composer holding the text"));
    }
    // The open conversation: the pane on a wide window, the page on a narrow one.
    QQuickItem *pane() const
    {
        QQuickItem *p = f.shown(QStringLiteral("fanmailConversationPane"));
        return p ? p : nullptr;
    }
    // Whether a bubble reading `text` is shown in the open conversation.
    bool bubbleShown(const QString &text) const
    {
        QQuickItem *list = f.shown(QStringLiteral("chatMessageList"), pane());
        return list && f.shownWithText(text, list);
    }

    // Clicks through the tour `name`, each step showing its text in turn.
    bool walkTour(const QString &name, const QStringList &texts)
    {
        for (const QString &text : texts) {
            QQuickItem *tour = f.waitForShown(name);
            if (!tour || !f.waitForText(text, tour))
                return false;
            QQuickItem *lit = tour->property("currentTarget").value<QQuickItem *>();
            if (!lit || !f.click(lit))
                return false;
        }
        return f.waitFor([&] { return !f.shown(name); }, QStringLiteral("the tour %1 ending").arg(name));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(f.start(JourneyFixture::Session::SignedIn), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("homeTour")), qPrintable(f.error()));
    }
    void cleanupTestCase() { f.stop(); }
    void cleanup() { QVERIFY2(f.checkNoFaults(), qPrintable(f.error())); }

    void theListShowsTheConversations()
    {
        QVERIFY2(f.clickShown(QStringLiteral("fanmailButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("fanmailListPane")), qPrintable(f.error()));
        for (const char *keyword : {"the-harbor-lights", "sam-rivers", "ivy-marsh", "lee-okafor"})
            QVERIFY2(f.waitForShown(QStringLiteral("chatRow_") + QLatin1String(keyword)), qPrintable(f.error()));
        // Nothing open yet beside the list.
        QVERIFY2(f.waitForShown(QStringLiteral("noOpenConversation")), qPrintable(f.error()));
        // The first visit lights the new-conversation button; CLOSE ends it.
        QQuickItem *tour = f.waitForShown(QStringLiteral("fanmailChatHistoryTour"));
        QVERIFY2(tour, qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Click here to start a new conversation"), tour), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("fanmail-list-tour")), qPrintable(f.error()));
        QVERIFY2(journeys::skipTour(f, QStringLiteral("fanmailChatHistoryTour")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("fanmail-list")), qPrintable(f.error()));
    }

    void aMessageGetsTheArtistsReply()
    {
        QVERIFY2(f.clickShown(QStringLiteral("chatRow_the-harbor-lights")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return bubbleShown(QStringLiteral("Great, talking soon!")); },
                           QStringLiteral("the conversation's newest message")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *name = f.shown(QStringLiteral("fanmailName"), pane());
                     return name && name->property("text").toString() == QLatin1String("The Harbor Lights");
                 }, QStringLiteral("the counterparty's name over the conversation")),
                 qPrintable(f.error()));
        // The first conversation walks its tour: the send button, then the
        // more-actions button, a click on each moving on.
        QVERIFY2(walkTour(QStringLiteral("fanmailChatTour"),
                          {QStringLiteral("Click here to send a message"), QStringLiteral("More conversation actions")}),
                 qPrintable(f.error()));
        // The send goes out over the live channel, so it waits for it to connect.
        QVERIFY2(write(QStringLiteral("Count me in for the show.")), qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitFor([&] { return bubbleShown(QStringLiteral("Count me in for the show.")); },
                           QStringLiteral("the sent message's bubble")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return f.shown(QStringLiteral("composerField"), pane())->property("text").toString().isEmpty(); },
                           QStringLiteral("the composer emptied")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return bubbleShown(QStringLiteral("Thanks for writing! We read every message.")); },
                           QStringLiteral("the artist's reply")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("fanmail-two-pane")), qPrintable(f.error()));
    }

    // The harbor conversation's message with an e-mail address: the address
    // is drawn in the theme's link colour, not the default blue.
    void aLinkInAMessageIsDrawnInTheLinkColour()
    {
        QQuickItem *body = nullptr;
        QVERIFY2(f.waitFor([&] { return (body = messageBodyWith(f.shown(QStringLiteral("chatMessageList"), pane()),
                                                               QStringLiteral("nova@ondrix.test"))) != nullptr; },
                           QStringLiteral("the message holding an address")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return body->width() > 0 && testsupport::userSees(body, f.window()->size()); },
                           QStringLiteral("the message in view")),
                 qPrintable(f.error()));
        const QRect area = body->mapRectToScene(QRectF(0, 0, body->width(), body->height())).toAlignedRect();
        // The theme's link colour, the same in both themes.
        const QColor linkColour(0x36, 0x56, 0xff);
        QImage shot;
        QVERIFY2(f.waitFor([&] {
                     shot = f.window()->grabWindow().convertToFormat(QImage::Format_RGB32);
                     const qreal ratio = shot.devicePixelRatio();
                     const QRect scaled(QPoint(qRound(area.x() * ratio), qRound(area.y() * ratio)),
                                        QSize(qRound(area.width() * ratio), qRound(area.height() * ratio)));
                     return pixelsNear(shot, scaled, linkColour, 24) >= 20;
                 }, QStringLiteral("the address drawn in the link colour")),
                 qPrintable(f.error()));
        const qreal ratio = shot.devicePixelRatio();
        const QRect scaled(QPoint(qRound(area.x() * ratio), qRound(area.y() * ratio)),
                           QSize(qRound(area.width() * ratio), qRound(area.height() * ratio)));
        QCOMPARE(pixelsNear(shot, scaled, QColor(0, 0, 0xff), 24), 0);
        // No underline: no long run of the link colour along a row.
        QVERIFY(longestRunNear(shot, scaled, linkColour, 24) < 30);
    }

    void aNewConversationIsStartedThenDeleted()
    {
        QVERIFY2(f.clickShown(QStringLiteral("newConversationButton")), qPrintable(f.error()));
        QQuickItem *field = f.waitForShown(QStringLiteral("userSearchField"));
        QVERIFY2(field, qPrintable(f.error()));
        QVERIFY2(f.click(field), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return field->hasActiveFocus(); }, QStringLiteral("the search field taking the focus")),
                 qPrintable(f.error()));
        f.type(QStringLiteral("Ray"));
        QVERIFY2(f.waitForShown(QStringLiteral("userResult_ray-lowe")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("fanmail-new-conversation")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("userResult_ray-lowe")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("userSearchField")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *name = f.shown(QStringLiteral("fanmailName"), pane());
                     return name && name->property("text").toString() == QLatin1String("Ray Lowe");
                 }, QStringLiteral("the new conversation beside the list")),
                 qPrintable(f.error()));
        QVERIFY2(write(QStringLiteral("Hi Ray, welcome aboard.")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("sendMessageButton"), pane()), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return bubbleShown(QStringLiteral("Hi Ray, welcome aboard.")); },
                           QStringLiteral("the first message's bubble")),
                 qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("chatRow_ray-lowe")), qPrintable(f.error()));

        // The conversation's actions: delete, confirmed.
        QVERIFY2(f.clickShown(QStringLiteral("fanmailMoreActions"), pane()), qPrintable(f.error()));
        QVERIFY2(f.waitForText(QStringLiteral("Delete conversation")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("firstActionButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("deleteConversationButton")), qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("fanmail-delete-sheet")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("deleteConversationButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("deleteConversationButton")), qPrintable(f.error()));
        // The pane is cleared and the list no longer holds the conversation; no page was popped.
        QVERIFY2(f.waitForShown(QStringLiteral("noOpenConversation")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("chatRow_ray-lowe")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("fanmailListPane")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("chatRow_the-harbor-lights")), qPrintable(f.error()));
    }

    void theKeyboardOpensAConversation()
    {
        QVERIFY2(journeys::tabTo(f, QStringLiteral("chatRow_ivy-marsh"), 40), qPrintable(f.error()));
        f.key(Qt::Key_Return);
        QVERIFY2(f.waitFor([&] { return bubbleShown(QStringLiteral("Thank you, Ivy! More soon.")); },
                           QStringLiteral("Ivy's conversation opened by Enter")),
                 qPrintable(f.error()));
        // Delete on a row offers the row's deletion; Escape declines it.
        QVERIFY2(journeys::tabTo(f, QStringLiteral("chatRow_sam-rivers"), 40), qPrintable(f.error()));
        f.key(Qt::Key_Delete);
        QVERIFY2(f.waitForShown(QStringLiteral("deleteConversationButton")), qPrintable(f.error()));
        QVERIFY2(journeys::closeTopSheet(f, QStringLiteral("deleteConversationButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("chatRow_sam-rivers")), qPrintable(f.error()));
    }

    void aNarrowWindowOpensTheConversationAsAPage()
    {
        QVERIFY2(f.resize(QSize(900, 900)), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("fanmailListPane")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("chatRow_the-harbor-lights")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] {
                     QQuickItem *list = f.shown(QStringLiteral("chatMessageList"));
                     return list && f.shownWithText(QStringLiteral("Count me in for the show."), list);
                 }, QStringLiteral("the conversation's page")),
                 qPrintable(f.error()));
        QVERIFY2(f.shoot(QStringLiteral("fanmail-conversation-narrow")), qPrintable(f.error()));
        f.key(Qt::Key_Left, Qt::AltModifier);
        QVERIFY2(f.waitForGone(QStringLiteral("composerField")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("chatRow_the-harbor-lights")), qPrintable(f.error()));
        QVERIFY2(f.resize(QSize(1440, 900)), qPrintable(f.error()));
    }

    // Sam's first page holds 8 messages (the user deleted 4 of the newest 12
    // for herself) and the platform says more follow: at the top the older
    // ones come.
    void aShortFirstPageLeadsToOlderMessages()
    {
        QVERIFY2(f.clickShown(QStringLiteral("chatRow_sam-rivers")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return bubbleShown(QStringLiteral("Message 16 about the tour")); },
                           QStringLiteral("Sam's newest message")),
                 qPrintable(f.error()));
        QQuickItem *list = f.waitForShown(QStringLiteral("chatMessageList"), pane());
        QVERIFY2(list, qPrintable(f.error()));
        // Each look scrolls a little further towards the oldest end.
        QVERIFY2(f.waitFor([&] {
                     f.wheel(list, 3);
                     return bubbleShown(QStringLiteral("Message 1 about the tour"));
                 }, QStringLiteral("the oldest message after scrolling to the top")),
                 qPrintable(f.error()));
        QVERIFY2(!f.shownWithText(QStringLiteral("Message 10 about the tour"), list), "a deleted message shown");
        QVERIFY2(f.shoot(QStringLiteral("fanmail-older-messages")), qPrintable(f.error()));
    }

    // The list's and a conversation's tours ran on the first visit; coming
    // back shows neither.
    void theToursShowOnceOnly()
    {
        QVERIFY2(journeys::goToBranch(f, QStringLiteral("Home"), QStringLiteral("/HomeScreen")), qPrintable(f.error()));
        QVERIFY2(f.waitForGone(QStringLiteral("fanmailListPane")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("fanmailButton")), qPrintable(f.error()));
        QVERIFY2(f.waitForShown(QStringLiteral("chatRow_the-harbor-lights")), qPrintable(f.error()));
        QVERIFY2(f.clickShown(QStringLiteral("chatRow_the-harbor-lights")), qPrintable(f.error()));
        QVERIFY2(f.waitFor([&] { return bubbleShown(QStringLiteral("Great, talking soon!")); },
                           QStringLiteral("the conversation opened again")),
                 qPrintable(f.error()));
        // The composer takes a text (the channel up, the page context read):
        // by then each tour would have shown on its load.
        QVERIFY2(write(QStringLiteral("Back again")), qPrintable(f.error()));
        QVERIFY2(!f.shown(QStringLiteral("fanmailChatHistoryTour")), "the list's tour shown a second time");
        QVERIFY2(!f.shown(QStringLiteral("fanmailChatTour")), "the conversation's tour shown a second time");
    }
};

ONDRIX_TEST_MAIN(TestJourneyFanMail)
#include "tst_journey_fan_mail.moc"
