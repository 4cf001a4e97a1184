/*
 * Runs the wallet's receive, key download and send sheets, each a model whose requests are
 * coroutines. After a wait a method checks through a QPointer that its model still exists, and
 * often that its sheet is still open, before it touches members or shows a message. The send model
 * numbers its profile lookups and serial reads, so the reply to an older choice is dropped. A
 * transfer whose reply stays away is reported as unknown, not as failed. After a token is
 * associated or sent, the wallet is read again.
 */
#include "components/wallet/wallet_sheet_models.h"
#include "components/shared/dropups/media_action_dropups/media_sheet_support.h"

#include "common/models/security_values.h"
#include "common/notifiers/user_session.h"
#include "common/notifiers/wallet_state.h"
#include "common/actions/api/global_api_actions.h"
#include "common/actions/wallet/wallet_reads.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/notifiers/app_state.h"
#include "common/platform/save_file_dialog.h"
#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/reply_end.h"
#include "common/utils/qr_code.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/ui_timing.h"
#include "common/utils/utils_identity.h"
#include "components/shared/dropups/dropup_actions.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/nav.h"
#include "common/utils/formatters.h"
#include "common/utils/utils_media.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace {

// A model whose view has no dropup route counts as shown until it is disposed, so messages still
// appear where the view stands on its own.
bool sheetShown(const FFModel *model)
{
    if (model->isDisposed())
        return false;
    DropupRoute *route = DropupActions::routeOf(model->view());
    return !route || route->isOpen();
}

void closeSheet(const FFModel *model) { DropupActions::close(DropupActions::routeOf(model->view())); }

using MediaSheet::errorToast;
using MediaSheet::infoToast;
using MediaSheet::successToast;

// Shared by all send sheets. A send that is already waiting keeps the time it started with.
int g_sendReplyTimeoutMs = 60000;

} // namespace

// ---- receive ---------------------------------------------------------------

ReceiveDropupModel::ReceiveDropupModel(QObject *parent) : FFModel(parent)
{
    m_accountId = WalletState::instance().wallet().hederaAccountId;
    // The picture encodes the same stored id that copyAccountId() puts on the clipboard.
    m_qrSource = QrCode::dataUrl(m_accountId, 300);
}

bool ReceiveDropupModel::shown() const { return sheetShown(this); }

QString ReceiveDropupModel::associateLabel() const
{
    return m_showField ? QStringLiteral("Associate wallet with token") : QStringLiteral("Associate wallet with a token");
}

void ReceiveDropupModel::copyAccountId()
{
    HapticFeedback::instance().lightImpact();
    QGuiApplication::clipboard()->setText(m_accountId);
    successToast(QStringLiteral("Account ID copied to clipboard"), 3000);
}

QCoro::QmlTask ReceiveDropupModel::associate(const QString &tokenId) { return associateToken(tokenId); }

// The text is taken by value, because the coroutine may outlive the caller's string. The result is
// true just when the server accepted the token and the sheet was still open; the press that opens
// the field gives false like any failure.
QCoro::Task<bool> ReceiveDropupModel::associateToken(QString tokenId)
{
    HapticFeedback::instance().lightImpact();
    // The first press opens the entry field and sends nothing; later presses use the text.
    if (!m_showField) {
        m_showField = true;
        Q_EMIT changed();
        co_return false;
    }
    const QString id = tokenId.trimmed();
    if (id.isEmpty()) {
        infoToast(QStringLiteral("Error"), QStringLiteral("Please enter token ID"), 3000);
        co_return false;
    }
    if (!WalletValues::isLedgerId(id)) {
        errorToast(QStringLiteral("Invalid token ID format. Please use the format 0.0.1234"), 3000);
        co_return false;
    }
    QPointer<ReceiveDropupModel> self(this);
    ApiMap fields;
    fields.set(QStringLiteral("token_id"), ApiValue(id));
    const ApiReply reply(co_await APIService::postRequest(WalletEndpoints::associateToken(), true, fields));
    // self is tested first, since shown() reads the model, which may be gone after the wait.
    if (!self || !self->shown())
        co_return false;
    if (!reply.success()) {
        reply.showErrorToast(5000);
        co_return false;
    }
    successToast(reply.message(), 3000);
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("description"), QStringLiteral("associate_token_success")}});
    // Started without waiting for it, so the sheet closes at once.
    WalletReads::readWallet();
    closeSheet(this);
    co_return true;
}

// ---- keys ------------------------------------------------------------------

DownloadWalletKeysDropupModel::DownloadWalletKeysDropupModel(QObject *parent) : FFModel(parent) {}

bool DownloadWalletKeysDropupModel::shown() const { return sheetShown(this); }

QCoro::QmlTask DownloadWalletKeysDropupModel::press(const QString &code)
{
    // The lambda captures nothing: self and code are parameters, so they are copied into the
    // coroutine's frame and outlive the lambda object. Captures would dangle after the first wait.
    return [](QPointer<DownloadWalletKeysDropupModel> self, QString code) -> QCoro::Task<void> {
        HapticFeedback::instance().lightImpact();
        // One button serves two steps: a press before a code is out asks for it, a press
        // afterwards downloads with the text given.
        if (self->m_codeSent) {
            co_await self->download(code);
            co_return;
        }
        // Without an approved KYC the user gets the dropup and no code is requested, so m_codeSent
        // stays false and the next press comes back here.
        if (!Utils::userIsKYCApproved()) {
            co_await Utils::showKYCRequiredDropup(self.data());
            co_return;
        }
        co_await self->sendCode();
    }(this, code);
}

QCoro::QmlTask DownloadWalletKeysDropupModel::resendCode() { return sendCode(); }

QCoro::Task<void> DownloadWalletKeysDropupModel::sendCode()
{
    QPointer<DownloadWalletKeysDropupModel> self(this);
    // No fields of its own: the API client adds the app's flag to the form.
    const ApiReply reply(co_await APIService::postRequest(WalletEndpoints::sendCodeToDownloadWalletKeys(), true, ApiMap()));
    if (!self || !self->shown())
        co_return;
    if (!reply.success()) {
        reply.showErrorToast(5000);
        co_return;
    }
    // Set on success alone, since this is what turns the next press() into a download.
    m_codeSent = true;
    Q_EMIT changed();
    successToast(reply.message(), 3500);
}

// Returns the path really written, which may differ from the one asked for: "keys" becomes
// "keys.zip", while "KEYS.ZIP" stays as it is. Nothing is returned when opening, writing or
// committing fails.
std::optional<QString> DownloadWalletKeysDropupModel::writeArchive(const QString &path, const QByteArray &bytes)
{
    QString target = path;
    if (!target.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        target += QStringLiteral(".zip");
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
    // leaves an older archive at that path untouched.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return std::nullopt;
    // The keys are the user's alone: no group or other access, ever.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The order matters: access is narrowed while the file is still empty, before the first byte
    // of the keys goes in. A short write counts as a failure, and leaving without commit()
    // discards the temporary file.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return std::nullopt;
    // Applied again on the final path, once the temporary file has taken its place.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
}

QCoro::Task<void> DownloadWalletKeysDropupModel::download(QString code)
{
    QPointer<DownloadWalletKeysDropupModel> self(this);
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) {
        infoToast(QStringLiteral("Oops"), QStringLiteral("Please enter OTP code"), 5000);
        co_return;
    }
    // Getting the headers is a wait of its own, so the model may be gone before the request is
    // even built.
    ApiHeaders headers = co_await APIService::getAPIRequestHeaders(true);
    if (!self)
        co_return;
    ApiMap query;
    query.set(QStringLiteral("code"), ApiValue(trimmed));
    query.set(QStringLiteral("is_mobile_app"), ApiValue(true));
    // The address is put together as encoded bytes and read back with fromEncoded(), so escapes in
    // the code are not encoded a second time.
    const QByteArray address = ApiEncoding::appendQuery(QUrl(WalletEndpoints::downloadWalletKeys()).toEncoded(),
                                                        ApiEncoding::queryString(query));
    const QNetworkRequest request = APIService::buildNetworkRequest(QUrl::fromEncoded(address), headers, false);
    QNetworkReply *reply = APIService::sendOnce(request, "GET");
    APIService::getSharedDioCancelToken()->attach(reply);
    co_await ReplyEnd(reply);
    // The reply is read and handed to deleteLater() before the model is checked, so it is released
    // even when the sheet has gone.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Both must hold: no network error and a status from 200 to 299. Without an HTTP answer the
    // attribute is empty and the status becomes 0.
    const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299;
    const QByteArray bytes = reply->readAll();
    reply->deleteLater();
    if (!self || !self->shown())
        co_return;
    if (!ok) {
        ApiRawReply raw;
        raw.statusCode = status;
        // A failed download is read as a JSON answer instead of an archive, so its message goes
        // through errorMessageOf() like that of an API call.
        raw.data = APIService::decodeBody("application/json", bytes);
        // Status 0 means that no answer came and is a connection error; any other status, such as
        // 404, is a bad response.
        raw.error = ApiTransportError{status ? ApiTransportError::Kind::BadResponse : ApiTransportError::Kind::Connection,
                                      status, raw.data, QString(), QString()};
        errorToast(APIService::errorMessageOf(raw), 5000);
        co_return;
    }
    // The sheet may close while the dialog is open. The model must still exist afterwards, but the
    // archive is written even if the sheet is no longer shown; just the messages depend on that.
    const std::optional<QString> chosen = co_await SaveFileDialog::current().choosePath(
        self.data(), {suggestedName(), QStringLiteral("zip"), QStringLiteral("application/zip")});
    if (!self)
        co_return;
    FirebaseAnalyticsUtils::instance().logScreenView({{QStringLiteral("description"), QStringLiteral("download_wallet_keys_success")}});
    if (!chosen) {
        if (self->shown())
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Error"),
                                                  QStringLiteral("Could not save file. Please try again"), 5000);
        co_return;
    }
    const std::optional<QString> written = writeArchive(*chosen, bytes);
    if (!written) {
        if (self->shown())
            SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Error"),
                                                  QStringLiteral("Could not save file. Please try again"), 5000);
        co_return;
    }
    m_keysSaved = true;
    // The path from writeArchive() is kept, not the chosen one, so an added ".zip" is shown too.
    m_savedPath = *written;
    Q_EMIT changed();
    if (self->shown())
        successToast(QStringLiteral("Keys saved at ") + *written, 5000);
}

// ---- send ------------------------------------------------------------------

void SendDropupModel::setReplyTimeoutMs(int ms) { g_sendReplyTimeoutMs = ms; }

SendDropupModel::SendDropupModel(QObject *parent) : FFModel(parent), m_lookupTimer(RestartableTimer::makeQtTimer()) {}

SendDropupModel::~SendDropupModel() = default;

void SendDropupModel::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT changed();
}

void SendDropupModel::setRecipientAccountId(const QString &id)
{
    if (id == m_recipient)
        return;
    m_recipient = id;
    Q_EMIT changed();
}

bool SendDropupModel::shown() const { return sheetShown(this); }

void SendDropupModel::initState(QObject *)
{
    // Both reads are started without waiting, so neither holds up the other or the drawing of the
    // sheet.
    prepare();
    readTwoFactor();
    FirebaseAnalyticsUtils::instance().logScreenView({});
}

void SendDropupModel::disposeState()
{
    // A lookup still in its delay must not start once the sheet is gone. One already on its way is
    // dropped by the isDisposed() check in lookUp().
    if (m_lookupTimer)
        m_lookupTimer->stop();
}

// Any m_selected outside the list means that no token is chosen. The pointer leads into m_assets
// and must not be kept across a change of that list.
const WalletAsset *SendDropupModel::selectedAsset() const
{
    return m_selected >= 0 && m_selected < m_assets.size() ? &m_assets.at(m_selected) : nullptr;
}

QStringList SendDropupModel::tokenOptions() const
{
    QStringList options;
    for (const WalletAsset &asset : m_assets)
        options << asset.optionText();
    return options;
}

QString SendDropupModel::balanceText() const
{
    const WalletAsset *asset = selectedAsset();
    if (!asset)
        return {};
    if (!asset->balance)
        return QStringLiteral("Balance: 0");
    // Collectibles are counted whole, so 3 reads "3"; other tokens get 8 decimals, so 1.5 reads
    // "1.50000000".
    return QStringLiteral("Balance: ")
        + (asset->isCollectible() ? asset->balance->toFixed(0) : asset->balance->toFixed(8, true));
}

QString SendDropupModel::symbolText() const
{
    const WalletAsset *asset = selectedAsset();
    if (!asset)
        return {};
    // The PLIM token under another symbol is marked: "ABC" would read "ABC(PLIM)".
    return asset->symbol + (asset->isPlim && asset->symbol != QLatin1String("PLIM") ? QStringLiteral("(PLIM)") : QString());
}

QCoro::Task<void> SendDropupModel::prepare()
{
    QPointer<SendDropupModel> self(this);
    WalletState &app = WalletState::instance();
    // A wallet already held is used at once; the read is waited for just when there is none.
    if (!app.hasWallet())
        co_await WalletReads::readWallet();
    if (!self || self->isDisposed())
        co_return;
    // Tokens and account are taken from one copy of the wallet, so they belong together even if
    // WalletState changes meanwhile.
    const WalletRecord record = app.wallet();
    m_assets = record.sendable();
    m_ownAccount = record.hederaAccountId;
    m_fromProfile = UserSession::instance().profile();
    Q_EMIT changed();
    // The first PLIM token is chosen in advance. Without one the choice is left to the user, and
    // check() asks for it.
    for (int i = 0; i < m_assets.size(); ++i) {
        if (m_assets.at(i).isPlim) {
            selectToken(i);
            break;
        }
    }
}

void SendDropupModel::selectToken(int index)
{
    // The picker writes the chosen token back as it binds to it: the same
    // choice again keeps its serial and reads nothing.
    if (index < 0 || index >= m_assets.size() || index == m_selected)
        return;
    m_selected = index;
    // A serial belongs to its collectible: another token clears it.
    m_serial.clear();
    m_serials.clear();
    // Raised for a plain token as well, so that a serial read still running for the previous
    // collectible no longer matches.
    const quint64 generation = ++m_serialGeneration;
    m_loadingSerials = m_assets.at(index).isCollectible();
    // The typed text is valued again for the new token: the dollar line appears for PLIM and goes
    // for any other. This has to follow the change of m_selected, which amountEdited() reads.
    amountEdited(m_amountText);
    Q_EMIT changed();
    if (m_loadingSerials)
        readSerials(generation, m_assets.at(index).tokenId);
}

// The generation is handed in by value and compared after the wait. If token A is chosen as 1 and
// token B as 2, the late reply for A still carries 1, and so can neither fill B's serials nor end
// B's loading state.
QCoro::Task<void> SendDropupModel::readSerials(quint64 generation, QString tokenId)
{
    QPointer<SendDropupModel> self(this);
    ApiMap query;
    query.set(QStringLiteral("token_id"), ApiValue(tokenId));
    query.set(QStringLiteral("account_id"), ApiValue(m_ownAccount));
    const ApiReply reply(co_await APIService::getRequest(NFTEndpoints::getAccountIdNFTSerialNumbers(), true, query));
    if (!self || self->isDisposed() || generation != self->m_serialGeneration)
        co_return; // another token was chosen meanwhile
    if (reply.success()) {
        m_serials << WalletValues::serialNumbersOf(reply.map());
        // A single serial leaves nothing to choose, so it is taken. With none or several, check()
        // asks until one is picked.
        if (m_serials.size() == 1)
            m_serial = m_serials.first();
    } else if (shown()) {
        reply.showErrorToast(5000);
    }
    // Reached after a failure too, so the loading state does not hang; an outdated read has
    // already returned.
    m_loadingSerials = false;
    Q_EMIT changed();
}

void SendDropupModel::selectSerial(const QString &serial)
{
    // Text that is not among the serials just read changes nothing.
    if (!m_serials.contains(serial))
        return;
    m_serial = serial;
    Q_EMIT changed();
}

void SendDropupModel::recipientEdited(const QString &text) { scheduleLookup(text, true); }

void SendDropupModel::fromAccountChosen(const QString &id) { scheduleLookup(id, false); }

// The counter goes up when the lookup is scheduled, not when the timer fires, so the next edit
// already outdates a request that is on its way.
void SendDropupModel::scheduleLookup(const QString &id, bool toAccount)
{
    // One debounce for both rows: a new lookup replaces the pending one.
    const quint64 generation = ++m_lookupGeneration;
    QPointer<SendDropupModel> self(this);
    m_lookupTimer->start(kLookupDebounceMs, [self, generation, id, toAccount] {
        if (self)
            self->lookUp(generation, id, toAccount);
    });
}

// The row is emptied before anything else, so a malformed id or a failed reply leaves no earlier
// profile beside the new account.
QCoro::Task<void> SendDropupModel::lookUp(quint64 generation, QString id, bool toAccount)
{
    QPointer<SendDropupModel> self(this);
    (toAccount ? m_toProfile : m_fromProfile) = SessionProfile();
    Q_EMIT changed();
    if (!WalletValues::isLedgerId(id))
        co_return;
    ApiMap query;
    query.set(QStringLiteral("wallet_id"), ApiValue(id));
    const ApiReply reply(co_await APIService::getRequest(ProfileEndpoints::getProfileByWalletId(), true, query));
    if (!self || self->isDisposed() || generation != self->m_lookupGeneration || !reply.success())
        co_return;
    (toAccount ? m_toProfile : m_fromProfile) = SessionProfile::ofReply(reply.map());
    Q_EMIT changed();
}

SendTokenUserItemModel::SendTokenUserItemModel(QObject *parent) : FFModel(parent) {}

void SendTokenUserItemModel::setProfile(const QVariantMap &profile)
{
    const SessionProfile next = SessionProfile::fromJson(QJsonObject::fromVariantMap(profile));
    // The same profile handed again keeps its row as it is.
    if (next == m_profile)
        return;
    m_profile = next;
    // An address that does not pass as an image gives an empty avatar, the same as no path at all.
    const QString url = m_profile.imagePath.isEmpty() ? QString() : Formatters::imagePathToURL(m_profile.imagePath);
    m_avatarUrl = !url.isEmpty() && Utils::isImageUrlExtensionCheck(url) ? url : QString();
    Q_EMIT changed();
}

void SendTokenUserItemModel::openProfile()
{
    // A row without a keyword, such as one emptied by a new lookup, has no profile to open.
    if (m_profile.keyword.isEmpty())
        return;
    NavRequest::profile(m_profile.keyword).push();
}

// Keeps the text as typed, so selectToken() can value it again, and works out the dollar line for
// PLIM. A missing token, text or usable price, or an unreadable amount, leaves that line empty.
// changed() is sent just when the line differs.
void SendDropupModel::amountEdited(const QString &text)
{
    m_amountText = text;
    QString cleaned = text.trimmed();
    // Grouping is dropped: "1,250.5" becomes "1250.5", which at a price of 0.02 reads "$ 25.0100".
    cleaned.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    const WalletAsset *asset = selectedAsset();
    QString usd;
    const std::optional<Money> price = WalletValues::usableRate(WalletState::instance().plimPrice());
    if (asset && asset->isPlim && !cleaned.isEmpty() && price) {
        const std::optional<Money> amount = WalletValues::parseTypedAmount(cleaned, Money::kPlimDecimals);
        const std::optional<Money> value = amount ? amount->valueAt(*price, 4) : std::nullopt;
        if (value)
            usd = QStringLiteral("$ ") + value->toFixed(4, true);
    }
    if (usd != m_amountUsd) {
        m_amountUsd = usd;
        Q_EMIT changed();
    }
}

QCoro::QmlTask SendDropupModel::sendCode() { return requestCode(); }

QCoro::Task<void> SendDropupModel::requestCode()
{
    QPointer<SendDropupModel> self(this);
    HapticFeedback::instance().lightImpact();
    m_sendingCode = true;
    Q_EMIT changed();
    const ApiReply reply(co_await APIService::postRequest(SettingsEndpoints::sendTokenTransfer2FACode()));
    if (!self || self->isDisposed())
        co_return;
    if (reply.success()) {
        // Remembered even when the sheet is no longer shown; just the messages depend on that.
        m_codeSent = true;
        if (shown())
            successToast(reply.message(), 5000);
    } else if (shown()) {
        reply.showErrorToast(5000);
    }
    // Cleared after success and failure alike, so the sheet does not stay in its sending state.
    m_sendingCode = false;
    Q_EMIT changed();
}

// Sets the flag that makes check() ask for the email code and sendToken() add it to the request. A
// failed reply leaves the flag as it was.
QCoro::Task<void> SendDropupModel::readTwoFactor()
{
    QPointer<SendDropupModel> self(this);
    const ApiReply reply(co_await APIService::getRequest(SettingsEndpoints::get2FAStatus()));
    if (!self || self->isDisposed() || !reply.success())
        co_return;
    m_twoFactor = SecurityValues::twoFactorEnabled(reply.map()).value_or(false);
    Q_EMIT changed();
}

// Returns the first problem found as a message, or an empty string when the transfer may go out.
// errorKind may be null; it becomes true just for a malformed account, which sendToken() then
// shows as an error instead of a hint.
QString SendDropupModel::check(const QString &toAccount, const QString &amount, const QString &code,
                               const QString &password, bool *errorKind) const
{
    if (errorKind)
        *errorKind = false;
    const WalletAsset *asset = selectedAsset();
    if (!asset)
        return QStringLiteral("Please select a token to send");
    if (m_ownAccount.isEmpty())
        return QStringLiteral("Please select account to send from");
    const QString to = toAccount.trimmed();
    if (to.isEmpty())
        return QStringLiteral("Please enter account to send to");
    if (!WalletValues::isLedgerId(to)) {
        if (errorKind)
            *errorKind = true;
        return QStringLiteral("Invalid To Account format. Please use the format 0.0.1234");
    }
    if (!asset->isCollectible()) {
        QString cleaned = amount.trimmed();
        cleaned.remove(QLatin1Char(','));
        if (cleaned.isEmpty())
            return QStringLiteral("Please enter amount to send");
        // The platform judges the rest: the amount travels as typed.
        static const QRegularExpression decimal(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
        static const QRegularExpression nonZero(QStringLiteral("[1-9]"));
        // The pattern alone would also take "." and "0.00", so a digit from 1 to 9 is asked for as
        // well. "1,000.5" passes as "1000.5", while "-5" and "1.2.3" do not.
        if (!decimal.match(cleaned).hasMatch() || !cleaned.contains(nonZero))
            return QStringLiteral("Amount cannot be 0");
    } else if (m_serial.isEmpty()) {
        return QStringLiteral("Please select collectible serial number");
    }
    if (m_twoFactor && code.trimmed().isEmpty())
        return QStringLiteral("Please enter email code");
    if (password.isEmpty())
        return QStringLiteral("Please enter your password");
    return {};
}

QCoro::QmlTask SendDropupModel::send(const QString &toAccount, const QString &amount, const QString &memo,
                                     const QString &code, const QString &password)
{
    return sendToken(toAccount, amount, memo, code, password);
}

QCoro::Task<void> SendDropupModel::sendToken(QString toAccount, QString amount, QString memo, QString code,
                                             QString password)
{
    // A press while a transfer is waiting for its reply does nothing; otherwise the same transfer
    // could go out twice.
    if (m_sending)
        co_return;
    HapticFeedback::instance().lightImpact();
    bool errorKind = false;
    const QString failure = check(toAccount, amount, code, password, &errorKind);
    if (!failure.isEmpty()) {
        if (!shown())
            co_return;
        if (errorKind)
            errorToast(failure, 3000);
        else
            infoToast(QStringLiteral("Error"), failure, 3000);
        co_return;
    }
    // check() has passed, so a token is selected and the pointer is not null. The copy no longer
    // depends on m_assets.
    const WalletAsset asset = *selectedAsset();
    ApiMap fields;
    fields.set(QStringLiteral("token_id"), ApiValue(asset.tokenId));
    fields.set(QStringLiteral("to_account"), ApiValue(toAccount.trimmed()));
    fields.set(QStringLiteral("password"), ApiValue(password));
    const QString note = memo.trimmed();
    fields.set(QStringLiteral("memo"), ApiValue(note.isEmpty() ? QStringLiteral("Transfer from Ondrix") : note));
    if (asset.isCollectible()) {
        fields.set(QStringLiteral("serial_number"), ApiValue(m_serial));
    } else {
        // Cleaned as in check(), so the text that was tested is the text that is sent. It stays
        // text, so no digits are lost to a number type.
        QString cleaned = amount.trimmed();
        cleaned.remove(QLatin1Char(','));
        fields.set(QStringLiteral("amount"), ApiValue(cleaned));
    }
    if (m_twoFactor)
        fields.set(QStringLiteral("twofa"), ApiValue(code.trimmed()));

    QPointer<SendDropupModel> self(this);
    m_sending = true;
    m_resultUnknown = false;
    Q_EMIT changed();
    // A reply that takes too long leaves the outcome open: say so, and never
    // send again by itself.
    auto settled = std::make_shared<bool>(false);
    // settled is shared by the timer and this coroutine and tells each whether the other came
    // first. With the model as its context the timer does not fire once the model is destroyed.
    QTimer::singleShot(UiTiming::ms(g_sendReplyTimeoutMs), this, [this, settled] {
        if (*settled)
            return;
        *settled = true;
        m_sending = false;
        m_resultUnknown = true;
        Q_EMIT changed();
        if (shown())
            errorToast(unknownResultMessage(), 8000);
    });
    const ApiReply reply(co_await APIService::postRequest(WalletEndpoints::sendToken(), true, fields));
    // Comes before the check of self, because a transfer that went through, or may have, changes
    // the balance even when the sheet is gone.
    if (reply.success() || reply.isUnknownError())
        GlobalAPIActions::getPLIMBalance();
    if (!self)
        co_return;
    // A reply landing after the notice still tells its own outcome; one
    // without an answer leaves the notice as it is.
    const bool late = *settled;
    *settled = true;
    m_sending = false;
    if (late && reply.isUnknownError())
        co_return;
    if (reply.success()) {
        m_resultUnknown = false;
        Q_EMIT changed();
        // Started before the check of shown(), so the wallet is also read when the sheet was
        // closed during the wait.
        WalletReads::readWallet();
        if (shown()) {
            successToast(reply.message(), 3000);
            closeSheet(this);
        }
        co_return;
    }
    // No reply at all (connection lost, cut short): the transfer may have happened.
    m_resultUnknown = reply.isUnknownError();
    Q_EMIT changed();
    if (!shown())
        co_return;
    // A lost answer gets the same notice as the timeout, since in both cases the outcome is open;
    // a refused transfer shows the reply's own error.
    if (m_resultUnknown)
        errorToast(unknownResultMessage(), 8000);
    else
        reply.showErrorToast(5000);
}
