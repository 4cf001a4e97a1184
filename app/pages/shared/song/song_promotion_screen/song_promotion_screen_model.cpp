/*
 * Turns a song's stream and promotion figures into rows ready to show, and sends the owner's two
 * changes: the first-stream option and an addition to the promotion budget. A handed song and a
 * fetched one both end in m_song and m_stats, which are replaced together before songChanged, so
 * texts and rows come from one snapshot. Opening the screen shows the handed song and then
 * refreshes it through reload, which both changes also await once the platform has accepted them.
 * The coroutines can outlast the screen, so they check a guarded pointer after a wait before
 * touching members.
 */
#include "pages/shared/song/song_promotion_screen/song_promotion_screen_model.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "common/models/song_management_values.h"
#include "common/models/wallet_values.h"
#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/formatters.h"
#include "components/shared/dropups/dropup_actions.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

#include <QLocale>
#include <QPointer>

using namespace MediaSheet;

// Doubles as the list of accepted options: the toggle takes a stored or chosen option only if it
// is in here. The order must stay that of optionLabels, since the two lists pair up by position.
const QStringList &SongPromotionScreenModel::optionValues()
{
    static const QStringList values{QStringLiteral("paid"), QStringLiteral("free"), QStringLiteral("promoted")};
    return values;
}

const QStringList &SongPromotionScreenModel::optionLabels()
{
    static const QStringList labels{QStringLiteral("Paid"), QStringLiteral("Free"), QStringLiteral("Promoted")};
    return labels;
}

// m_song keeps the whole listing, while the figures are read from the entity inside it. The toggle
// is not moved here; initState and reload do that.
void SongPromotionScreenModel::setSongJSON(const QVariant &song)
{
    m_song = toObject(song);
    m_stats = SongPromotionStats::fromJson(entityOf(m_song));
    Q_EMIT songChanged();
}

QString SongPromotionScreenModel::songId() const { return m_stats.id; }

QString SongPromotionScreenModel::subtitle() const { return m_stats.title; }

QString SongPromotionScreenModel::storedOption() const { return m_stats.firstStreamOptions; }

QString SongPromotionScreenModel::explanation() const
{
    const QString option = storedOption();
    if (option == QLatin1String("paid"))
        return QStringLiteral("First and every stream is paid by listener");
    if (option == QLatin1String("free"))
        return QStringLiteral("Only first stream is free");
    if (option == QLatin1String("promoted"))
        return QStringLiteral("Only first stream is promoted. Artist pays listener for first stream played");
    return {};
}

std::optional<Money> SongPromotionScreenModel::walletBalance() const
{
    // An unset wallet flag counts as no wallet. With a wallet the result can still be empty, when
    // the balance itself is absent.
    if (!m_stats.userHasWallet.value_or(false))
        return std::nullopt;
    return m_stats.walletBalance;
}

QList<SongMetricRow> SongPromotionScreenModel::metrics() const
{
    const SongPromotionStats &e = m_stats;
    // An absent figure shows as nothing counted.
    const auto count = [](const std::optional<qint64> &n) {
        return Formatters::formatNumberWithCommas(n ? QJsonValue(*n) : QJsonValue(QJsonValue::Null));
    };
    const auto plim = [](const std::optional<Money> &amount) {
        // A missing amount gives the fixed text "0.0 PLIM", whereas a present one is written with
        // kPlimDecimals places.
        return (amount ? amount->toFixed(Money::kPlimDecimals) : QStringLiteral("0.0")) + QStringLiteral(" PLIM");
    };
    const auto row = [](const char *card, const char *label, const QString &value, const char *unit = "") {
        return SongMetricRow{QString::fromUtf8(card), QString::fromUtf8(label), value, QString::fromUtf8(unit)};
    };
    // The rows follow the stored option, not the toggle, so the old option's figures stay up until
    // a change has been saved and reloaded. An unknown option gives an empty list.
    const QString option = storedOption();
    QList<SongMetricRow> rows;
    if (option == QLatin1String("paid")) {
        rows << row("Metrics", "Total Streams", count(e.totalStreams))
             << row("Metrics", "Total Paid Streams", count(e.totalPaidStreams))
             << row("Metrics", "Total Stream Time", count(e.organicStreamsTime), "sec")
             << row("Metrics", "Paid Stream Time", count(e.paidStreamsTime), "sec");
    } else if (option == QLatin1String("free")) {
        rows << row("Metrics", "Total Streams", count(e.totalStreams))
             << row("Metrics", "Total Free Streams", count(e.totalFreeStreams))
             << row("Metrics", "Total Stream Time", count(e.organicStreamsTime), "sec")
             << row("Metrics", "Free First-Streams Time", count(e.freeFirstStreamsTime), "sec");
    } else if (option == QLatin1String("promoted")) {
        // Keeps two cases apart: without a wallet the row reads "No wallet", while a wallet whose
        // balance is absent reads "0.0 PLIM".
        const QString wallet = e.userHasWallet.value_or(false)
                                   ? plim(e.walletBalance)
                                   : QStringLiteral("No wallet");
        rows << row("Promotion Budget", "Total Budget", plim(e.totalPromotionBudget))
             << row("Promotion Budget", "Wallet Balance", wallet)
             << row("Metrics", "Total Plim Spent", plim(e.plimSpentPromotingSong))
             << row("Metrics", "Total Streams", count(e.totalStreams))
             << row("Metrics", "Total Promoted Streams", count(e.totalPromotedStreams))
             << row("Metrics", "Total Stream Time", count(e.organicStreamsTime), "sec")
             << row("Metrics", "Promoted First-Streams Time", count(e.promotedFirstStreamsTime), "sec");
    }
    return rows;
}

QString SongPromotionScreenModel::keepAmountText(const QString &text)
{
    return SongManagementValues::keepDecimalPrefix(text);
}

void SongPromotionScreenModel::setSelected(const QString &option)
{
    if (m_selected == option)
        return;
    m_selected = option;
    Q_EMIT selectedOptionChanged();
}

void SongPromotionScreenModel::initState(QObject *)
{
    // Takes the handed song's option before the request goes out, so the toggle need not wait for
    // the reply. An unknown option leaves it on its initial "paid".
    if (optionValues().contains(storedOption()))
        setSelected(storedOption());
    // Not awaited: the task runs on by itself, and the screen view is logged without waiting for
    // the reply.
    reload();
    FirebaseAnalyticsUtils::instance().logScreenView({});
}

QCoro::Task<bool> SongPromotionScreenModel::reload()
{
    // The object may be deleted while the request runs; the pointer then turns null, and the code
    // after the wait must test it before using any member.
    QPointer<SongPromotionScreenModel> self(this);
    const QString url = MusicEndpoints::song() + QLatin1Char('/') + songId();
    const ApiReply reply(co_await APIService::getRequest(url));
    if (!self || self->isDisposed())
        co_return false;
    if (!reply.success()) {
        reply.showErrorToast(5000);
        co_return false;
    }
    // A successful reply that cannot be read as a song replaces the old listing and figures with
    // empty ones.
    const std::optional<SongReply> song = SongReply::fromJson(reply.map());
    m_song = song ? song->listing : QJsonObject();
    m_stats = SongPromotionStats::fromJson(song ? song->entity : QJsonObject());
    Q_EMIT songChanged();
    // The toggle follows the stored option.
    if (optionValues().contains(storedOption()))
        setSelected(storedOption());
    co_return true;
}

// The option is taken by value because the coroutine still needs it after its first wait, when a
// caller's reference could be gone. With the toggle on "paid", choosing "free" sends a request,
// while "paid" again returns false without one.
QCoro::Task<bool> SongPromotionScreenModel::changeOption(QString option)
{
    // The toggle stays live while a change runs: a second choice sends its own request.
    if (!optionValues().contains(option) || option == m_selected)
        co_return false;
    QPointer<SongPromotionScreenModel> self(this);
    // The toggle moves before the platform answers; after a success, reload sets it to the option
    // the platform reports.
    setSelected(option);
    m_changing = true;
    Q_EMIT changingChanged();
    ApiMap form;
    form.set(QStringLiteral("songid"), songId());
    form.set(QStringLiteral("first_stream_options"), option);
    const ApiReply reply(co_await APIService::postRequest(MusicEndpoints::changeSongFirstStreamOption(), true, form));
    if (!self || self->isDisposed())
        co_return reply.success();
    if (reply.success()) {
        co_await reload();
        // The platform has already accepted the change, so the result is true even when the screen
        // closed during the refresh.
        if (!self || self->isDisposed())
            co_return true;
        successToast(reply.message(), 3000);
        FirebaseAnalyticsUtils::instance().logScreenView(
            {{QStringLiteral("description"), QStringLiteral("song_stream_option_changed")},
             {QStringLiteral("new_stream_option"), option}});
    } else {
        reply.showErrorToast(5000);
    }
    // A refused change leaves the toggle on the chosen option until the next reload.
    m_changing = false;
    Q_EMIT changingChanged();
    co_return reply.success();
}

QCoro::QmlTask SongPromotionScreenModel::changeOptionTask(const QString &option) { return changeOption(option); }

// Sends the amount as text rather than as a parsed number, so "12.50" goes out as "12.50" with no
// rounding. The refresh comes before the success toast, so its figures are requested first; the
// result stays true even if that refresh fails.
QCoro::Task<bool> SongPromotionScreenModel::sendBudget(QString amountText)
{
    QPointer<SongPromotionScreenModel> self(this);
    ApiMap form;
    form.set(QStringLiteral("songid"), songId());
    form.set(QStringLiteral("plim_amount"), amountText);
    const ApiReply reply(co_await APIService::postRequest(MusicEndpoints::addSongPromotionBudget(), true, form));
    if (!self || self->isDisposed())
        co_return reply.success();
    if (!reply.success()) {
        reply.showErrorToast(5000);
        co_return false;
    }
    co_await reload();
    if (!self || self->isDisposed())
        co_return true;
    successToast(reply.message(), 3000);
    FirebaseAnalyticsUtils::instance().logScreenView(
        {{QStringLiteral("description"), QStringLiteral("add_song_promotion_budget")}});
    co_return true;
}

QCoro::Task<bool> SongPromotionScreenModel::addBudget(QString amountText)
{
    // One addition at a time: a second tap while the first is running returns false and sends
    // nothing.
    if (m_addingBudget)
        co_return false;
    const QString typed = amountText.trimmed();
    if (typed.isEmpty()) {
        infoToast(QStringLiteral("Error"), QStringLiteral("Please enter PLIM amount"), 3000);
        co_return false;
    }
    // Read as a decimal number; the platform decides whether the wallet can fund it.
    bool number = false;
    // The C locale makes "1.5" read the same whatever the user's language. The number serves only
    // for this check; the trimmed text is what gets sent.
    const double amount = QLocale::c().toDouble(typed, &number);
    // Written as a negated comparison so that "nan", which parses as a number, is refused along
    // with "0" and "-2".
    if (!number || !(amount > 0)) {
        infoToast(QStringLiteral("Error"), QStringLiteral("Amount needs to be greater than 0"), 3000);
        co_return false;
    }
    QPointer<SongPromotionScreenModel> self(this);
    // Set only after the checks have passed, so a refused amount never leaves the flag on.
    m_addingBudget = true;
    Q_EMIT addingBudgetChanged();
    const bool added = co_await sendBudget(typed);
    // Testing the pointer alone is enough to reset the flag, even on a disposed model that still
    // exists. The result is a local, so it can be returned after the model is gone.
    if (self) {
        m_addingBudget = false;
        Q_EMIT addingBudgetChanged();
    }
    co_return added;
}

QCoro::QmlTask SongPromotionScreenModel::addBudgetTask(const QString &amountText) { return addBudget(amountText); }
