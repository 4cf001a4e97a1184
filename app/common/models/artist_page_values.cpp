/*
 * Turns server replies about artist pages into value types and holds the rules applied to them:
 * which controls a member row gets, how a split is typed, what a new page form still lacks and
 * which fields it sends. The fromJson functions share a few helpers that turn an unreadable id or
 * flag into empty text or false, so a poor reply gives a sparse value and not an error. listOf
 * builds the lists on top of them. Nothing here keeps state between calls.
 */
#include "common/models/artist_page_values.h"

#include "common/models/json_fields.h"

#include <QRegularExpression>
#include <QSet>

#include <charconv>

namespace {

// Empty text stands for "no id", so code that compares ids has to rule out empty ones first, as
// roleLine does.
QString idText(const QJsonValue &value) { return JsonFields::id(value).value_or(QString()); }
bool isTrue(const QJsonValue &value) { return JsonFields::flag(value).value_or(false); }

// A split sent as a number reads back in its shortest form ("40", "12.5").
QString splitFrom(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (!value.isDouble())
        return QString();
    char buffer[32];
    // to_chars ignores the locale, so the decimal sign is always a point. It writes no terminator,
    // hence the length taken from end - buffer.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value.toDouble());
    return error == std::errc() ? QString::fromLatin1(buffer, int(end - buffer)) : QString();
}

QString capitalised(const QString &text) { return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1); }

// T needs a static fromJson that takes an object. A value that is not an array gives an empty
// list, and entries that are not objects are skipped: [{...}, null, 5] gives one item.
template<typename T>
QList<T> listOf(const QJsonValue &value)
{
    QList<T> out;
    for (const QJsonValue &item : value.toArray()) {
        if (item.isObject())
            out.append(T::fromJson(item.toObject()));
    }
    return out;
}

} // namespace

ArtistPage ArtistPage::fromJson(const QJsonObject &json)
{
    ArtistPage page;
    page.id = idText(json.value(QLatin1String("id")));
    page.groupId = idText(json.value(QLatin1String("group_id")));
    page.name = JsonFields::textOr(json.value(QLatin1String("name")));
    page.imagePath = JsonFields::textOr(json.value(QLatin1String("img_path")));
    page.accountType = JsonFields::textOr(json.value(QLatin1String("account_type")));
    // What concerns the viewer sits in a nested object. If it is missing, toObject() gives an
    // empty one, and the viewer is no admin and has no profile id.
    const QJsonObject view = json.value(QLatin1String("view")).toObject();
    page.viewerIsAdmin = isTrue(view.value(QLatin1String("is_page_admin")));
    page.viewerProfileId = idText(view.value(QLatin1String("profile_id")));
    page.json = json;
    return page;
}

QList<ArtistPage> ArtistPage::listFromJson(const QJsonValue &value) { return listOf<ArtistPage>(value); }

ArtistPagesReply ArtistPagesReply::fromJson(const QJsonObject &reply)
{
    ArtistPagesReply pages;
    pages.actingProfileId =
        JsonFields::id(reply.value(QLatin1String("profile")).toObject().value(QLatin1String("id"))).value_or(QString());
    pages.active = ArtistPage::listFromJson(reply.value(QLatin1String("groups")));
    pages.pending = ArtistPage::listFromJson(reply.value(QLatin1String("pending_groups")));
    return pages;
}

PageMembersReply PageMembersReply::fromJson(const QJsonObject &reply)
{
    // The lists are matched to the members by position and share one type, so a changed order
    // would still compile and put people in the wrong section.
    return PageMembersReply{PageMember::listFromJson(reply.value(QLatin1String("admins"))),
                            PageMember::listFromJson(reply.value(QLatin1String("members"))),
                            PageMember::listFromJson(reply.value(QLatin1String("pending")))};
}

QStringList PageLocations::suggestionsOf(const QJsonObject &reply)
{
    const QJsonArray locations = reply.value(QLatin1String("locations")).toArray();
    QStringList names;
    // "locations" is a list of lists of which only the first is read: [["Oslo","Bergen"],["Rome"]]
    // gives Oslo and Bergen.
    for (const QJsonValue &v : locations.isEmpty() ? QJsonArray() : locations.first().toArray())
        if (v.isString())
            names.append(v.toString());
    return names;
}

QList<PageInvitee> PageInvitee::searchResultsFromJson(const QJsonObject &reply)
{
    return listFromJson(reply.value(QLatin1String("people")));
}

QString ArtistPage::roleLine(const QString &actingProfileId) const
{
    // The test for an empty id keeps a page without one from being marked "(You)" when the acting
    // id is empty too.
    return capitalised(accountType) + QLatin1Char(' ')
        + (!id.isEmpty() && id == actingProfileId ? QStringLiteral("(You)") : QString());
}

PageMember PageMember::fromJson(const QJsonObject &json)
{
    PageMember member;
    member.id = idText(json.value(QLatin1String("id")));
    member.personId = idText(json.value(QLatin1String("person_id")));
    member.name = JsonFields::textOr(json.value(QLatin1String("name")));
    member.keyword = JsonFields::textOr(json.value(QLatin1String("keyword")));
    member.imagePath = JsonFields::textOr(json.value(QLatin1String("img_path")));
    member.splitText = splitFrom(json.value(QLatin1String("percentage_split")));
    // The same key appears twice with different meanings: here it is the member's own role, inside
    // "view" it is the role of the person looking.
    member.isAdmin = isTrue(json.value(QLatin1String("is_page_admin")));
    const QJsonObject view = json.value(QLatin1String("view")).toObject();
    member.viewerIsAdmin = isTrue(view.value(QLatin1String("is_page_admin")));
    member.viewerId = idText(view.value(QLatin1String("id")));
    return member;
}

QList<PageMember> PageMember::listFromJson(const QJsonValue &value) { return listOf<PageMember>(value); }

PageInvitee PageInvitee::fromJson(const QJsonObject &json)
{
    return PageInvitee{idText(json.value(QLatin1String("id"))), JsonFields::textOr(json.value(QLatin1String("name"))),
                       JsonFields::textOr(json.value(QLatin1String("img_path")))};
}

QList<PageInvitee> PageInvitee::listFromJson(const QJsonValue &value) { return listOf<PageInvitee>(value); }

MemberControls MemberControls::of(const PageMember &member, bool pendingSection)
{
    MemberControls controls;
    // The split depends on the section alone, so it is set before the admin test and also holds
    // for viewers who are not admins.
    controls.split = !pendingSection;
    if (!member.viewerIsAdmin)
        return controls;
    controls.makeAdmin = !member.isAdmin;
    // Making and removing an admin exclude each other. For an admin's own row both are false and
    // only remove is set; for another admin removeAdmin is set, for an ordinary member makeAdmin.
    controls.removeAdmin = member.isAdmin && !member.isViewer();
    controls.remove = true;
    return controls;
}

QString PageSplits::filterInput(const QString &typed)
{
    // Every part of the pattern is optional, so it matches any text, if only with nothing:
    // "12.5.3" becomes "12.5", "1a2" becomes "1" and "abc" becomes empty.
    static const QRegularExpression leading(QStringLiteral("^\\d*\\.?\\d*"));
    return leading.match(typed).captured(0);
}

std::optional<QString> PageSplits::problem(const QString &text)
{
    // Only blank text is a problem here; the size of the number is not judged.
    if (text.trimmed().isEmpty())
        return QStringLiteral("Please enter percentage split");
    return std::nullopt;
}

AccountType AccountType::fromJson(const QJsonObject &json)
{
    // A flag that is missing or not a boolean asks for nothing.
    const auto asks = [&](const char *key) { return isTrue(json.value(QLatin1String(key))); };
    AccountType type;
    type.title = JsonFields::textOr(json.value(QLatin1String("title")));
    type.value = JsonFields::textOr(json.value(QLatin1String("value")));
    // The first three flags make a choice mandatory in NewPageForm::problem; the remaining ones
    // are not checked there.
    type.specializations = asks("proceedToSpecializationSelection");
    type.genres = asks("proceedToGenreSelection");
    type.instruments = asks("proceedToInstrumentSelection");
    type.bio = asks("proceedToEnterBio");
    type.goals = asks("proceedToEnterGoals");
    type.experience = asks("proceedToEnterExperience");
    type.influences = asks("proceedToEnterInfluences");
    return type;
}

QList<AccountType> AccountType::listFromJson(const QJsonValue &value) { return listOf<AccountType>(value); }

QList<Specialization> Specialization::listFromJson(const QJsonValue &value)
{
    QList<Specialization> out;
    for (const QJsonValue &item : value.toArray()) {
        const QJsonObject json = item.toObject();
        const QString value = JsonFields::textOr(json.value(QLatin1String("value")));
        // NewPageForm::fields uses specialization values as field names, so an entry without one
        // is of no use. Entries that are not objects end here too, as toObject() makes them empty.
        if (!value.isEmpty())
            out.append({JsonFields::textOr(json.value(QLatin1String("title"))), value});
    }
    return out;
}

std::optional<QString> NewPageForm::problem() const
{
    // The checks run in a fixed order and the first failure is the one reported, so the user sees
    // one message at a time.
    if (name.trimmed().isEmpty())
        return QStringLiteral("Please enter the page name");
    // Has to stay ahead of the checks on the type's flags, which dereference accountType without
    // testing it.
    if (!accountType || accountType->value.isEmpty())
        return QStringLiteral("Please select your account type");
    if (location.trimmed().isEmpty())
        return QStringLiteral("Please enter your location");
    if (accountType->specializations && specializationValues.isEmpty())
        return QStringLiteral("Please select your specializations");
    if (accountType->genres && genres.isEmpty())
        return QStringLiteral("Please select your genres");
    if (accountType->instruments && instruments.isEmpty())
        return QStringLiteral("Please select your instruments");
    return std::nullopt;
}

QList<std::pair<QString, QString>> NewPageForm::fields() const
{
    // Every fixed field goes, and what was entered under a type that showed
    // it is sent even once the chosen type hides it.
    const AccountType type = accountType.value_or(AccountType{});
    // With no type chosen, an empty AccountType stands in and "account_type" goes out empty. Lists
    // become one text: Rock and Jazz give "Rock, Jazz", and an empty list gives an empty field.
    QList<std::pair<QString, QString>> out{
        {QStringLiteral("name"), name.trimmed()},
        {QStringLiteral("account_type"), type.value},
        {QStringLiteral("city"), location.trimmed()},
        {QStringLiteral("genre"), genres.join(QStringLiteral(", "))},
        {QStringLiteral("instruments"), instruments.join(QStringLiteral(", "))},
        {QStringLiteral("biography"), biography.trimmed()},
        {QStringLiteral("goals"), goals.trimmed()},
        {QStringLiteral("experience"), experience.trimmed()},
        {QStringLiteral("influences"), influences.trimmed()},
    };
    // Each chosen specialization is a field of its own, named by its value: "singer" is sent as
    // singer=t.
    for (const QString &value : specializationValues)
        out.append({value, QStringLiteral("t")});
    return out;
}

QStringList matchingNames(const QStringList &options, const QString &typed)
{
    QStringList out;
    // Every string contains the empty string, so without this test an empty input would match all
    // the options.
    if (typed.isEmpty())
        return out;
    for (const QString &name : options) {
        if (name.contains(typed, Qt::CaseInsensitive))
            out.append(name);
    }
    return out;
}

QStringList distinctNames(const QJsonValue &value)
{
    QStringList out;
    QSet<QString> seen;
    for (const QJsonValue &item : value.toArray()) {
        // Comparison is exact, including case, and the first occurrence sets the place:
        // ["Rock","Jazz","Rock",3] gives Rock, Jazz. The set is only for lookup; the list keeps
        // the order.
        if (item.isString() && !seen.contains(item.toString())) {
            seen.insert(item.toString());
            out.append(item.toString());
        }
    }
    return out;
}
