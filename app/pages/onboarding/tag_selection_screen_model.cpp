/*
 * Provides the shared logic for picking names from a suggested list, with genres and instruments
 * as its two variants. A subclass supplies the key and the error text, and
 * getAutoCompleteSuggestions() uses that key both to ask and to read the reply. The picks are kept
 * apart from the suggestions, so loading does not alter them, and each subclass submits them to
 * its own validation.
 */
#include "pages/onboarding/tag_selection_screen_model.h"

#include "common/actions/onboarding/onboarding_actions.h"
#include "common/actions/onboarding/onboarding_support.h"
#include "common/services/api_service.h"
#include "common/services/endpoints.h"
#include "common/utils/snack_bar_helper.h"

#include <QJsonArray>
#include <QPointer>

using namespace OnboardingSupport;

TagSelectionScreenModel::TagSelectionScreenModel(QObject *parent)
    : RegistrationStepModel(parent), m_search(new TextEditingController(this))
{
}

void TagSelectionScreenModel::initState(QObject *) { getAutoCompleteSuggestions(); }

QStringList TagSelectionScreenModel::matchingSuggestions(const QString &text) const
{
    if (text.isEmpty())
        return {};
    QStringList matches;
    for (const QString &s : m_suggestions) {
        // With "ro", both "Rock" and "Electro" match, as the text may stand anywhere in the name.
        if (s.contains(text, Qt::CaseInsensitive))
            matches.append(s);
    }
    return matches;
}

void TagSelectionScreenModel::pickSuggestion(const QString &name)
{
    addSelection(name);
    m_search->clear();
}

void TagSelectionScreenModel::addSelection(const QString &name)
{
    // The comparison is case-sensitive, and the name is not checked against the suggestions.
    if (m_selected.contains(name))
        return;
    m_selected.append(name);
    Q_EMIT selectedNamesChanged();
}

void TagSelectionScreenModel::removeSelection(const QString &name)
{
    if (m_selected.removeAll(name) > 0)
        Q_EMIT selectedNamesChanged();
}

QCoro::Task<void> TagSelectionScreenModel::getAutoCompleteSuggestions()
{
    QPointer<TagSelectionScreenModel> self(this);
    // Read once, so the request and the lookup in its reply use the same key.
    const QString key = infoKey();
    ApiMap query;
    query.set(QStringLiteral("info"), QStringList{key});
    const QJsonValue reply = co_await APIService::getRequest(SuggestionEndpoints::getAutocomplete(), false, query);
    if (!self || self->isDisposed())
        co_return;
    const QJsonValue list = reply.isObject() ? reply.toObject().value(key) : QJsonValue();
    // An object without the key gives an undefined value and the error message. A reply that is
    // not an object gives null, which toArray() reads as an empty list.
    if (list.isUndefined()) {
        SnackBarHelper::showTemplatedSnackbar(SnackBarType::typeError(), QStringLiteral("Oops"), loadErrorMessage(),
                                              5000);
        co_return;
    }
    QStringList names;
    for (const QJsonValue &v : list.toArray()) {
        const std::optional<QString> name = scalarText(v);
        // Keeps the first of equal names in the reply's order: Rock, Jazz, Rock becomes Rock,
        // Jazz.
        if (name && !names.contains(*name))
            names.append(*name);
    }
    m_suggestions = names;
    Q_EMIT suggestionsChanged();
}

QCoro::Task<void> GenreSelectionScreenModel::submitStep(ApiMap answers)
{
    // The flag tells the validation that there was nothing to choose from; it is also true while
    // the suggestions have not arrived.
    co_await OnboardingActions::validateGenreSelection(this, m_selected, suggestions().isEmpty(), answers);
}

QCoro::Task<void> InstrumentSelectionScreenModel::submitStep(ApiMap answers)
{
    co_await OnboardingActions::validateInstrumentSelection(this, m_selected, suggestions().isEmpty(), answers);
}
