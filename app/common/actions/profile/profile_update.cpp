/*
 * Turns the profile editors' input into the forms that send() posts to the profile endpoint. The
 * builders that can refuse input return a variant: either a finished form or the message to show,
 * so a caller must check which it holds before sending. Each form carries the account type beside
 * the edited fields. Nothing is sent while building, so a refused input costs no request.
 */
#include "common/actions/profile/profile_update.h"

#include "common/services/api_service.h"
#include "common/services/endpoints.h"

#include <QJsonDocument>

namespace ProfileUpdate {

namespace {

ApiMap withAccountType(const QString &accountType)
{
    ApiMap form;
    form.set(QStringLiteral("account_type"), accountType);
    return form;
}

} // namespace

// Checks run in a fixed order and the first failure is returned alone. Name and city are trimmed
// first, so "   " counts as empty.
std::variant<ApiMap, QString> detailsForm(const DetailsInput &input)
{
    const QString name = input.name.trimmed();
    const QString city = input.city.trimmed();
    if (name.isEmpty())
        return QStringLiteral("Please enter your name");
    if (input.accountType.isEmpty())
        return QStringLiteral("Please select your account type");
    if (city.isEmpty())
        return QStringLiteral("Please enter your location");
    // Ticks are required only when the type has specializations; otherwise an empty set passes.
    if (input.typeHasSpecializations && input.ticked.isEmpty())
        return QStringLiteral("Please select your specializations");
    ApiMap form;
    form.set(QStringLiteral("name"), name);
    form.set(QStringLiteral("account_type"), input.accountType);
    form.set(QStringLiteral("city"), city);
    // A flag for every specialization, whatever the type: a save that changes
    // only the name keeps the ticks the profile has.
    for (const Specialization &row : input.specializations) {
        // `value` is the form field and `title` is what `ticked` holds, so a ticked row is found
        // by title but sent under its value as "t". Rows without a value have no field name and
        // are skipped.
        if (!row.value.isEmpty())
            form.set(row.value, input.ticked.contains(row.title) ? QStringLiteral("t") : QStringLiteral("f"));
    }
    return form;
}

// The key becomes a form field name in aboutForm(), so this list limits which profile fields that
// editor can write. A new about entry must be added here.
bool isAboutKey(const QString &editKeyName)
{
    static const QStringList keys{QStringLiteral("biography"), QStringLiteral("experience"),
                                  QStringLiteral("influences"), QStringLiteral("goals")};
    return keys.contains(editKeyName);
}

std::variant<ApiMap, QString> aboutForm(const QString &accountType, const QString &editKeyName,
                                        const QString &entryTitle, const QString &text)
{
    const QString trimmed = text.trimmed();
    // Tested before the key, so blank text with an unknown key reports the missing text.
    if (trimmed.isEmpty())
        return QStringLiteral("Please enter your ") + entryTitle;
    if (!isAboutKey(editKeyName))
        return QStringLiteral("This entry cannot be edited here");
    ApiMap form = withAccountType(accountType);
    form.set(editKeyName, trimmed);
    return form;
}

// The names as chosen, in their order: the value read back splits into the
// same chips. The value goes before the account type.
ApiMap genresForm(const QString &accountType, const QStringList &genres)
{
    ApiMap form;
    // {"Jazz", "Soul"} becomes "Jazz, Soul". An empty list still sets the field, to empty text.
    form.set(QStringLiteral("genre"), genres.join(QStringLiteral(", ")));
    form.set(QStringLiteral("account_type"), accountType);
    return form;
}

ApiMap instrumentsForm(const QString &accountType, const QStringList &instruments)
{
    ApiMap form;
    form.set(QStringLiteral("instruments"), instruments.join(QStringLiteral(", ")));
    form.set(QStringLiteral("account_type"), accountType);
    return form;
}

ApiMap socialLinksForm(const QString &accountType, const OrderedJson::Members &links)
{
    // Here the account type is set first, unlike in the two list forms above.
    ApiMap form = withAccountType(accountType);
    // In the given order: the platform shows the links in the text's order.
    form.set(QStringLiteral("social_media_links"), QString::fromUtf8(OrderedJson::compactText(links)));
    return form;
}

QCoro::Task<ApiReply> send(ApiMap form)
{
    // The form is moved into the request, so it must not be read after this call.
    co_return ApiReply(co_await APIService::postRequest(ProfileEndpoints::profile(), true, std::move(form)));
}

} // namespace ProfileUpdate
