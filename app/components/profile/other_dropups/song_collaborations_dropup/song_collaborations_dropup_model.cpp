/*
 * Lists the user's pending and accepted song collaborations and lets the user accept, reject or
 * remove them. The lists are copies of the session's, read again whenever either one changes
 * there. Each action goes through act(), which marks it busy, shows a confirmation sheet and, from
 * that sheet's callback, posts the request and awaits the opener's reload. Rows are addressed by
 * key, looked up afresh at each use, because a re-read can drop them at any await.
 */
#include "components/profile/other_dropups/song_collaborations_dropup/song_collaborations_dropup_model.h"

#include "common/models/json_fields.h"
#include "common/notifiers/user_session.h"
#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/deep_linking/deep_linking_utils.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_media.h"
#include "components/shared/dropups/confirmation_dropup_model.h"
#include "components/shared/dropups/dropup_actions.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/view_registry.h"
#include "ff/window_metrics.h"

#include <QUrl>


namespace {

// No address, or one that names no image, shows the default artwork.
QString collaborationImageUrl(const QString &path)
{
    const QString url = Formatters::imagePathToURL(path);
    return Utils::isImageUrlExtensionCheck(url) ? url : QString();
}

// A web address the deep links can read; none for anything else.
std::optional<QString> collaborationWebAddress(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    // Strict parsing alone isn't enough: a relative path is a valid QUrl, so a host and a web
    // scheme are required too. The text is returned as it came.
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return std::nullopt;
    return text;
}

double collaborationsWindowHeight() { return WindowMetrics::instance().windowSize().height(); }

} // namespace

SongCollaborationsDropupModel::SongCollaborationsDropupModel(QObject *parent) : FFModel(parent)
{
    // Read before connecting, so the lists are filled from the start. Either signal later reloads
    // both lists.
    readSession();
    UserSession &session = UserSession::instance();
    connect(&session, &UserSession::myPendingCollaborationsChanged, this, &SongCollaborationsDropupModel::readSession);
    connect(&session, &UserSession::myAcceptedCollaborationsChanged, this, &SongCollaborationsDropupModel::readSession);
}

DropupWidget SongCollaborationsDropupModel::widget(const QVariant &onChanged)
{
    return DropupWidget::named(view(), {{QStringLiteral("reloadLists"), onChanged}});
}

void SongCollaborationsDropupModel::install()
{
    ViewRegistry::instance().registerView(view(), view(), QmlModule::kComponents);
}

void SongCollaborationsDropupModel::readSession()
{
    m_pending = UserSession::instance().myPendingCollaborations();
    m_accepted = UserSession::instance().myAcceptedCollaborations();
    Q_EMIT listsChanged();
}

QList<CollaborationRow> SongCollaborationsDropupModel::rows(const QList<SongCollaboration> &list)
{
    QList<CollaborationRow> rows;
    for (const SongCollaboration &c : list) {
        // The last two flags use the same check as openSong() and openRequestor(), so a row shown
        // as having a link is one they can follow.
        rows << CollaborationRow{c.key(),
                                 c.songTitle,
                                 collaborationImageUrl(c.songArtwork),
                                 c.artistName,
                                 collaborationImageUrl(c.artistImage),
                                 collaborationWebAddress(c.songUrl).has_value(),
                                 collaborationWebAddress(c.artistUrl).has_value()};
    }
    return rows;
}

std::optional<SongCollaboration> SongCollaborationsDropupModel::find(const QString &key) const
{
    // Pending comes first, so it wins if a key is in both lists. The result is a copy and stays
    // valid when readSession() replaces them.
    for (const QList<SongCollaboration> *list : {&m_pending, &m_accepted}) {
        for (const SongCollaboration &c : *list) {
            if (c.key() == key)
                return c;
        }
    }
    return std::nullopt;
}

QStringList SongCollaborationsDropupModel::busy() const
{
    QStringList marks(m_busy.cbegin(), m_busy.cend());
    // Sorted so that the same marks give the same list whatever order they were added in.
    marks.sort();
    return marks;
}

bool SongCollaborationsDropupModel::isBusy(const QString &action, const QString &key) const
{
    // Must match the mark act() builds: the wireName() of the action, a colon and the key, as in
    // "accept:" followed by the key.
    return m_busy.contains(action + QLatin1Char(':') + key);
}

void SongCollaborationsDropupModel::setBusy(const QString &mark, bool on)
{
    // Worked out before the set is touched; afterwards the answer would be lost. Setting a mark
    // twice signals once.
    const bool changed = on ? !m_busy.contains(mark) : m_busy.contains(mark);
    if (on)
        m_busy.insert(mark);
    else
        m_busy.remove(mark);
    if (changed)
        Q_EMIT busyChanged();
}

QString SongCollaborationsDropupModel::label(Action action)
{
    switch (action) {
    case Action::Accept:
        return QStringLiteral("Accept collaboration");
    case Action::Reject:
        return QStringLiteral("Reject collaboration");
    case Action::Remove:
        break;
    }
    return QStringLiteral("Remove collaboration");
}

// These words are both sent to the server and used in the busy marks, so changing one also changes
// what isBusy() must be asked.
QString SongCollaborationsDropupModel::wireName(Action action)
{
    switch (action) {
    case Action::Accept:
        return QStringLiteral("accept");
    case Action::Reject:
        return QStringLiteral("reject");
    case Action::Remove:
        break;
    }
    return QStringLiteral("remove");
}

QCoro::Task<void> SongCollaborationsDropupModel::act(Action action, QString key, QPointer<QObject> context,
                                                     QVariant onChanged)
{
    // Taken before the first await: the model can be destroyed while the sheet is open, and after
    // that only this pointer may be tested.
    QPointer<SongCollaborationsDropupModel> self(this);
    // An unknown key ends here, before any mark, haptic or sheet.
    if (!find(key))
        co_return;
    const QString mark = wireName(action) + QLatin1Char(':') + key;
    // The mark stays until the sheet's await ends, so it also covers the time the user spends
    // deciding.
    setBusy(mark, true);
    HapticFeedback::instance().lightImpact();
    const QVariant confirm = DropupCallback::wrap(
        [self, action, key, context, onChanged]() -> QCoro::Task<void> {
            if (!self || self->isDisposed())
                co_return;
            // The request as it stands now: a list re-read meanwhile may have dropped it.
            const std::optional<SongCollaboration> c = self->find(key);
            if (!c)
                co_return;
            HapticFeedback::instance().lightImpact();
            // Form fields are text: a whole-number id goes as its digits.
            const ApiMap form{{QStringLiteral("song_meta_data_id"), JsonFields::idText(c->songMetaDataId)},
                              {QStringLiteral("view_id"), JsonFields::idText(c->viewId)},
                              {QStringLiteral("action"), wireName(action)}};
            const QString url = SongMetadataEndpoints::processCollaborationAction();
            const ApiReply reply(co_await APIService::postRequest(url, true, form));
            // On failure the opener's callback isn't run, so the lists aren't reloaded. The toast
            // shows only while the model is in use.
            if (!reply.success()) {
                if (self && !self->isDisposed())
                    reply.showErrorToast(5000);
                co_return;
            }
            // The lists are read again before anything else shows.
            co_await DropupActions::awaitCallback(context.data(), onChanged);
            // Checked again because the model may have gone during the request or the reload.
            if (self && !self->isDisposed())
                SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"),
                                                      reply.message(), 3000);
        },
        this);
    const QString title = label(action) + QLatin1Char('?');
    const DropupWidget sheet = ConfirmationDropupModel::widget(title, std::nullopt, label(action), confirm);
    // The context may be null or already destroyed; the model's own view then stands in.
    QObject *over = context ? context.data() : FFModel::view();
    // Half the window's height as it is now: 400 for a window 800 high.
    co_await DropupUtils::showDropup(sheet, over, 0.5 * collaborationsWindowHeight());
    if (self)
        self->setBusy(mark, false);
}

QCoro::QmlTask SongCollaborationsDropupModel::accept(QObject *context, const QString &key, const QVariant &onChanged)
{
    return act(Action::Accept, key, context, onChanged);
}

QCoro::QmlTask SongCollaborationsDropupModel::reject(QObject *context, const QString &key, const QVariant &onChanged)
{
    return act(Action::Reject, key, context, onChanged);
}

QCoro::QmlTask SongCollaborationsDropupModel::remove(QObject *context, const QString &key, const QVariant &onChanged)
{
    return act(Action::Remove, key, context, onChanged);
}

void SongCollaborationsDropupModel::openSong(const QString &key)
{
    const std::optional<SongCollaboration> c = find(key);
    const std::optional<QString> url = c ? collaborationWebAddress(c->songUrl) : std::nullopt;
    // An unknown key and an address that isn't a web one both end up as no url, and nothing opens.
    if (url)
        DeepLinkingUtils::navigateToAppPageBasedOnWebUrl(*url);
}

void SongCollaborationsDropupModel::openRequestor(const QString &key)
{
    const std::optional<SongCollaboration> c = find(key);
    const std::optional<QString> url = c ? collaborationWebAddress(c->artistUrl) : std::nullopt;
    // The requestor's page is always pushed.
    if (url)
        DeepLinkingUtils::navigateToAppPageBasedOnWebUrl(*url, false);
}

QCoro::QmlTask SongCollaborationsDropupModel::open(QObject *context, const QVariant &onChanged)
{
    // The lambda captures nothing and takes its values as parameters, which are copied into the
    // coroutine's frame. Captures would live in the temporary lambda, which is gone once this
    // statement ends, while the coroutine is still waiting.
    return [](QPointer<QObject> context, QVariant onChanged) -> QCoro::Task<void> {
        if (!context)
            co_return;
        HapticFeedback::instance().lightImpact();
        co_await DropupUtils::showDropup(widget(onChanged), context.data(), 0.9 * collaborationsWindowHeight());
    }(context, onChanged);
}
