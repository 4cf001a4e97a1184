/*
 * Backs three identity verification pages: the list of levels, the personal details form and the
 * hand-over to the outside provider. They share the identity data held by UserSession: when it
 * changes the session signals, and the getters read it again instead of keeping copies. The form
 * differs: it is filled from that data at the start and then edited in place. Its button moves
 * through sending a code, verifying it and submitting, and each step validates the form first.
 * Coroutines that wait hold their model through a QPointer and test it before touching it again,
 * because the page may close meanwhile.
 */
#include "pages/settings/kyc_models.h"

#include "common/models/security_values.h"
#include "common/actions/api/global_api_actions.h"
#include "common/notifiers/user_session.h"
#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/phone_countries.h"
#include "common/utils/phone_numbers.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_links.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"
#include "ff/nav/nav_request.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QPointer>
#include <QUrl>

#include <algorithm>

namespace {

// Compared as exact text, case included, with the country held in the form. The match decides
// which of the two state fields is filled, checked and sent.
const QString kUnitedStates = QStringLiteral("United States");

QJsonObject kycData() { return UserSession::instance().kycData().json; }

// A missing key, a null or a value of another type, such as a number, gives an empty string;
// nothing is converted.
QString text(const QJsonObject &data, const char *key)
{
    const QJsonValue value = data.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// A missing key or a value that is not an array gives an empty list. An entry that is not a string
// stays in the list as an empty text.
QStringList texts(const char *key)
{
    QStringList out;
    for (const QJsonValue &value : kycData().value(QLatin1String(key)).toArray())
        out.append(value.toString());
    return out;
}

void infoError(const QString &message)
{
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"), message, 3000);
}

// The first pair with the key wins; a key that is not there gives an empty string.
QString valueOf(const QList<QPair<QString, QString>> &fields, const QString &key)
{
    for (const auto &field : fields) {
        if (field.first == key)
            return field.second;
    }
    return {};
}

ApiMap bodyOf(const QList<QPair<QString, QString>> &fields)
{
    ApiMap body;
    for (const auto &field : fields)
        body.set(field.first, field.second);
    return body;
}

} // namespace

// ---- the levels list

KycDataScreenModel::KycDataScreenModel(QObject *parent) : SettingsLoadingModel(parent)
{
    // A load made anywhere (another level, the level-2 form) shows here at once.
    connect(&UserSession::instance(), &UserSession::userKYCDataChanged, this, &KycDataScreenModel::changed);
}

// Asks for the loader even when the session already holds data, so opening the page always reads
// again.
void KycDataScreenModel::initState(QObject *) { getKYCData(true); }

bool KYCLevelSelectionScreenContentModel::hasData() const { return UserSession::instance().kycData().loaded; }

QString KYCLevelSelectionScreenContentModel::routeName() { return NavRequest::kycLevelSelection().routeName; }

QString KYCLevelSelectionScreenContentModel::statusText(const QString &status)
{
    if (status == QLatin1String("NOTREQUESTED"))
        return {};
    if (status == QLatin1String("APPROVED"))
        return QStringLiteral("Verified");
    if (status == QLatin1String("REJECTED"))
        return QStringLiteral("Rejected");
    // Every other code ends here, "REQUESTED" and unknown texts alike, so a new code from the
    // server shows as waiting until it gets a case above.
    return QStringLiteral("Awaiting Approval");
}

// Static and fed by its argument alone. For example, level 2 with "REJECTED" gives an identity row
// that reads "Rejected", offers the redo and opens its page; level 3 gives "Verified" with the
// redo but no page to open.
QList<KycLevelRow> KYCLevelSelectionScreenContentModel::rowsFor(const QJsonObject &data)
{
    // Without a level the user counts as not verified; without a status, as
    // not requested.
    const KycStatus kyc = KycStatus::fromJson(data);
    const int level = kyc.level;
    const QString &status = kyc.status;

    KycLevelRow email;
    email.key = QStringLiteral("email");
    email.title = QStringLiteral("Email Verification");
    email.icon = QStringLiteral("ri-mail-line");
    // Fixed rather than read from the data: the e-mail row keeps the defaults for showRedo and
    // opensPage, so it is never a way to another page.
    email.status = QStringLiteral("APPROVED");

    KycLevelRow identity;
    identity.key = QStringLiteral("identity");
    identity.title = QStringLiteral("Identity Verification");
    identity.description = QStringLiteral("Enables additional security for your account");
    identity.icon = QStringLiteral("material-verified-user");
    // Level 3 outranks the status text: the row counts as approved whatever status came with it.
    identity.status = level == 3 ? QStringLiteral("APPROVED") : status;
    // An approved check can be done again as well as a rejected one. While a request is waiting at
    // level 2 or below there is no redo, though the row still opens its page.
    identity.showRedo = level == 3 || (level <= 2 && status == QLatin1String("REJECTED"));
    identity.opensPage = level <= 2;
    // The phone and address form stays behind its own route: no row leads there.
    return {email, identity};
}

QString KycLevelRow::statusText() const { return KYCLevelSelectionScreenContentModel::statusText(status); }

// Splits the codes into the same groups as statusText(), and is empty in the same case. A new code
// must be added to both, or the text and the kind of one row would disagree.
QString KycLevelRow::statusKind() const
{
    if (status == QLatin1String("APPROVED"))
        return QStringLiteral("approved");
    if (status == QLatin1String("REJECTED"))
        return QStringLiteral("rejected");
    if (status != QLatin1String("NOTREQUESTED"))
        return QStringLiteral("pending");
    return {};
}

QList<KycLevelRow> KYCLevelSelectionScreenContentModel::rows() const
{
    // No rows before the first load: rowsFor() on empty data would fall back to its defaults and
    // show the user as not verified.
    return hasData() ? rowsFor(kycData()) : QList<KycLevelRow>();
}

QCoro::QmlTask KycDataScreenModel::reload(bool showLoader) { return getKYCData(showLoader); }

QCoro::QmlTask KycDataScreenModel::pullToRefresh()
{
    HapticFeedback::instance().lightImpact();
    // No loader flag here; the new data reaches the page through the session's signal.
    return getKYCData(false);
}

// Runs up to the first wait within the call itself, so with showLoader the flag is already set
// when the caller gets the task back.
QCoro::Task<void> KycDataScreenModel::getKYCData(bool showLoader)
{
    QPointer<KycDataScreenModel> self(this);
    if (showLoader) {
        m_loading = true;
        Q_EMIT changed();
    }
    co_await GlobalAPIActions::getUserKYCData();
    // Without the loader this call never raised m_loading, so it must not lower it either: another
    // load may still be showing its spinner.
    if (!self || self->isDisposed() || !showLoader)
        co_return;
    m_loading = false;
    Q_EMIT changed();
}

// The pointer and the key are parameters of the lambda, not captures: parameters are copied into
// the coroutine's frame, while captures would go away with the temporary lambda.
QCoro::QmlTask KYCLevelSelectionScreenContentModel::open(const QString &key)
{
    return [](QPointer<KYCLevelSelectionScreenContentModel> self, QString key) -> QCoro::Task<void> {
        if (!self || !self->hasData())
            co_return;
        // The rows are built again from the current data instead of trusting what the page showed,
        // so a level approved since then no longer opens. An unknown key does nothing.
        const QList<KycLevelRow> rows = rowsFor(kycData());
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const KycLevelRow &r) { return r.key == key; });
        if (row == rows.end() || !row->opensPage)
            co_return;
        HapticFeedback::instance().lightImpact();
        if (key == QLatin1String("identity"))
            NavRequest::kycLevel3().push();
    }(this, key);
}

// Skips the opensPage test of open() on purpose of the row's rules: at level 3 the row itself does
// not open, and this is the way back to the check.
void KYCLevelSelectionScreenContentModel::redo()
{
    HapticFeedback::instance().lightImpact();
    NavRequest::kycLevel3().push();
}

// ---- level 2

const QString KYCLevel2ScreenModel::kRefreshResult = QStringLiteral("refreshKYC");

KYCLevel2ScreenModel::KYCLevel2ScreenModel(QObject *parent) : FFModel(parent)
{
    connect(&UserSession::instance(), &UserSession::userKYCDataChanged, this, &KYCLevel2ScreenModel::changed);
    // The default way to close; setClose() replaces it. Without a current router it does nothing.
    m_close = [](const QString &result) {
        if (AppRouter *router = AppRouter::current())
            router->popWithResult(result);
    };
}

void KYCLevel2ScreenModel::initState(QObject *)
{
    if (hasData()) {
        prefill();
        return;
    }
    // Reached by name with nothing read yet: read the data, then fill the form.
    [](QPointer<KYCLevel2ScreenModel> self) -> QCoro::Task<void> {
        // Nobody awaits this task, so the page can be closed before the data arrives. A load that
        // brought no data leaves the form as it is.
        co_await GlobalAPIActions::getUserKYCData();
        if (self && !self->isDisposed() && self->hasData())
            self->prefill();
    }(this);
}

bool KYCLevel2ScreenModel::hasData() const { return UserSession::instance().kycData().loaded; }

QStringList KYCLevel2ScreenModel::nationalities() const { return texts("nationalities"); }
QStringList KYCLevel2ScreenModel::countries() const { return texts("countries"); }
QStringList KYCLevel2ScreenModel::states() const { return texts("states"); }

QString KYCLevel2ScreenModel::dateOfBirthText() const
{
    if (!m_form.dateOfBirth.isValid())
        return QStringLiteral("Date of birth");
    // The locale is fixed, so month names stay English whatever the system's language.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(m_form.dateOfBirth, QStringLiteral("MMM d, yyyy"));
}

QString KYCLevel2ScreenModel::routeName() { return NavRequest::kycLevel2().routeName; }

QString KYCLevel2ScreenModel::lastBirthDate() const { return QDate::currentDate().toString(Qt::ISODate); }

bool KYCLevel2ScreenModel::setDateOfBirth(int year, int month, int day)
{
    const QDate picked(year, month, day);
    // Both ends are included. QDate marks a day that does not exist as invalid, so 2023, 2, 29
    // returns false and the earlier date stays.
    if (!picked.isValid() || picked < QDate(1900, 1, 1) || picked > QDate::currentDate())
        return false;
    m_form.dateOfBirth = picked;
    Q_EMIT formChanged();
    return true;
}

QString KYCLevel2ScreenModel::dateOfBirthIso() const
{
    return m_form.dateOfBirth.isValid() ? m_form.dateOfBirth.toString(Qt::ISODate) : QString();
}

bool KYCLevel2ScreenModel::isUnitedStates() const { return m_form.country == kUnitedStates; }

// Built once, on first use. Codes and labels walk PhoneCountries::all() in the same order, so an
// index in one list names the same country in the other; keep any filter or sort identical in
// both.
QStringList KYCLevel2ScreenModel::phoneCountryCodes()
{
    static const QStringList codes = [] {
        QStringList out;
        for (const PhoneCountry &country : PhoneCountries::all())
            out.append(country.code);
        return out;
    }();
    return codes;
}

namespace {

// The country's flag: its two-letter code as the two regional indicator
// symbols that fonts draw as the flag.
QString flagOf(const QString &code)
{
    QString flag;
    for (const QChar c : code.toUpper()) {
        // One character outside A to Z gives up the whole flag and returns the code as it came, so
        // no half flag is drawn.
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return code;
        // The symbols follow the alphabet from 0x1F1E6 for A. For "US", U is 20 further on,
        // 0x1F1FA, and S is 18 further on, 0x1F1F8. Such code points do not fit in one QChar,
        // hence fromUcs4().
        const char32_t symbol = 0x1F1E6 + (c.unicode() - 'A');
        flag += QString::fromUcs4(&symbol, 1);
    }
    return flag;
}

} // namespace

QStringList KYCLevel2ScreenModel::phoneCountryLabels()
{
    static const QStringList labels = [] {
        QStringList out;
        for (const PhoneCountry &country : PhoneCountries::all())
            out.append(flagOf(country.code) + QStringLiteral("  +") + country.dialCode + QStringLiteral("  ") + country.name);
        return out;
    }();
    return labels;
}

// Tests the same flags as press(), so the label names the step a tap will run. Change the two
// together.
QString KYCLevel2ScreenModel::buttonText() const
{
    if (!m_otpSent)
        return QStringLiteral("Get phone verification code");
    return m_otpVerified ? QStringLiteral("Submit Data") : QStringLiteral("Verify Code");
}

// Builds a new form and replaces the held one as a whole, so fields without data become empty and
// anything typed earlier is dropped.
void KYCLevel2ScreenModel::prefill()
{
    const QJsonObject d = kycData();
    KycLevel2Form form;
    form.firstName = text(d, "kyc_first_name");
    form.middleName = text(d, "kyc_middle_name");
    form.lastName = text(d, "kyc_last_name");
    form.city = text(d, "kyc_city");
    form.address = text(d, "kyc_address");
    form.postalCode = text(d, "kyc_postal_code");
    form.nationality = text(d, "kyc_nationality");
    form.country = text(d, "kyc_country");
    // The data has one state value for both cases. It goes to the field that validate() will read
    // for this country; the other stays empty.
    if (form.country == kUnitedStates)
        form.usState = text(d, "kyc_state");
    else
        form.stateRegion = text(d, "kyc_state");
    // "1994-03-12" gives 1994, 3 and 12. An empty text splits into one part and leaves the date
    // unset; a part that is not a number becomes 0, which makes an invalid date and counts as
    // unset too.
    const QStringList dob = text(d, "kyc_dob").split(QLatin1Char('-'));
    if (dob.size() == 3)
        form.dateOfBirth = QDate(dob.at(0).toInt(), dob.at(1).toInt(), dob.at(2).toInt());
    const QString phone = text(d, "kyc_phone");
    if (!phone.isEmpty()) {
        if (const std::optional<PhoneNumberSplit> split = PhoneNumbers::split(phone)) {
            form.phoneCountry = split->countryCode;
            form.phone = split->nationalPart;
        } else {
            // A number that cannot be split is shown whole, and phoneCountry keeps its default of
            // "US".
            form.phone = phone;
        }
    }
    setForm(form);
}

KycLevel2FormFields KycLevel2FormFields::of(const KycLevel2Form &form, const QString &code)
{
    KycLevel2FormFields f;
    f.firstName = form.firstName;
    f.middleName = form.middleName;
    f.lastName = form.lastName;
    f.dateOfBirth = form.dateOfBirth.isValid() ? form.dateOfBirth.toString(Qt::ISODate) : QString();
    f.nationality = form.nationality;
    f.country = form.country;
    f.usState = form.usState;
    f.stateRegion = form.stateRegion;
    f.city = form.city;
    f.address = form.address;
    f.postalCode = form.postalCode;
    f.phone = form.phone;
    f.phoneCountry = form.phoneCountry;
    f.code = code;
    f.isUnitedStates = form.country == kUnitedStates;
    return f;
}

// Leaves the code flags alone, unlike setField(). A number changed this way is caught in
// submitKYCData(), which compares it with m_numberWithCode.
void KYCLevel2ScreenModel::setForm(const KycLevel2Form &form)
{
    m_form = form;
    Q_EMIT formChanged();
}

// Keeps the value as typed, since trimming is left to validate(). An unknown name changes nothing
// and signals nothing; a date that is not in ISO form clears the held date. Changing the country
// keeps both state fields, because validate() picks the one that applies.
void KYCLevel2ScreenModel::setField(const QString &name, const QVariant &value)
{
    const QString v = value.toString();
    KycLevel2Form &f = m_form;
    if (name == QLatin1String("firstName")) f.firstName = v;
    else if (name == QLatin1String("middleName")) f.middleName = v;
    else if (name == QLatin1String("lastName")) f.lastName = v;
    else if (name == QLatin1String("dateOfBirth")) f.dateOfBirth = QDate::fromString(v, Qt::ISODate);
    else if (name == QLatin1String("nationality")) f.nationality = v;
    else if (name == QLatin1String("country")) f.country = v;
    else if (name == QLatin1String("usState")) f.usState = v;
    else if (name == QLatin1String("stateRegion")) f.stateRegion = v;
    else if (name == QLatin1String("city")) f.city = v;
    else if (name == QLatin1String("address")) f.address = v;
    else if (name == QLatin1String("postalCode")) f.postalCode = v;
    else if (name == QLatin1String("phone")) f.phone = v;
    else if (name == QLatin1String("phoneCountry")) f.phoneCountry = v.toUpper();
    else if (name == QLatin1String("code")) m_code = v;
    else return;
    if ((name == QLatin1String("phone") || name == QLatin1String("phoneCountry")) && m_otpSent) {
        // A code proves one number: another number needs a code of its own.
        if (PhoneNumbers::toE164(f.phone, f.phoneCountry).value_or(QString()) != m_numberWithCode) {
            m_otpSent = false;
            m_otpVerified = false;
            Q_EMIT changed();
        }
    }
    Q_EMIT formChanged();
}

// Works on its argument alone and shows nothing, so a form can be tested without a model. On
// failure fields stays empty; an empty error means success.
KYCLevel2ScreenModel::Checked KYCLevel2ScreenModel::validate(const KycLevel2Form &form)
{
    Checked out;
    const bool us = form.country == kUnitedStates;
    // Picks the field by country, so a value left in the other one is neither checked nor sent.
    const QString state = us ? form.usState.trimmed() : form.stateRegion.trimmed();
    struct Rule {
        bool fails;
        const char *message;
    };
    // Worked out ahead of the table because it is used twice: as the last rule, and as the number
    // sent. That rule is what makes the dereference further down valid.
    const std::optional<QString> e164 = PhoneNumbers::toE164(form.phone.trimmed(), form.phoneCountry);
    const Rule rules[] = {
        {form.firstName.trimmed().isEmpty(), "Please enter your first name"},
        {form.middleName.trimmed().isEmpty(), "Please enter your middle name"},
        {form.lastName.trimmed().isEmpty(), "Please enter your last name"},
        {!form.dateOfBirth.isValid(), "Please enter your date of birth"},
        {form.nationality.isEmpty(), "Please select your nationality"},
        {form.country.isEmpty(), "Please select your country of residence"},
        {state.isEmpty(), "Please enter your state/region"},
        {form.city.trimmed().isEmpty(), "Please enter your city"},
        {form.address.trimmed().isEmpty(), "Please enter your address"},
        {form.postalCode.trimmed().isEmpty(), "Please enter your postal/zip code"},
        {!e164, "Please enter a valid mobile number"},
    };
    // The order of the table is the order in which the user meets the messages, one at a time.
    for (const Rule &rule : rules) {
        if (rule.fails) {
            out.error = QString::fromLatin1(rule.message);
            return out;
        }
    }
    out.fields = {{"kyc_first_name", form.firstName.trimmed()},
                  {"kyc_middle_name", form.middleName.trimmed()},
                  {"kyc_last_name", form.lastName.trimmed()},
                  {"kyc_dob", form.dateOfBirth.toString(QStringLiteral("yyyy-MM-dd"))},
                  {"kyc_city", form.city.trimmed()},
                  {"kyc_state", state},
                  {"kyc_address", form.address.trimmed()},
                  {"kyc_phone", *e164},
                  {"kyc_country", form.country},
                  {"kyc_nationality", form.nationality},
                  {"kyc_postal_code", form.postalCode.trimmed()}};
    return out;
}

// The gate before each request. A failing form also loses its code state: if the city is emptied
// after the code was accepted, the next press shows the message and the button goes back to asking
// for a new code.
std::optional<QList<QPair<QString, QString>>> KYCLevel2ScreenModel::checked()
{
    const Checked result = validate(m_form);
    if (result.error.isEmpty())
        return result.fields;
    infoError(result.error);
    m_otpSent = false;
    m_otpVerified = false;
    Q_EMIT changed();
    return std::nullopt;
}

// Reads the number from the validated fields, not from the form, so it has the same E.164 form as
// m_numberWithCode and the two can be compared as texts.
QString KYCLevel2ScreenModel::phoneSent(const QList<QPair<QString, QString>> &fields) const
{
    return valueOf(fields, QStringLiteral("kyc_phone"));
}

QCoro::QmlTask KYCLevel2ScreenModel::press()
{
    HapticFeedback::instance().lightImpact();
    // The sent flag comes first: a verified flag means nothing without it.
    if (!m_otpSent)
        return sendOTP();
    if (m_otpVerified)
        return submitKYCData();
    return verifyOTP();
}

QCoro::QmlTask KYCLevel2ScreenModel::resendCode() { return sendOTP(); }

QCoro::Task<void> KYCLevel2ScreenModel::sendOTP()
{
    // One flag serves sending, verifying and submitting, so none of them can overlap another.
    if (m_busy)
        co_return;
    const auto fields = checked();
    if (!fields)
        co_return;
    QPointer<KYCLevel2ScreenModel> self(this);
    // Taken before the wait, because the user can go on typing while the request runs. The code
    // belongs to this number, not to what the form holds when the reply comes.
    const QString number = phoneSent(*fields);
    m_busy = true;
    Q_EMIT changed();
    ApiMap body{{QStringLiteral("phone_number"), number}};
    const ApiReply reply(co_await APIService::postRequest(KYCEndpoints::sendOTPToPhoneNumber(), true, body));
    if (!self || self->isDisposed())
        co_return;
    m_busy = false;
    if (reply.success()) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(),
                                              3000);
        // A new code cancels an earlier verification. When sending fails the flags stay as they
        // were, so after a failed resend the previous code can still be entered.
        m_otpSent = true;
        m_otpVerified = false;
        m_numberWithCode = number;
    } else {
        reply.showErrorToast(5000);
    }
    Q_EMIT changed();
}

QCoro::Task<void> KYCLevel2ScreenModel::verifyOTP()
{
    if (m_busy)
        co_return;
    const auto fields = checked();
    if (!fields)
        co_return;
    const QString code = m_code.trimmed();
    // Tested before m_busy is set, so leaving here needs no clean-up.
    if (code.isEmpty()) {
        infoError(QStringLiteral("Please enter verification code"));
        co_return;
    }
    QPointer<KYCLevel2ScreenModel> self(this);
    m_busy = true;
    Q_EMIT changed();
    ApiMap body{{QStringLiteral("phone_number"), phoneSent(*fields)}, {QStringLiteral("code"), code}};
    const ApiReply reply(co_await APIService::postRequest(KYCEndpoints::verifyOTP(), true, body));
    if (!self || self->isDisposed())
        co_return;
    // Must be cleared before submitKYCData() is called below, which returns at once while it is
    // set.
    m_busy = false;
    if (!reply.success()) {
        reply.showErrorToast(5000);
        Q_EMIT changed();
        co_return;
    }
    // Stays set when the submit that follows is refused by the server. The button then reads
    // "Submit Data", and another press sends the data again without a new code.
    m_otpVerified = true;
    Q_EMIT changed();
    co_await submitKYCData();
}

QCoro::Task<void> KYCLevel2ScreenModel::submitKYCData()
{
    if (m_busy)
        co_return;
    const auto fields = checked();
    if (!fields)
        co_return;
    // Catches a number edited while its code was still being sent: m_otpSent was false then, so
    // setField() did not compare. The flags are dropped, and the next press sends a code to the
    // new number.
    if (phoneSent(*fields) != m_numberWithCode) {
        m_otpSent = false;
        m_otpVerified = false;
        Q_EMIT changed();
        infoError(QStringLiteral("Please verify your new mobile number"));
        co_return;
    }
    QPointer<KYCLevel2ScreenModel> self(this);
    m_busy = true;
    Q_EMIT changed();
    const ApiMap body = bodyOf(*fields);
    const ApiReply reply(co_await APIService::postRequest(KYCEndpoints::kyc(), true, body));
    if (!self || self->isDisposed())
        co_return;
    m_busy = false;
    Q_EMIT changed();
    if (!reply.success()) {
        reply.showErrorToast(5000);
        co_return;
    }
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(), 3000);
    // Comes last, since closing can take the page away. The test lets setClose() be given an empty
    // function.
    if (m_close)
        m_close(kRefreshResult);
}

// ---- level 3

KYCLevel3ScreenModel::KYCLevel3ScreenModel(QObject *parent) : KycDataScreenModel(parent)
{
    // Default opener, which setOpen() can replace. start() calls it without a test, so the
    // replacement must hold a function. The title travels in the launch options.
    m_open = [](QObject *context, QString url, QString title) {
        Utils::LaunchOptions options;
        options.title = title;
        return Utils::launchUrlOnExternalApplication(context, url, options);
    };
}

// Matches this one code only; after a rejection, for instance, a new check can be started.
bool KYCLevel3ScreenModel::requested() const
{
    return UserSession::instance().kycData().status == QLatin1String("REQUESTED");
}

void KYCLevel3ScreenModel::setConsent(bool on)
{
    // No signal when nothing changed, so writing the same value back from the page causes no
    // further updates.
    if (on == m_consent)
        return;
    m_consent = on;
    Q_EMIT changed();
}

// Encoding keeps the token one query value: "a+b=" becomes "a%2Bb%3D", where a bare plus sign
// could be read as a space.
QString KYCLevel3ScreenModel::verificationUrl(const QString &token)
{
    return KYCEndpoints::desktopAppSumsubVerificationPage() + QStringLiteral("?access_token=")
           + QString::fromLatin1(QUrl::toPercentEncoding(token));
}

QString KYCLevel3ScreenModel::routeName() { return NavRequest::kycLevel3().routeName; }

QString KYCLevel3ScreenModel::providerUrl()
{
    // An unset variable and an empty one both fall back to the default.
    const QString configured = qEnvironmentVariable("ONDRIX_KYC_PROVIDER_URL");
    return configured.isEmpty() ? QStringLiteral("https://sumsub.com") : configured;
}

QCoro::QmlTask KYCLevel3ScreenModel::openLink(const QString &url, QObject *context)
{
    return [](QString url, QPointer<QObject> context) -> QCoro::Task<void> {
        const QUrl parsed(url);
        // QUrl lowers the case of the scheme, so "HTTPS" passes as well. A text without a scheme,
        // or with another such as "mailto", stops here.
        if (parsed.scheme() != QLatin1String("https") && parsed.scheme() != QLatin1String("http"))
            co_return;
        const Utils::LaunchOptions options;
        co_await Utils::launchUrlOnExternalApplication(context.data(), url, options);
    }(url, context);
}

QCoro::QmlTask KYCLevel3ScreenModel::startVerification(QObject *context) { return start(context); }

QCoro::Task<void> KYCLevel3ScreenModel::start(QObject *context)
{
    HapticFeedback::instance().lightImpact();
    // A waiting request is reported before the consent is looked at, so the user is not asked to
    // tick a box that would lead nowhere.
    if (requested()) {
        SnackBarHelper::showTemplatedSnackbar(
            SnackBarType::typeInfo(), QStringLiteral("Notification"),
            QStringLiteral("Your identity verification request is being processed. You will be notified via email on the outcome"),
            5000);
        co_return;
    }
    if (!m_consent) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Oops"),
                                              QStringLiteral("Please tick the checkbox to proceed"), 5000);
        co_return;
    }
    // Ignores further taps while a token is being fetched, so one run asks for one token.
    if (m_opening)
        co_return;
    QPointer<KYCLevel3ScreenModel> self(this);
    // The context can be destroyed during the request; this pointer then turns null instead of
    // dangling.
    QPointer<QObject> opener(context);
    m_opening = true;
    Q_EMIT changed();
    const ApiReply reply(co_await APIService::getRequest(KYCEndpoints::getSumSubAccessToken()));
    if (!self || self->isDisposed())
        co_return;
    // Covers the token request alone: it is cleared on failure too, and before the page opens, so
    // the button works again while the window is up.
    m_opening = false;
    Q_EMIT changed();
    if (!reply.isMap() || !reply.map().contains(QLatin1String("accessToken"))) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                              QStringLiteral("Error initializing. Please try again later"), 5000);
        co_return;
    }
    const std::optional<QString> token = SecurityValues::kycAccessToken(reply.map());
    // The key can be there and still give no usable token; the page is not opened then.
    if (!token || token->isEmpty())
        co_return;
    // The window is titled, so neither its title nor a failure shows the token.
    const QString url = verificationUrl(*token);
    const QString title = QStringLiteral("Identity Verification");
    co_await m_open(opener.data(), url, title);
}
