/*
 * Builds the two profile sheets and sends what the user enters in them: an edited about entry, or
 * a report on a profile. In both, the overload QML calls turns the sheet's content object into a
 * weak route pointer and hands over to a static coroutine, which checks the input, posts it and
 * returns true only when the reply reports success. The sheet may go away during the request, so
 * toasts after it depend on the route still being open. Refused input and failed requests do not
 * close the sheet.
 */
#include "pages/profile/profile_sheet_models.h"

#include "common/actions/profile/profile_update.h"
#include "common/models/profile_values.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/snack_bar_helper.h"
#include "components/shared/dropups/dropup_actions.h"

namespace {

// One report reason: the key goes to the platform, the label is shown and comes back as the user's
// choice. Labels must differ from each other, since the first match wins.
struct Reason {
    const char *key;
    const char *label;
};
constexpr Reason kReasons[] = {{"copyright", "Copyright Violation"},
                               {"inappropriate", "Inappropriate Content"},
                               {"spam", "Spam"},
                               {"other", "Other"}};

void inputError(const QString &message)
{
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"), message, 3000);
}

} // namespace

DropupWidget AboutSectionEditDropupModel::widget(const ProfileAboutEntry &entry, const QJsonObject &profileJSON)
{
    return DropupWidget::named(view(), {{QStringLiteral("entry"), QVariant::fromValue(entry)},
                                        {QStringLiteral("profileJSON"), profileJSON}});
}

bool AboutSectionEditDropupModel::isProfileKey(const QString &editKeyName)
{
    return editKeyName == QLatin1String("genres") || editKeyName == QLatin1String("instruments");
}

// The parameters are taken by value because the coroutine goes on after its caller has returned;
// references would dangle past the await.
QCoro::Task<bool> AboutSectionEditDropupModel::save(QPointer<DropupRoute> sheet, ProfileAboutEntry entry,
                                                    QString accountType, QString text)
{
    std::variant<ApiMap, QString> form = ProfileUpdate::aboutForm(accountType, entry.editKeyName, entry.title, text);
    // The form is either the fields to send or a message, and a message ends the save before any
    // request.
    if (const QString *message = std::get_if<QString>(&form)) {
        if (DropupActions::isOpen(sheet))
            inputError(*message);
        co_return false;
    }
    ApiMap fields = std::get<ApiMap>(std::move(form));
    const ApiReply reply = co_await ProfileUpdate::send(std::move(fields));
    if (!reply.success()) {
        if (DropupActions::isOpen(sheet))
            reply.showErrorToast(5000);
        co_return false;
    }
    FirebaseAnalyticsUtils::instance().logScreenView(
        {{QStringLiteral("description"), QStringLiteral("profile_about_edit_action")}});
    if (DropupActions::isOpen(sheet))
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(), 5000);
    DropupActions::close(sheet);
    co_return true;
}

QCoro::QmlTask AboutSectionEditDropupModel::save(QObject *content, const ProfileAboutEntry &entry,
                                                 const QJsonObject &profileJSON, const QString &text)
{
    return save(QPointer<DropupRoute>(DropupActions::routeOf(content)), entry,
                ProfilePage::fromJson(profileJSON).accountType, text);
}

DropupWidget ReportProfileDropupModel::widget(const QJsonObject &profileJSON)
{
    return DropupWidget::named(view(), {{QStringLiteral("profileJSON"), profileJSON}});
}

QStringList ReportProfileDropupModel::reasonLabels()
{
    QStringList labels;
    for (const Reason &r : kReasons)
        labels.append(QString::fromLatin1(r.label));
    return labels;
}

// Compares exactly, with case: "Spam" gives "spam", while "SPAM" matches no label and gives an
// empty string, which report refuses.
QString ReportProfileDropupModel::reasonKey(const QString &label)
{
    for (const Reason &r : kReasons) {
        if (label == QLatin1String(r.label))
            return QString::fromLatin1(r.key);
    }
    return {};
}

QCoro::Task<bool> ReportProfileDropupModel::report(QPointer<DropupRoute> sheet, QJsonObject profileJSON, QString label,
                                                   QString details)
{
    const QString key = reasonKey(label);
    const QString text = details.trimmed();
    // This check and the next run before the first await, so unlike the later toasts they do not
    // test whether the sheet is still open.
    if (key.isEmpty()) {
        inputError(QStringLiteral("Please select a reason"));
        co_return false;
    }
    // Only "other" needs details, and blanks do not count as such; "spam" may go out with an empty
    // report_text.
    if (key == QLatin1String("other") && text.isEmpty()) {
        inputError(QStringLiteral("Please provide additional details about your report"));
        co_return false;
    }
    const QJsonValue id = profileJSON.value(QLatin1String("entity")).toObject().value(QLatin1String("id"));
    // The id may be a JSON number or a string. A number such as 42 has to be formatted here, as
    // toString() on a numeric QJsonValue gives an empty string.
    const QString idText = id.isDouble() ? QString::number(id.toInteger()) : id.toString();
    const ApiMap form{{QStringLiteral("reported_profile_id"), idText},
                      {QStringLiteral("report_type"), key},
                      {QStringLiteral("report_text"), text}};
    const ApiReply reply(co_await APIService::postRequest(ProfileEndpoints::reportProfile(), true, form));
    if (!reply.success()) {
        if (DropupActions::isOpen(sheet))
            reply.showErrorToast(5000);
        co_return false;
    }
    if (DropupActions::isOpen(sheet))
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(), 5000);
    DropupActions::close(sheet, QStringLiteral("refresh"));
    co_return true;
}

QCoro::QmlTask ReportProfileDropupModel::report(QObject *content, const QJsonObject &profileJSON, const QString &label,
                                                const QString &details)
{
    return report(QPointer<DropupRoute>(DropupActions::routeOf(content)), profileJSON, label, details);
}
