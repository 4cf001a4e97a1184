/*
 * Carries a user from a login or registration form to a stored session and the home screen. A
 * login reply leads to the two-factor screen, the email verification screen or straight to storing
 * the session. Registration collects its answers in one ApiMap that is copied from screen to
 * screen through RegistrationDrafts, gains keys on the way and is posted by registerUser at the
 * end. Handlers are coroutines that take their arguments by value, and hold the screen as a
 * QPointer because it may be destroyed while a request is pending.
 */
#include "common/actions/onboarding/onboarding_actions.h"

#include "common/actions/onboarding/onboarding_support.h"
#include "common/actions/onboarding/registration_draft.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/firebase/firebase_utils.h"
#include "common/player/player_actions.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/services/secure_storage_service.h"
#include "common/utils/email_validator.h"
#include "common/utils/session_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"

using namespace OnboardingSupport;
using Step = NavRequest::RegistrationStep;

namespace OnboardingActions {

namespace {

// These four keys are read by both replyHasSession and storeSession. The check and the later reads
// must use the same keys, since storeSession reads without testing again.
const QString kProfileId = QStringLiteral("profile_id");
const QString kProfileKeyword = QStringLiteral("profile_keyword");
const QString kAccessToken = QStringLiteral("access_token");
const QString kRefreshToken = QStringLiteral("refresh_token");

// Only the JSON boolean true counts: a missing key, the number 1 or the text "true" all give
// false, so an absent flag means the ordinary path.
bool isTrue(const QJsonObject &reply, const QString &key) { return reply.value(key) == QJsonValue(true); }

// None for a missing key, an empty string and also for a value of another JSON type, such as a
// number.
std::optional<QString> nonEmptyText(const QJsonObject &reply, const QString &key)
{
    const QJsonValue v = reply.value(key);
    if (!v.isString() || v.toString().isEmpty())
        return std::nullopt;
    return v.toString();
}

// One rule of a form: refused when `refused`; an invalid value (rather than
// a missing one) toasts as an error.
struct FormRule {
    // Already evaluated when the list is built, so the conditions of later rules run even if an
    // earlier one refuses. A condition must therefore not rely on an earlier rule having passed.
    bool refused;
    const char *message;
    bool invalid = false;
};

// Toasts the first refused rule ("Error", 3000 ms); true when none refuses.
bool formPasses(std::initializer_list<FormRule> rules)
{
    // List order is priority, and one toast is shown per attempt. Put the "missing" rule of a
    // field before its "invalid" rule, or an empty field may be reported as a malformed one.
    for (const FormRule &rule : rules) {
        if (!rule.refused)
            continue;
        SnackBarHelper::showTemplatedSnackbar(rule.invalid ? SnackBarType::typeError() : SnackBarType::typeInfo(),
                                              QStringLiteral("Error"), QString::fromUtf8(rule.message), 3000);
        return false;
    }
    return true;
}

// Navigation for a screen that may be gone by the time its reply arrives.
void go(const QPointer<QObject> &context, const NavRequest &request)
{
    // A QPointer turns null when its object is destroyed, so a late reply then navigates nowhere
    // and shows nothing. The same holds for push and replace below.
    if (context)
        request.go();
}

void push(const QPointer<QObject> &context, const NavRequest &request)
{
    if (context)
        request.push();
}

void replace(const QPointer<QObject> &context, const NavRequest &request)
{
    if (context)
        request.replace();
}

// Shared by the genre and instrument screens.
QCoro::Task<void> validateTagSelection(QPointer<QObject> context, QStringList selectedNames, bool suggestionsEmpty,
                                       ApiMap answers, QString key, QString emptyMessage, bool isGenre)
{
    HapticFeedback::instance().lightImpact();
    // An empty selection is refused only if there were suggestions to choose from. With none
    // offered the user could not pick, so the flow goes on and the key is set to an empty text.
    if (selectedNames.isEmpty() && !suggestionsEmpty) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"), emptyMessage, 3000);
        co_return;
    }
    // The names travel as one text: "Rock" and "Jazz" become "Rock, Jazz".
    answers.set(key, selectedNames.join(QStringLiteral(", ")));
    // The flag was put into the answers by validateAccountTypeSelection and is still there on the
    // instrument screen. Without the isGenre test that screen would open itself again instead of
    // registering.
    if (isGenre && answers.value(QStringLiteral("proceedToInstrumentSelection")) == ApiValue(true)) {
        proceedToNextRegistrationScreen(context, Step::Instrument, answers);
        co_return;
    }
    co_await registerUser(context, answers);
}

} // namespace

// A reply counts as a session only when the profile id has a scalar text and the other three
// values are non-empty strings. One missing value fails the whole reply.
bool replyHasSession(const QJsonObject &reply)
{
    return scalarText(reply.value(kProfileId)).has_value() && nonEmptyText(reply, kProfileKeyword)
        && nonEmptyText(reply, kAccessToken) && nonEmptyText(reply, kRefreshToken);
}

// Writes the profile id, keyword and tokens of a complete reply. False means the reply was
// incomplete and nothing was written, so a partial reply never replaces part of a stored session.
QCoro::Task<bool> storeSession(QJsonObject reply, SessionWriteOrder order)
{
    if (!replyHasSession(reply))
        co_return false;
    // The dereference relies on replyHasSession having found a value for this key just above.
    const QString profileId = *scalarText(reply.value(kProfileId));
    const QString keyword = reply.value(kProfileKeyword).toString();
    const QString access = reply.value(kAccessToken).toString();
    const QString refresh = reply.value(kRefreshToken).toString();
    // Each write is awaited before the next starts, so the chosen order is the real one. Login
    // passes ProfileFirst, registration TokensFirst.
    if (order == SessionWriteOrder::ProfileFirst) {
        co_await SecureStorageService::writeData(QStringLiteral("userProfileId"), profileId);
        co_await SecureStorageService::writeData(QStringLiteral("userProfileKeyword"), keyword);
        co_await APIService::storeJWTTokens(access, refresh);
    } else {
        co_await APIService::storeJWTTokens(access, refresh);
        co_await SecureStorageService::writeData(QStringLiteral("userProfileId"), profileId);
        co_await SecureStorageService::writeData(QStringLiteral("userProfileKeyword"), keyword);
    }
    // Listens this profile played offline before are sent now that it is signed in.
    FirebaseUtils::runDetached(PlayerActions::uploadOfflineListenRecordsToAPI(), "offline listen upload");
    co_return true;
}

// Checks the form, posts the credentials and follows the reply. A granted reply may still demand a
// further step, so its flags are read before anything is stored.
QCoro::Task<void> verifyLoginDetails(QPointer<QObject> context, QString email, QString password)
{
    HapticFeedback::instance().lightImpact();
    const QString trimmedEmail = email.trimmed();
    if (!formPasses({
            {trimmedEmail.isEmpty(), "Please enter your email"},
            {!EmailValidator::validate(email), "Invalid email", true},
            {password.isEmpty(), "Please enter your password"},
        }))
        co_return;

    ApiMap body;
    body.set(QStringLiteral("email"), trimmedEmail);
    body.set(QStringLiteral("password"), password);
    const ApiReply reply(co_await APIService::postRequest(AuthEndpoints::login(), false, body));
    if (!reply.success()) {
        reply.showErrorToast(3000);
        co_return;
    }
    const QJsonObject granted = reply.map();
    // Tested before email verification: a reply with both flags set opens the two-factor screen.
    // Either flag ends the login here without a stored session.
    if (isTrue(granted, QStringLiteral("two_factor_required"))) {
        push(context, NavRequest::twoFactorCode());
        co_return;
    }
    if (isTrue(granted, QStringLiteral("email_verification_required"))) {
        push(context, NavRequest::emailVerification(trimmedEmail));
        co_return;
    }
    co_await saveUserLoginResponseDetailsAndNavigateToHomeScreen(context, granted, 3000);
}

// Shared end of the password login and the two-factor login. The session is stored even if the
// screen is gone by then; only the navigation depends on it.
QCoro::Task<void> saveUserLoginResponseDetailsAndNavigateToHomeScreen(QPointer<QObject> context, QJsonObject reply,
                                                                      int errorToastMs)
{
    const bool stored = co_await storeSession(reply, SessionWriteOrder::ProfileFirst);
    // An incomplete reply stops here, before the login is logged or any screen changes.
    if (!stored) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                              Utils::getDefaultDioExceptionErrorMessage(), errorToastMs);
        co_return;
    }
    FirebaseAnalyticsUtils::instance().logLogin(QStringLiteral("email"));
    // The session is already stored at this point, so the change-password screen opens for a
    // signed-in user, in place of home.
    if (isTrue(reply, QStringLiteral("change_password_required"))) {
        go(context, NavRequest::changePassword());
        co_return;
    }
    go(context, NavRequest::home());
}

// Trades the two-factor code for a session. The body holds the code alone, and a successful reply
// must carry the full session, since it goes straight to the storing step.
QCoro::Task<void> verify2FACodeForLogin(QPointer<QObject> context, QString code)
{
    HapticFeedback::instance().lightImpact();
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"),
                                              QStringLiteral("Please enter two factor authentication code"), 3000);
        co_return;
    }
    ApiMap body;
    body.set(QStringLiteral("token"), trimmed);
    const ApiReply reply(co_await APIService::postRequest(AuthEndpoints::verify2FA(), false, body));
    if (reply.success()) {
        co_await saveUserLoginResponseDetailsAndNavigateToHomeScreen(context, reply.map(), 3000);
        co_return;
    }
    reply.showErrorToast(3000);
}

// Confirms the emailed code. Success stores no session: the sign-in screen replaces this one and
// the user logs in from there.
QCoro::Task<void> verifyEmailVerificationCode(QPointer<QObject> context, QString email, QString code)
{
    HapticFeedback::instance().lightImpact();
    const QString trimmedCode = code.trimmed();
    if (trimmedCode.isEmpty()) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"),
                                              QStringLiteral("Please enter the verification code"), 3000);
        co_return;
    }
    ApiMap body;
    body.set(QStringLiteral("email"), email.trimmed());
    body.set(QStringLiteral("code"), trimmedCode);
    const ApiReply reply(co_await APIService::postRequest(AuthEndpoints::verifyEmailCode(), false, body));
    if (reply.success()) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(),
                                              5000);
        replace(context, NavRequest::signIn());
        co_return;
    }
    reply.showErrorToast(5000);
}

// Takes no screen because it never navigates; both outcomes are a toast.
QCoro::Task<void> resendEmailVerificationCode(QString email)
{
    HapticFeedback::instance().lightImpact();
    ApiMap body;
    body.set(QStringLiteral("email"), email.trimmed());
    const ApiReply reply(
        co_await APIService::postRequest(AuthEndpoints::resendEmailVerificationCode(), false, body));
    if (reply.success())
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Sent!"), reply.message(),
                                              5000);
    else
        reply.showErrorToast(5000);
}

QCoro::Task<void> validateRegistrationDetails(QPointer<QObject> context, QString name, QString city, QString email,
                                              QString password, QString confirmPassword, QString code,
                                              QString referralCode, bool termsAccepted)
{
    HapticFeedback::instance().lightImpact();
    // Order matters for the password rules: an empty password is also shorter than 8, and an empty
    // confirmation also differs from the password. Password "abcdefg" (7) gets the length message,
    // "abcdefgh" (8) passes on to the confirmation. Passwords are compared untrimmed, so spaces
    // count.
    if (!formPasses({
            {name.trimmed().isEmpty(), "Please enter your name"},
            {email.trimmed().isEmpty(), "Please enter your email"},
            {!EmailValidator::validate(email), "Invalid email", true},
            {password.isEmpty(), "Please enter your password"},
            {password.size() < 8, "Password should be at least 8 characters"},
            {confirmPassword.isEmpty(), "Please confirm your password"},
            {password != confirmPassword, "Passwords do not match"},
            {code.trimmed().isEmpty(), "Please enter email verification code"},
            {!termsAccepted, "Please accept the terms of use and privacy policy"},
        }))
        co_return;

    // The start of the answers that the later screens extend. The same map is posted for
    // validation and then handed on, so registerUser sends the values that were validated here.
    ApiMap answers;
    answers.set(QStringLiteral("name"), name.trimmed());
    answers.set(QStringLiteral("email"), email.trimmed());
    answers.set(QStringLiteral("password"), password);
    answers.set(QStringLiteral("city"), city);
    answers.set(QStringLiteral("code"), code.trimmed());
    // Optional: the key is left out entirely when the field is blank, rather than sent empty.
    if (!referralCode.trimmed().isEmpty())
        answers.set(QStringLiteral("referral_code"), referralCode.trimmed());

    const ApiReply reply(
        co_await APIService::postRequest(AuthEndpoints::validateRegistrationData(), false, answers));
    if (reply.success()) {
        proceedToNextRegistrationScreen(context, Step::AccountType, answers);
        co_return;
    }
    reply.showErrorToast(5000);
}

// Puts the answers into RegistrationDrafts and pushes the next step with what that returns. Not a
// coroutine, so the reference to the answers is used only while the caller still holds them.
void proceedToNextRegistrationScreen(QPointer<QObject> context, NavRequest::RegistrationStep step, const ApiMap &answers)
{
    // Both checks come before the put, so no draft is stored for a step that cannot open.
    if (!context)
        return;
    if (!AppRouter::current())
        return;
    NavRequest::registrationStep(step, RegistrationDrafts::put(answers, context.data())).push();
}

// Records the account type and picks the next screen from the entry's flags. No entry means
// nothing was selected.
QCoro::Task<void> validateAccountTypeSelection(QPointer<QObject> context, std::optional<QJsonObject> entry,
                                               ApiMap answers)
{
    HapticFeedback::instance().lightImpact();
    if (!entry) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"),
                                              QStringLiteral("Please select your account type"), 3000);
        co_return;
    }
    answers.set(QStringLiteral("account_type"), ApiValue(entry->value(QStringLiteral("value"))));
    // Kept in the answers because the genre screen needs it later, when the entry is no longer at
    // hand. registerUser removes it before posting.
    answers.set(QStringLiteral("proceedToInstrumentSelection"),
                ApiValue(entry->value(QStringLiteral("proceedToInstrumentSelection"))));

    // The first true flag wins: specialization, then genre, then instrument, and with none the
    // user is registered at once. An entry with both the genre and instrument flags opens Genre
    // first, and Instrument follows from the carried flag.
    if (isTrue(*entry, QStringLiteral("proceedToSpecializationSelection")))
        proceedToNextRegistrationScreen(context, Step::Specialization, answers);
    else if (isTrue(*entry, QStringLiteral("proceedToGenreSelection")))
        proceedToNextRegistrationScreen(context, Step::Genre, answers);
    else if (isTrue(*entry, QStringLiteral("proceedToInstrumentSelection")))
        proceedToNextRegistrationScreen(context, Step::Instrument, answers);
    else
        co_await registerUser(context, answers);
}

QCoro::Task<void> validateSpecializationsSelection(QPointer<QObject> context, QStringList selectedValues,
                                                   ApiMap answers)
{
    HapticFeedback::instance().lightImpact();
    if (selectedValues.isEmpty()) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"),
                                              QStringLiteral("Please select your specializations"), 3000);
        co_return;
    }
    // Each selected value becomes a key of its own with the text "t": selecting "a" and "b" adds
    // a=t and b=t. as_const keeps the loop from detaching the list.
    for (const QString &value : std::as_const(selectedValues))
        answers.set(value, QStringLiteral("t"));
    // Genre always follows specialization, whatever the entry's genre flag said.
    proceedToNextRegistrationScreen(context, Step::Genre, answers);
}

QCoro::Task<void> validateGenreSelection(QPointer<QObject> context, QStringList selectedNames, bool suggestionsEmpty,
                                         ApiMap answers)
{
    co_await validateTagSelection(context, selectedNames, suggestionsEmpty, answers, QStringLiteral("genre"),
                                  QStringLiteral("Please add your genres"), true);
}

QCoro::Task<void> validateInstrumentSelection(QPointer<QObject> context, QStringList selectedNames,
                                              bool suggestionsEmpty, ApiMap answers)
{
    co_await validateTagSelection(context, selectedNames, suggestionsEmpty, answers, QStringLiteral("instruments"),
                                  QStringLiteral("Please add your instruments"), false);
}

// Posts the collected answers as the last step, reached from the account type, genre or instrument
// screen.
QCoro::Task<void> registerUser(QPointer<QObject> context, ApiMap answers)
{
    // A copy: the calling screen keeps its own answers for another try.
    answers.remove(QStringLiteral("proceedToInstrumentSelection"));
    answers.set(QStringLiteral("is_mobile_app"), true);
    const ApiReply reply(co_await APIService::postRequest(AuthEndpoints::register_(), false, answers));
    if (!reply.success()) {
        reply.showErrorToast(5000);
        co_return;
    }
    // Logged for each accepted registration, including one that must still verify its email and
    // has no session yet.
    FirebaseAnalyticsUtils::instance().logLogin(QStringLiteral("email"));
    const QJsonObject body = reply.map();
    if (isTrue(body, QStringLiteral("email_verification_required"))) {
        go(context, NavRequest::emailVerification(answers.value(QStringLiteral("email")).toWireText()));
        co_return;
    }
    // Checked ahead of the welcome toast, so an incomplete reply shows the error instead. It also
    // means storeSession below passes its own check, which is why its result is not read.
    if (!replyHasSession(body)) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"),
                                              Utils::getDefaultDioExceptionErrorMessage(), 5000);
        co_return;
    }
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"),
                                          QStringLiteral("Welcome to Ondrix"), 3000);
    // Awaited before navigating, so the writes have finished when the home screen opens.
    co_await storeSession(body, SessionWriteOrder::TokensFirst);
    go(context, NavRequest::home());
}

} // namespace OnboardingActions
