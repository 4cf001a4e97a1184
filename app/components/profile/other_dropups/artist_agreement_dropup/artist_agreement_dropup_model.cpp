/*
 * Backs the sheet where an artist enters a legal address and, when needed, accepts the agreement.
 * setProfile() parses the opener's map, and the fields, the country list and the consent rule are
 * all read from that result. The view's save() resolves the sheet and the consent rule, then hands
 * over to the static coroutine, which checks the entry, posts it, awaits the opener's callback and
 * closes the sheet.
 */
#include "components/profile/other_dropups/artist_agreement_dropup/artist_agreement_dropup_model.h"

#include "common/firebase/firebase_analytics_utils.h"
#include "common/services/api_payload.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/phone_countries.h"
#include "common/utils/snack_bar_helper.h"
#include "common/utils/utils_links.h"
#include "components/shared/dropups/dropup_actions.h"
#include "ff/nav/view_registry.h"

#include <QJsonArray>

DropupWidget ArtistAgreementDropupModel::widget(const QJsonObject &profile, const QVariant &onAgreementSaved)
{
    return DropupWidget::named(view(), {{QStringLiteral("profile"), profile.toVariantMap()},
                                        {QStringLiteral("onAgreementSaved"), onAgreementSaved}});
}

void ArtistAgreementDropupModel::install()
{
    ViewRegistry::instance().registerView(view(), view(), QmlModule::kComponents);
}

void ArtistAgreementDropupModel::setProfile(const QVariant &profile)
{
    // Anything that isn't a map reads as an empty profile. The whole map is kept for
    // profileValue(), while the other getters read the parsed copy, so both must be set before the
    // signal.
    m_profile = QJsonObject::fromVariantMap(profile.toMap());
    m_read = AgreementProfile::fromJson(m_profile);
    Q_EMIT profileChanged();
}

// The address on file (a city and a country) makes the sheet an address
// editor. A profile that has an address but has not signed is still asked:
// the save records the acceptance, which needs the user's consent.
bool ArtistAgreementDropupModel::asksConsent() const
{
    const bool addressOnFile = !m_read.city.isEmpty() && !m_read.country.isEmpty();
    // A city without a country is no address on file: even a signed profile is asked then, and
    // buttonText() gives "I Agree".
    return !addressOnFile || !m_read.signedAgreement;
}

QStringList ArtistAgreementDropupModel::countries() const
{
    QStringList names = m_read.countries;
    // A profile that lists no countries offers the names of the whole phone list instead.
    if (names.isEmpty()) {
        for (const PhoneCountry &c : PhoneCountries::all())
            names << c.name;
    }
    return names;
}

void ArtistAgreementDropupModel::initState(QObject *)
{
    FirebaseAnalyticsUtils::instance().logScreenView(
        {{QStringLiteral("profile_keyword"), m_read.keyword}});
}

void ArtistAgreementDropupModel::openAgreement()
{
    Utils::LaunchOptions options;
    options.title = QStringLiteral("Artist Agreement");
    Utils::launchUrlOnExternalApplication(this, URLLinks::artistAgreementUrl(), options);
}

// Static, with its arguments by value, because the coroutine can outlive the model and the view;
// the QPointers turn null when their objects go.
QCoro::Task<bool> ArtistAgreementDropupModel::save(QPointer<DropupRoute> sheet, QPointer<QObject> context,
                                                   bool asksConsent, Entry entry, QVariant onAgreementSaved)
{
    const auto refuse = [](const char *message) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"),
                                              QString::fromUtf8(message), 3000);
    };
    // The checks stop at the first failure, before any request. Trimming makes a field of only
    // spaces count as empty; the second address line, state and zip may be empty.
    if (entry.address1.trimmed().isEmpty()) {
        refuse("Please enter Address Line 1");
        co_return false;
    }
    if (entry.city.trimmed().isEmpty()) {
        refuse("Please enter your city");
        co_return false;
    }
    if (entry.country.trimmed().isEmpty()) {
        refuse("Please select your country");
        co_return false;
    }
    if (asksConsent && !entry.consent) {
        refuse("Please accept the Artist Agreement");
        co_return false;
    }
    const ApiMap form{{QStringLiteral("address1"), entry.address1.trimmed()},
                      {QStringLiteral("address2"), entry.address2.trimmed()},
                      {QStringLiteral("city"), entry.city.trimmed()},
                      {QStringLiteral("state"), entry.state.trimmed()},
                      {QStringLiteral("zip"), entry.zip.trimmed()},
                      {QStringLiteral("country"), entry.country.trimmed()}};
    const QString url = MusicEndpoints::saveArtistAgreement();
    const ApiReply reply(co_await APIService::postRequest(url, true, form));
    if (!reply.success()) {
        // Once the sheet is closed, a failure shows no toast, but the result is still false.
        if (DropupActions::isOpen(sheet))
            reply.showErrorToast(3000);
        co_return false;
    }
    FirebaseAnalyticsUtils::instance().logScreenView(
        {{QStringLiteral("description"), QStringLiteral("submit_artist_agreement_success")}});
    // Awaited even if the sheet was closed during the request, since the save has already
    // succeeded. The sheet is checked again afterwards because it can also close during this wait.
    co_await DropupActions::awaitCallback(context.data(), onAgreementSaved);
    if (DropupActions::isOpen(sheet)) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(),
                                              3000);
        DropupActions::close(sheet);
    }
    co_return true;
}

QCoro::QmlTask ArtistAgreementDropupModel::save(QObject *content, const QString &address1, const QString &address2,
                                               const QString &city, const QString &state, const QString &zip,
                                               const QString &country, bool consent, const QVariant &onAgreementSaved)
{
    // Filled by position: six strings, then the consent. Two strings swapped here would still
    // compile.
    const Entry e{address1, address2, city, state, zip, country, consent};
    return save(QPointer<DropupRoute>(DropupActions::routeOf(content)), QPointer<QObject>(content), asksConsent(), e,
                onAgreementSaved);
}
