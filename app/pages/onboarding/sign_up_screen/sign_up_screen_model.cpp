/*
 * Runs the sign-up form: it keeps the fields, requests the e-mail code, searches locations while
 * the city is edited and passes everything to OnboardingActions on submit. The two requests are
 * coroutines that outlast the call that started them, so each checks after its wait that the model
 * still exists and is not disposed. A code request is guarded by a busy flag, a location search by
 * a generation number.
 */
#include "pages/onboarding/sign_up_screen/sign_up_screen_model.h"

#include "common/actions/onboarding/onboarding_actions.h"
#include "common/actions/onboarding/onboarding_support.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/email_validator.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_links.h"
#include "ff/nav/app_router.h"

#include <QJsonArray>
#include <QPointer>
#include <QUrl>

using namespace OnboardingSupport;

SignUpScreenModel::SignUpScreenModel(QObject *parent)
    : OnboardingFormModel(parent),
      m_name(new TextEditingController(this)),
      m_email(new TextEditingController(this)),
      m_city(new TextEditingController(this)),
      m_password(new TextEditingController(this)),
      m_confirmPassword(new TextEditingController(this)),
      m_code(new TextEditingController(this)),
      m_referralCode(new TextEditingController(this))
{
    // The connection is made once for the model's life, so a change of the city text starts a
    // search whatever caused it.
    connect(m_city, &TextEditingController::textChanged, this, [this] { getLocationSuggestions(m_city->text()); });
}

void SignUpScreenModel::setTermsAccepted(bool accepted)
{
    // An unset optional differs from false, so a first call with false is stored and signalled
    // although termsAccepted() already read false.
    if (m_termsAccepted == accepted)
        return;
    m_termsAccepted = accepted;
    Q_EMIT termsAcceptedChanged();
}

void SignUpScreenModel::togglePasswordVisibility1()
{
    m_visible1 = !m_visible1;
    Q_EMIT visibilityChanged();
}

void SignUpScreenModel::togglePasswordVisibility2()
{
    m_visible2 = !m_visible2;
    Q_EMIT visibilityChanged();
}

void SignUpScreenModel::setSendingCode(bool sending)
{
    if (m_isSendingCode == sending)
        return;
    m_isSendingCode = sending;
    Q_EMIT isSendingCodeChanged();
}

void SignUpScreenModel::setLocationSuggestions(const QStringList &list)
{
    if (m_locationSuggestions == list)
        return;
    m_locationSuggestions = list;
    Q_EMIT locationSuggestionsChanged();
}

void SignUpScreenModel::sendRegistrationVerificationCode()
{
    // The returned task is dropped: a QCoro task starts at once and runs on without being awaited.
    if (!m_isSendingCode)
        requestRegistrationVerificationCode();
}

QCoro::Task<void> SignUpScreenModel::requestRegistrationVerificationCode()
{
    // Only this request trims the address; submitAction() passes the field's text unchanged.
    const QString email = m_email->text().trimmed();
    if (email.isEmpty()) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Oops"),
                                              QStringLiteral("Please enter your email"), 3000);
        co_return;
    }
    if (!EmailValidator::validate(email)) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Error"),
                                              QStringLiteral("Invalid email"), 3000);
        co_return;
    }
    QPointer<SignUpScreenModel> self(this);
    // Set after the checks, so their early exits have no flag to clear, and before the wait, so a
    // second tap is ignored meanwhile.
    setSendingCode(true);
    ApiMap body;
    body.set(QStringLiteral("email"), email);
    const ApiReply reply(
        co_await APIService::postRequest(AuthEndpoints::sendRegistrationVerificationCode(), false, body));
    // The model can be deleted or disposed during the wait; self must be tested before any member
    // is touched.
    if (!self || self->isDisposed())
        co_return;
    // Cleared before the outcome is looked at, so a failed request can be repeated too.
    setSendingCode(false);
    // A reply without a message still shows its toast, with an empty text.
    if (reply.success()) {
        const QVariant message = reply.message();
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"),
                                              message.isValid() ? message : QVariant(QString()), 3000);
    } else {
        reply.showErrorToast(3000, QString(), QStringLiteral("Error"));
    }
}

QCoro::Task<void> SignUpScreenModel::getLocationSuggestions(QString text)
{
    // Every change starts again from an empty list; a reply to an older text is dropped.
    const quint64 generation = ++m_locationGeneration;
    setLocationSuggestions({});
    if (text.isEmpty())
        co_return;
    QPointer<SignUpScreenModel> self(this);
    ApiMap query;
    query.set(QStringLiteral("value"), text.trimmed());
    const ApiReply reply(co_await APIService::getRequest(SuggestionEndpoints::locationSearch(), false, query));
    // Typing "Pa" and then "Par" gives generations 1 and 2; when the reply for 1 arrives, the
    // member is 2 and the reply is dropped. The test of self comes first because the member
    // belongs to the model.
    if (!self || self->isDisposed() || generation != m_locationGeneration)
        co_return;
    // A failed search shows no message; the list stays empty from the reset above.
    if (!reply.success())
        co_return;
    const QJsonValue locations = reply.value(QStringLiteral("locations"));
    if (!locations.isArray())
        co_return;
    const QJsonArray outer = locations.toArray();
    QStringList found;
    // The reply nests its names, and only the first inner array is read: [["Paris", "Parma"],
    // ["Rome"]] gives Paris and Parma. The emptiness test is needed because first() requires an
    // element.
    if (!outer.isEmpty()) {
        for (const QJsonValue &v : outer.first().toArray()) {
            if (const std::optional<QString> s = scalarText(v))
                found.append(*s);
        }
    }
    setLocationSuggestions(found);
}

// The chosen text goes through the same controller as typed text, so the change can start another
// search.
void SignUpScreenModel::chooseLocation(const QString &option) { m_city->setText(option); }

void SignUpScreenModel::openTermsOfUse()
{
    Utils::launchUrlOnExternalApplication(this, URLLinks::termsUrl(), {.title = QStringLiteral("Terms of Use")});
}

void SignUpScreenModel::openPrivacyPolicy()
{
    Utils::launchUrlOnExternalApplication(this, URLLinks::privacyUrl(), {.title = QStringLiteral("Privacy Policy")});
}

void SignUpScreenModel::openSignIn()
{
    NavRequest::signIn().replace();
}

QCoro::Task<void> SignUpScreenModel::submitAction()
{
    // Nothing is validated here; terms that were never touched arrive as false.
    co_await OnboardingActions::validateRegistrationDetails(
        this, m_name->text(), m_city->text(), m_email->text(), m_password->text(), m_confirmPassword->text(),
        m_code->text(), m_referralCode->text(), termsAccepted());
}
