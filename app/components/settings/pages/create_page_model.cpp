/*
 * Holds the state of the create-page form and runs its requests. Account types load at start, and
 * the chosen one decides which sections show. Location text triggers suggestion requests, and a
 * generation counter discards replies that have been overtaken. Pickers either edit the form's
 * selections directly or return them as JSON text. Submitting takes a snapshot of the form, checks
 * it, sends it and closes the page with a result. Nearly all updates go out through the single
 * changed signal.
 */
#include "components/settings/pages/create_page_model.h"

#include "ff/nav/nav_request.h"

#include "common/actions/pages/artist_page_requests.h"
#include "common/firebase/firebase_analytics_utils.h"
#include "common/utils/dropup_utils.h"
#include "common/utils/snack_bar_helper.h"
#include "ff/haptic_feedback.h"
#include "ff/nav/app_router.h"
#include "ff/window_metrics.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

CreatePageScreenModel::CreatePageScreenModel(QObject *parent)
    : FFModel(parent), m_specializations(new PickedSpecializations(this)), m_genres(new PickedNames(this)),
      m_instruments(new PickedNames(this))
{
    // Pickers can edit these objects directly, so their signals are forwarded to refresh the texts
    // derived from them.
    connect(m_genres, &PickedNames::changed, this, &CreatePageScreenModel::changed);
    connect(m_instruments, &PickedNames::changed, this, &CreatePageScreenModel::changed);
    connect(m_specializations, &PickedSpecializations::changed, this, &CreatePageScreenModel::changed);
}

void CreatePageScreenModel::initState(QObject *) { loadTypes(); }

QCoro::Task<void> CreatePageScreenModel::loadTypes()
{
    QPointer<CreatePageScreenModel> self(this);
    const QJsonValue reply = co_await ArtistPageRequests::accountTypes();
    // A reply that is not an array leaves the type list as it was, without a message.
    if (!self || self->isDisposed() || !reply.isArray())
        co_return;
    m_types = AccountType::listFromJson(reply);
    Q_EMIT changed();
}

QStringList CreatePageScreenModel::accountTypeTitles() const
{
    QStringList out;
    for (const AccountType &t : m_types)
        out.append(t.title);
    return out;
}

QStringList CreatePageScreenModel::sections() const
{
    QStringList out;
    if (!m_type)
        return out;
    // The order here is the order of the returned names. A type with only genres and bio set gives
    // "genres", "bio".
    const std::pair<bool, const char *> all[] = {
        {m_type->specializations, "specializations"}, {m_type->genres, "genres"}, {m_type->instruments, "instruments"},
        {m_type->bio, "bio"}, {m_type->goals, "goals"}, {m_type->experience, "experience"}, {m_type->influences, "influences"}};
    for (const auto &[shown, name] : all) {
        if (shown)
            out.append(QLatin1String(name));
    }
    return out;
}

void CreatePageScreenModel::chooseAccountType(const QString &title)
{
    // Reset first, so a title that matches no loaded type leaves nothing chosen and hides the
    // sections. With duplicate titles the first one wins.
    m_type.reset();
    for (const AccountType &t : m_types) {
        if (t.title == title) {
            m_type = t;
            break;
        }
    }
    Q_EMIT changed();
}

void CreatePageScreenModel::setLocation(const QString &text)
{
    // Writing the same text again must not drop the open suggestions or send another request.
    if (text == m_location)
        return;
    m_location = text;
    // Raised before suggest reads it, which makes replies still under way stale. Typing "Pa" and
    // then "Par" in a new form gives generations 1 and 2, so a late reply for "Pa" is dropped.
    ++m_suggestGeneration;
    m_suggestions.clear();
    Q_EMIT changed();
    if (!text.isEmpty())
        suggest(text);
}

void CreatePageScreenModel::chooseLocation(const QString &text)
{
    // Sets the text directly instead of through setLocation, which would request suggestions for
    // the place just picked.
    m_location = text;
    ++m_suggestGeneration;
    m_suggestions.clear();
    Q_EMIT changed();
}

void CreatePageScreenModel::dismissLocationSuggestions()
{
    if (m_suggestions.isEmpty())
        return;
    // Without this step a reply still on its way could reopen the list that was just dismissed.
    ++m_suggestGeneration;
    m_suggestions.clear();
    Q_EMIT changed();
}

QCoro::Task<void> CreatePageScreenModel::suggest(QString text)
{
    QPointer<CreatePageScreenModel> self(this);
    // Kept in the coroutine's own frame, to be compared with the member after the wait.
    const quint64 generation = m_suggestGeneration;
    const ApiReply reply = co_await ArtistPageRequests::locations(text);
    // The suggestions of the text the field holds now, not of an earlier one.
    if (!self || self->isDisposed() || generation != self->m_suggestGeneration || !reply.success())
        co_return;
    m_suggestions = PageLocations::suggestionsOf(reply.map());
    Q_EMIT changed();
}

NewPageForm CreatePageScreenModel::form() const
{
    // Copies the values, so edits made while a request runs do not alter what was submitted.
    NewPageForm f;
    f.name = m_name;
    f.accountType = m_type;
    f.location = m_location;
    f.specializationTitles = m_specializations->titles();
    f.specializationValues = m_specializations->values();
    f.genres = m_genres->names();
    f.instruments = m_instruments->names();
    f.biography = m_biography;
    f.goals = m_goals;
    f.experience = m_experience;
    f.influences = m_influences;
    return f;
}

QCoro::QmlTask CreatePageScreenModel::openPicker(const QString &which) { return pickerTask(which); }

QCoro::Task<void> CreatePageScreenModel::pickerTask(QString which)
{
    QPointer<CreatePageScreenModel> self(this);
    QString view;
    QVariantMap properties;
    if (which == QLatin1String("specializations")) {
        view = QStringLiteral("AddSpecializationsDropupWidget");
        // With something chosen the picker works on the form's own lists;
        // with nothing, on lists of its own that only "Save" hands back.
        if (!m_specializations->titles().isEmpty())
            properties.insert(QStringLiteral("target"), QVariant::fromValue<QObject *>(m_specializations));
    } else if (which == QLatin1String("genres") || which == QLatin1String("instruments")) {
        view = which == QLatin1String("genres") ? QStringLiteral("AddGenresDropupWidget") : QStringLiteral("AddInstrumentsDropupWidget");
        // Genres and instruments always hand over the form's own object, even when it is empty, so
        // edits there show at once through its changed signal.
        properties.insert(QStringLiteral("target"),
                          QVariant::fromValue<QObject *>(which == QLatin1String("genres") ? m_genres : m_instruments));
    } else {
        // An unknown picker name opens nothing.
        co_return;
    }
    const DropupWidget sheet = DropupWidget::named(view, properties);
    // The height limit is nine tenths of the window: 720 for a window 800 high.
    const QVariant result = co_await DropupUtils::showDropup(sheet, this, 0.9 * WindowMetrics::instance().windowSize().height());
    if (!self)
        co_return;
    // Sent even when the sheet returns nothing, so the view rereads the selections in either case.
    Q_EMIT self->changed();
    // "Save" hands the selection back as JSON text, which the form takes.
    if (!result.canConvert<QString>() || result.toString().isEmpty())
        co_return;
    const QJsonDocument json = QJsonDocument::fromJson(result.toString().toUtf8());
    // Keeps only the string items, so ["a", 3, "b"] becomes "a", "b". A value that is not an array
    // gives an empty list.
    const auto texts = [](const QJsonValue &v) {
        QStringList out;
        for (const QJsonValue &item : v.toArray())
            if (item.isString())
                out.append(item.toString());
        return out;
    };
    // Specializations come as an object with "titles" and "values", the other two as a plain
    // array. Text of the wrong shape, or that does not parse, leaves the selection unchanged.
    if (which == QLatin1String("specializations") && json.isObject()) {
        self->m_specializations->set(texts(json.object().value(QLatin1String("titles"))),
                                     texts(json.object().value(QLatin1String("values"))));
    } else if (which != QLatin1String("specializations") && json.isArray()) {
        (which == QLatin1String("genres") ? self->m_genres : self->m_instruments)->setNames(texts(json.array()));
    }
}

QCoro::QmlTask CreatePageScreenModel::submit() { return submitTask(); }

QCoro::Task<void> CreatePageScreenModel::submitTask()
{
    // The tick is the kit button's own.
    if (m_submitting)
        co_return;
    const NewPageForm pageForm = form();
    // Checked before the busy flag is set, so a rejected form can be corrected and submitted again
    // straight away.
    if (const std::optional<QString> problem = pageForm.problem()) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeInfo(), QStringLiteral("Error"), *problem, 3000);
        co_return;
    }
    QPointer<CreatePageScreenModel> self(this);
    // Set before the first suspension, so a second press during the request returns at the guard
    // above.
    m_submitting = true;
    Q_EMIT changed();
    const ApiReply reply = co_await ArtistPageRequests::create(pageForm);
    if (!self || self->isDisposed())
        co_return;
    m_submitting = false;
    Q_EMIT changed();
    if (!reply.success()) {
        reply.showErrorToast(5000);
        // On failure the page stays open with its contents, and the cleared flag allows another
        // try.
        co_return;
    }
    SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeSuccess(), QStringLiteral("Success"), reply.message(),
                                          5000);
    FirebaseAnalyticsUtils::instance().logScreenView(
        {{QStringLiteral("description"), QStringLiteral("create_page_action")}});
    // The result string tells the screen underneath to reload, so it must match what that screen
    // compares against.
    if (AppRouter *router = AppRouter::current())
        router->popWithResult(QStringLiteral("refreshPages"));
}

QString CreatePageScreenModel::routeName() { return NavRequest::createPage().routeName; }

