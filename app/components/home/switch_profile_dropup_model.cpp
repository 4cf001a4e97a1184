/*
 * Lists the user's other profiles and switches to one of them. switchTo() marks the row as busy,
 * asks the platform to switch, reloads the user profile into the session and only then shows the
 * message and asks the sheet to close. A failure shows the error and frees the row for another
 * try.
 */
#include "components/home/switch_profile_dropup_model.h"

#include "common/actions/api/global_api_actions.h"
#include "common/models/json_fields.h"
#include "common/notifiers/user_session.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/formatters.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_media.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

SwitchProfileDropupModel::SwitchProfileDropupModel(QObject *parent) : FFModel(parent)
{
    // Taken once, so the row left out stays the same while the sheet is open, even after a switch
    // has changed the session's profile.
    m_actingId = UserSession::instance().profile().id;
    connect(&UserSession::instance(), &UserSession::userProfileAccountsChanged, this, &SwitchProfileDropupModel::rowsChanged);
}

void SwitchProfileDropupModel::initState(QObject *) {}

QList<SwitchProfileRow> SwitchProfileDropupModel::rows() const
{
    const QList<SessionProfile> &accounts = UserSession::instance().accounts();
    QList<SwitchProfileRow> out;
    // With a single account there is nothing to switch to, so the list is empty.
    if (accounts.size() <= 1)
        return out;
    for (const SessionProfile &account : accounts) {
        if (account.id == m_actingId)
            continue;
        const QString &path = account.imagePath;
        const QString url = path.isEmpty() ? QString() : Formatters::imagePathToURL(path);
        out.append(SwitchProfileRow{account.id, account.name, url,
                                    !url.isEmpty() && Utils::isImageUrlExtensionCheck(url)});
    }
    return out;
}

QCoro::QmlTask SwitchProfileDropupModel::switchToProfile(const QVariant &id)
{
    return switchTo(QJsonValue::fromVariant(id));
}

QCoro::Task<void> SwitchProfileDropupModel::switchTo(QJsonValue id)
{
    const QString rowId = JsonFields::idText(id);
    // A second tap on a row whose switch is still running is dropped; other rows can still start
    // theirs.
    if (m_switchingIds.contains(rowId))
        co_return;
    m_switchingIds.append(rowId);
    Q_EMIT switchingChanged();
    QPointer<SwitchProfileDropupModel> self(this);

    // Ids come from views as numbers; the platform reads a whole number.
    const ApiValue profileId = id.isDouble() && id.toDouble() == double(qint64(id.toDouble()))
        ? ApiValue(qint64(id.toDouble()))
        : ApiValue(id);
    ApiMap query;
    query.set(QStringLiteral("profileid"), profileId);
    const ApiReply reply(co_await APIService::getRequest(ProfileEndpoints::switchProfile(), true, query));
    if (reply.success()) {
        co_await GlobalAPIActions::getUserProfile(false);
        // The sheet may have gone during either wait. The switch itself still stands; only the
        // message and the row updates are skipped.
        if (self && !self->isDisposed()) {
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"),
                                                  reply.message(), 3000);
            self->m_switchingIds.removeAll(rowId);
            Q_EMIT self->switchingChanged();
            Q_EMIT self->closeRequested();
        }
        co_return;
    }
    if (!self || self->isDisposed())
        co_return;
    reply.showErrorToast(5000);
    m_switchingIds.removeAll(rowId);
    Q_EMIT switchingChanged();
}
