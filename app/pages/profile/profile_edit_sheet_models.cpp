/*
 * Fills three profile edit sheets, for details, social links, and genres or instruments, and sends
 * their changes. In each, open() stores the profile and the callback before it starts the loads,
 * since those read the stored profile or kind. The loads run as coroutines that fill members and
 * signal the view. save() finds the sheet's route, submit() builds the form from the members and
 * the passed texts, and sendUpdate() does the request, the callback, the toast and the close. Code
 * that resumes after a load's await checks that the model still exists before it touches a member.
 */
#include "pages/profile/profile_edit_sheet_models.h"

#include "common/services/api_reply.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/snack_bar_helper.h"
#include "components/shared/dropups/dropup_actions.h"

#include <QJsonDocument>

namespace {

QString accountTypeOf(const QJsonObject &profile) { return ProfilePage::fromJson(profile).accountType; }

QString keywordOf(const QJsonObject &profile) { return ProfilePage::fromJson(profile).keyword; }

void inputError(const QPointer<DropupRoute> &sheet, const QString &message)
{
    // With the sheet gone the message is dropped, as there is no input left to correct.
    if (DropupActions::isOpen(sheet))
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"), message, 3000);
}

// The reply of the profile update request, handled the same in every sheet:
// once saved, the opener's `savedCallback` (when given) is awaited before
// the toast and the close, so the page under the sheet already shows the
// change.
QCoro::Task<bool> sendUpdate(QPointer<DropupRoute> sheet, ApiMap form, QPointer<QObject> context = nullptr,
                             QVariant savedCallback = QVariant())
{
    // The parameters are taken by value, so they live in the coroutine's frame. Nothing after this
    // await reads the model that called, which may be deleted by then.
    const ApiReply reply = co_await ProfileUpdate::send(std::move(form));
    if (!reply.success()) {
        if (DropupActions::isOpen(sheet))
            reply.showErrorToast(5000);
        // A refused update leaves the sheet open with what was typed and does not run the
        // callback, so the user can try again.
        co_return false;
    }
    // A default QVariant is invalid and means that no callback was given.
    if (savedCallback.isValid())
        co_await DropupActions::awaitCallback(context, std::move(savedCallback));
    // Tested after the callback's await, because the user may have dismissed the sheet during it.
    // The result is true even then, as the update was saved.
    if (DropupActions::isOpen(sheet))
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(), 5000);
    DropupActions::close(sheet);
    co_return true;
}

// The links object of the about details' JSON text; none when absent, null or unreadable.
std::optional<QJsonObject> linksOf(const QJsonValue &value)
{
    // An absent or null field is not a string either, so this one test covers both.
    if (!value.isString())
        return std::nullopt;
    // The links arrive as JSON text inside a JSON string, so they need a second parse. Broken text
    // gives a null document and a list gives an array; neither passes the object test.
    const QJsonDocument doc = QJsonDocument::fromJson(value.toString().toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

// The text stored under `label`; a key that differs from it in case only
// counts as the label's, so that what was stored fills its field (and an
// update does not wipe it).
QString storedLink(const QJsonObject &links, const QString &label)
{
    // An exact key wins over one that differs in case: with both "instagram" and "Instagram"
    // stored, the label "Instagram" gets the second. A value that is not a string reads as empty
    // text.
    if (links.contains(label))
        return links.value(label).toString();
    for (auto it = links.begin(); it != links.end(); ++it) {
        if (it.key().compare(label, Qt::CaseInsensitive) == 0)
            return it.value().toString();
    }
    return {};
}

} // namespace

// ---- details ----

DropupWidget ProfileDetailsEditDropupModel::widget(const QJsonObject &profileJSON, const QVariant &savedCallback)
{
    return DropupWidget::named(view(), {{QStringLiteral("profileJSON"), profileJSON}, {QStringLiteral("savedCallback"), savedCallback}});
}

QString ProfileDetailsEditDropupModel::startName() const { return m_page.title; }

QString ProfileDetailsEditDropupModel::startLocation() const { return m_page.locationName; }

QStringList ProfileDetailsEditDropupModel::accountTitles() const
{
    QStringList out;
    for (const AccountTypeOption &type : m_accountTypes)
        out.append(type.title);
    return out;
}

// Empty while nothing is selected; -1 must not reach at(), which needs a valid index.
QString ProfileDetailsEditDropupModel::selectedAccountTitle() const
{
    return m_selected >= 0 ? m_accountTypes.at(m_selected).title : QString();
}

bool ProfileDetailsEditDropupModel::showsSpecializations() const
{
    return m_selected >= 0 && m_accountTypes.at(m_selected).asksSpecializations;
}

QStringList ProfileDetailsEditDropupModel::specializationTitles() const
{
    QStringList out;
    for (const SpecializationOption &option : m_specializations)
        out.append(option.title);
    return out;
}

// Each load runs up to its first await when called, so the three requests wait side by side and
// m_loads reaches 3. m_page must be set before them: loadAbout() reads its keyword, and
// loadAccountTypes() its account type once the reply is in.
void ProfileDetailsEditDropupModel::open(const QJsonObject &profileJSON, const QVariant &savedCallback)
{
    m_profile = profileJSON;
    m_savedCallback = savedCallback;
    m_page = ProfilePage::fromJson(profileJSON);
    Q_EMIT changed();
    loadAccountTypes();
    loadSpecializations();
    loadAbout();
}

QCoro::Task<void> ProfileDetailsEditDropupModel::loadAccountTypes()
{
    QPointer<ProfileDetailsEditDropupModel> self(this);
    // A counter instead of a flag, since the loads overlap and may finish in any order: loading()
    // turns false only when the last one has brought it back to 0.
    ++m_loads;
    Q_EMIT changed();
    const QJsonValue reply = co_await APIService::getRequest(ProfileEndpoints::getAccountTypes(), false);
    if (!self || self->isDisposed())
        co_return;
    // Lowered whether or not the reply is usable, or loading() would stay true after a failure. A
    // list that never came stays empty, which keeps ready() false.
    --m_loads;
    if (reply.isArray()) {
        m_accountTypes.clear();
        for (const QJsonValue &row : reply.toArray())
            m_accountTypes.append(AccountTypeOption::fromJson(row.toObject()));
        // m_selected is an index into the list just replaced, so it is reset and looked up again
        // before anyone is signalled. If the profile's type equals the third row's value it
        // becomes 2; with no match it stays -1.
        m_selected = -1;
        for (qsizetype i = 0; i < m_accountTypes.size(); ++i) {
            if (m_accountTypes.at(i).value == m_page.accountType)
                m_selected = int(i);
        }
    }
    Q_EMIT changed();
}

QCoro::Task<void> ProfileDetailsEditDropupModel::loadSpecializations()
{
    QPointer<ProfileDetailsEditDropupModel> self(this);
    ++m_loads;
    Q_EMIT changed();
    const QJsonValue reply = co_await APIService::getRequest(ProfileEndpoints::getSpecializations(), false);
    if (!self || self->isDisposed())
        co_return;
    --m_loads;
    if (reply.isArray()) {
        m_specializations.clear();
        for (const QJsonValue &row : reply.toArray())
            m_specializations.append(SpecializationOption::fromJson(row.toObject()));
    }
    Q_EMIT changed();
}

QCoro::Task<void> ProfileDetailsEditDropupModel::loadAbout()
{
    QPointer<ProfileDetailsEditDropupModel> self(this);
    ++m_loads;
    Q_EMIT changed();
    const ApiMap query{{QStringLiteral("keyword"), m_page.keyword}};
    const ApiReply reply(co_await APIService::getRequest(ProfileEndpoints::getProfileAboutDetails(), true, query));
    if (!self || self->isDisposed())
        co_return;
    --m_loads;
    // The ticks are kept as titles, not values, and do not depend on the list of options, so this
    // reply may come before or after loadSpecializations(). A failed one leaves the ticks as they
    // were.
    if (reply.success())
        m_ticked = AboutDetails::fromJson(reply.map()).specializations;
    Q_EMIT changed();
}

// Takes the first type with this title; an unknown title clears the selection.
void ProfileDetailsEditDropupModel::selectAccount(const QString &title)
{
    m_selected = -1;
    for (qsizetype i = 0; i < m_accountTypes.size(); ++i) {
        if (m_accountTypes.at(i).title == title) {
            m_selected = int(i);
            break;
        }
    }
    Q_EMIT changed();
}

void ProfileDetailsEditDropupModel::setTicked(const QString &title, bool on)
{
    // Adding is skipped for a title already ticked, so repeated calls do not store it twice.
    if (on && !m_ticked.contains(title))
        m_ticked.append(title);
    else if (!on)
        m_ticked.removeAll(title);
    Q_EMIT changed();
}

void ProfileDetailsEditDropupModel::setTickedTitles(const QStringList &titles)
{
    // An equal list raises no signal, so a view that writes back the list it was just given does
    // not start another round. The comparison includes the order.
    if (m_ticked == titles)
        return;
    m_ticked = titles;
    Q_EMIT changed();
}

QCoro::QmlTask ProfileDetailsEditDropupModel::searchLocation(const QString &text) { return search(text); }

// The text is taken by value because it is compared again after the await, when a caller's
// reference could be dead.
QCoro::Task<void> ProfileDetailsEditDropupModel::search(QString text)
{
    QPointer<ProfileDetailsEditDropupModel> self(this);
    m_searchText = text;
    // An empty field clears the suggestions without a request. As m_searchText is now empty, an
    // answer still on its way for earlier text is dropped too.
    if (text.isEmpty()) {
        m_suggestions.clear();
        Q_EMIT changed();
        co_return;
    }
    // Only the query is trimmed. m_searchText keeps the text as typed, and the check after the
    // await compares it in that form.
    const ApiMap query{{QStringLiteral("value"), text.trimmed()}};
    const ApiReply reply(co_await APIService::getRequest(SuggestionEndpoints::locationSearch(), false, query));
    // Only the answer for the text now in the field is shown.
    if (!self || self->isDisposed() || self->m_searchText != text)
        co_return;
    const QJsonValue locations = reply.value(QLatin1String("locations"));
    if (!reply.success() || !locations.isArray())
        co_return;
    // The names sit one level down, in the first element of "locations": [["A", "B"]] gives A and
    // B. An empty outer array yields no names and so clears the suggestions, while a failed reply
    // has already returned and leaves the old ones.
    QStringList found;
    for (const QJsonValue &item : locations.toArray().at(0).toArray())
        found.append(item.toString());
    m_suggestions = found;
    Q_EMIT changed();
}

QCoro::QmlTask ProfileDetailsEditDropupModel::save(QObject *content, const QString &name, const QString &city)
{
    return submit(QPointer<DropupRoute>(DropupActions::routeOf(content)), name, city);
}

// Name and city come from the view's fields at the time of saving; the account type and the ticks
// come from the model.
QCoro::Task<bool> ProfileDetailsEditDropupModel::submit(QPointer<DropupRoute> sheet, QString name, QString city)
{
    ProfileUpdate::DetailsInput input;
    input.name = name;
    input.accountType = m_selected >= 0 ? m_accountTypes.at(m_selected).value : QString();
    input.typeHasSpecializations = showsSpecializations();
    input.city = city;
    // The ticks are titles, so each option's title goes along with its value.
    for (const SpecializationOption &option : m_specializations)
        input.specializations.append({option.title, option.value});
    input.ticked = m_ticked;
    std::variant<ApiMap, QString> form = ProfileUpdate::detailsForm(input);
    // The form is either the fields to send or a message about the input. A message ends the save
    // before any request, with the sheet still open.
    if (const QString *message = std::get_if<QString>(&form)) {
        inputError(sheet, *message);
        co_return false;
    }
    ApiMap fields = std::get<ApiMap>(std::move(form));
    // FFModel:: is needed here: this class's own static view() hides the base's and returns the
    // view's name. The callback is copied into sendUpdate(), and no member is read after the
    // await.
    co_return co_await sendUpdate(sheet, std::move(fields), FFModel::view(), m_savedCallback);
}

// ---- social links ----

DropupWidget SocialMediaDetailsEditDropupModel::widget(const QJsonObject &profileJSON, const QVariant &savedCallback)
{
    return DropupWidget::named(view(), {{QStringLiteral("profileJSON"), profileJSON}, {QStringLiteral("savedCallback"), savedCallback}});
}

// The order ties the labels to the texts by position, in m_texts and in linksFrom(). m_texts
// starts with five entries and load() writes into it by index, so a new label needs a new entry
// there. The labels are also the keys that load() looks up.
QStringList SocialMediaDetailsEditDropupModel::labels()
{
    return {QStringLiteral("Instagram"), QStringLiteral("Facebook"), QStringLiteral("X (formerly Twitter)"),
            QStringLiteral("YouTube"), QStringLiteral("TikTok")};
}

OrderedJson::Members SocialMediaDetailsEditDropupModel::linksFrom(const QStringList &texts)
{
    OrderedJson::Members links;
    const QStringList names = labels();
    // Runs over the labels, not the texts: two texts give five links with the last three empty,
    // and a sixth text is ignored.
    for (qsizetype i = 0; i < names.size(); ++i)
        links.append({names.at(i), i < texts.size() ? texts.at(i).trimmed() : QString()});
    return links;
}

void SocialMediaDetailsEditDropupModel::open(const QJsonObject &profileJSON, const QVariant &savedCallback)
{
    m_profile = profileJSON;
    m_savedCallback = savedCallback;
    load();
}

QCoro::Task<void> SocialMediaDetailsEditDropupModel::load()
{
    QPointer<SocialMediaDetailsEditDropupModel> self(this);
    m_loading = true;
    Q_EMIT changed();
    const ApiMap query{{QStringLiteral("keyword"), keywordOf(m_profile)}};
    const ApiReply reply(co_await APIService::getRequest(ProfileEndpoints::getProfileAboutDetails(), true, query));
    if (!self || self->isDisposed())
        co_return;
    if (reply.success()) {
        // When the reply fails or holds no readable links, the texts stay as they were. Otherwise
        // each of the five is set, to empty if nothing is stored under its label.
        if (const std::optional<QJsonObject> links = linksOf(reply.value(QLatin1String("social_media_links")))) {
            const QStringList names = labels();
            for (qsizetype i = 0; i < names.size(); ++i)
                m_texts[i] = storedLink(*links, names.at(i));
        }
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::QmlTask SocialMediaDetailsEditDropupModel::save(QObject *content, const QStringList &texts)
{
    return submit(QPointer<DropupRoute>(DropupActions::routeOf(content)), texts);
}

QCoro::Task<bool> SocialMediaDetailsEditDropupModel::submit(QPointer<DropupRoute> sheet, QStringList texts)
{
    const OrderedJson::Members links = linksFrom(texts);
    ApiMap form = ProfileUpdate::socialLinksForm(accountTypeOf(m_profile), links);
    co_return co_await sendUpdate(sheet, std::move(form), FFModel::view(), m_savedCallback);
}

// ---- genres and instruments ----

DropupWidget TagsEditDropupModel::widget(const QString &kind, const QString &value, const QJsonObject &profileJSON,
                                         const QVariant &savedCallback)
{
    return DropupWidget::named(view(), {{QStringLiteral("kind"), kind},
                                        {QStringLiteral("value"), value},
                                        {QStringLiteral("profileJSON"), profileJSON},
                                        {QStringLiteral("savedCallback"), savedCallback}});
}

QStringList TagsEditDropupModel::splitValue(const QString &value)
{
    // Splitting an empty string would give one empty name, and so an empty chip. "Rock, Jazz"
    // gives two names, but "Rock,Jazz" stays one because the space is part of the separator.
    return value.isEmpty() ? QStringList() : value.split(QStringLiteral(", "));
}

QString TagsEditDropupModel::heading() const
{
    return m_kind == QLatin1String("instruments") ? QStringLiteral("Edit Your Instruments") : QStringLiteral("Edit Your Genres");
}

QString TagsEditDropupModel::hint() const
{
    return m_kind == QLatin1String("instruments") ? QStringLiteral("Search instrument") : QStringLiteral("Search genre");
}

void TagsEditDropupModel::open(const QString &kind, const QString &value, const QJsonObject &profileJSON,
                               const QVariant &savedCallback)
{
    // Anything but "instruments" becomes "genres". The kind is later the request's parameter, the
    // key of the reply and the choice of form, so it has to be one of the two.
    m_kind = kind == QLatin1String("instruments") ? kind : QStringLiteral("genres");
    m_profile = profileJSON;
    m_savedCallback = savedCallback;
    m_selection = splitValue(value);
    Q_EMIT changed();
    Q_EMIT selectionChanged();
    loadSuggestions();
}

QCoro::Task<void> TagsEditDropupModel::loadSuggestions()
{
    QPointer<TagsEditDropupModel> self(this);
    // Copied so that the request and the lookup in its reply use the same kind, even if m_kind
    // changes during the await.
    const QString kind = m_kind;
    ApiMap query;
    query.set(QStringLiteral("info"), QStringList{kind});
    const ApiReply reply(co_await APIService::getRequest(SuggestionEndpoints::getAutocomplete(), false, query));
    if (!self || self->isDisposed() || !reply.success())
        co_return;
    QStringList names;
    for (const QJsonValue &name : reply.value(kind).toArray()) {
        // Repeated names are dropped and the first one keeps its place. A missing key reads as an
        // empty array and leaves no suggestions.
        if (!names.contains(name.toString()))
            names.append(name.toString());
    }
    m_suggestions = names;
    Q_EMIT suggestionsChanged();
}

bool TagsEditDropupModel::add(const QString &name)
{
    // The match is exact, case included, and nothing can be added until the suggestions are in.
    // Names that came with the profile's value are not held to this, so they stay even if they are
    // not suggested.
    if (!m_suggestions.contains(name) || m_selection.contains(name))
        return false;
    m_selection.append(name);
    Q_EMIT selectionChanged();
    return true;
}

void TagsEditDropupModel::removeAt(int index)
{
    // The index comes from the view; removeAt() on the list requires one within range.
    if (index < 0 || index >= m_selection.size())
        return;
    m_selection.removeAt(index);
    Q_EMIT selectionChanged();
}

QCoro::QmlTask TagsEditDropupModel::save(QObject *content) { return submit(QPointer<DropupRoute>(DropupActions::routeOf(content))); }

QCoro::Task<bool> TagsEditDropupModel::submit(QPointer<DropupRoute> sheet)
{
    const QString accountType = accountTypeOf(m_profile);
    const ApiMap form = m_kind == QLatin1String("instruments") ? ProfileUpdate::instrumentsForm(accountType, m_selection)
                                                                : ProfileUpdate::genresForm(accountType, m_selection);
    co_return co_await sendUpdate(sheet, form, FFModel::view(), m_savedCallback);
}
